// The PKCS#7 signature object: how validator outcomes become results, the operations it
// refuses, and its time-stamp readers on DER built here byte by byte.
#include "blocks/SignClient/Pkcs7Signature.h"
#include "blocks/SignClient/Digest.h"
#include "blocks/SignClient/Exceptions.h"
#include "blocks/SignClient/Pkcs7Validator.h"
#include "tests/signclient/ExpectThrow.h"
#include "tests/support/TestPki.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using TarvoInstaller::Test::ReadAll;
using TarvoInstaller::Test::TestPki;
using Bytes = std::vector<unsigned char>;

namespace {

// The view borrows the vector's storage and owns nothing, so the vector must outlive it and must
// not be resized while the view is in use. The non-const reference also keeps temporaries from
// being passed.
soapWrap::Binary View(Bytes& bytes)
{
    soapWrap::Binary view;
    view.data = bytes.data();
    view.size = bytes.size();
    return view;
}

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Tag, short length, content.
Bytes Element(unsigned char tag, const Bytes& content)
{
    return Concat({ { tag, static_cast<unsigned char>(content.size()) }, content });
}

Bytes Text(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// Returns the time value of a record the caller owns (or -1 for null).
std::int64_t Seconds(soapWrap::Binary* time)
{
    if (!time)
        return -1;
    std::int64_t value = 0;
    EXPECT_EQ(time->size, 8u);
    // The eight bytes are copied in host byte order. The copy avoids reading a byte buffer through
    // a pointer of another type, which may be misaligned.
    std::memcpy(&value, time->data, sizeof(value));
    delete[] time->data;
    delete time;
    return value;
}

// The DER of a time-stamp token down to its genTime: the TSTInfo type, the explicit
// [0], the OCTET STRING, the TSTInfo with version, policy, imprint, serial and genTime.
Bytes Token(const Bytes& genTime)
{
    const Bytes tstInfoOid = { 0x06, 0x0B, 0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x01, 0x09, 0x10,
        0x01, 0x04 };
    const Bytes info = Element(0x30,
        Concat({ { 0x02, 0x01, 0x01 }, { 0x06, 0x03, 0x2A, 0x03, 0x04 },
            Element(0x30, { 0x30, 0x00, 0x04, 0x00 }), { 0x02, 0x02, 0x12, 0x34 }, genTime }));
    return Concat({ { 0x30, 0x00 }, tstInfoOid, Element(0xA0, Element(0x04, info)) });
}

class Pkcs7SignatureTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(TestPki::Get().IsValid()); }

    // Signs a file holding the content and returns the bytes of the resulting signature file. The
    // name becomes part of the file name, so each call in this suite uses its own.
    Bytes SignatureOf(const char* name, const QByteArray& content, const QStringList& options = {})
    {
        const QString file =
            TestPki::Get().MakeFile(QStringLiteral("signature-%1.txt").arg(name), content);
        const std::string bytes = ReadAll(TestPki::Get().Sign(file, options));
        return Bytes(bytes.begin(), bytes.end());
    }
};

TEST_F(Pkcs7SignatureTest, VerifyTurnsValidatorOutcomesIntoResults)
{
    Bytes signature = SignatureOf("outcomes", "content");
    soapWrap::Binary view = View(signature);
    JarSignature jar(&view);
    std::string text;
    // A signature object without a digest reports an internal error through its result and text
    // and does not throw.
    EXPECT_EQ(jar.Verify(false, text), ProcessingResult::InternalError);
    EXPECT_EQ(text, "Calculated digest is not passed for PKCS#7 verification");

    Digest digest(soapWrap::SHA256);
    jar.SetDigest(0, &digest);
    text.clear();
    EXPECT_EQ(jar.Verify(false, text), ProcessingResult::InternalError)
        << "no validator before GetHashAlgorithm";
    EXPECT_EQ(text, "Use of a non initialized object: Pkcs7Validator is not initialized");

    // This call creates the validator that the failed attempt above was lacking, so it has to come
    // before any Verify that is meant to reach the signature.
    ASSERT_EQ(jar.GetHashAlgorithm(), soapWrap::SHA256);
    digest.Update("other", 5);
    // The text passed in is kept and the message is added after it, which is why the other calls
    // start from a cleared string. The digest covers "other" while the signature covers "content",
    // hence the mismatch.
    text = "prefix ";
    EXPECT_EQ(jar.Verify(text), ProcessingResult::InvalidHash);
    EXPECT_EQ(text, "prefix Signature is corrupted. Message digest mismatch");

    Digest right(soapWrap::SHA256);
    right.Update("content", 7);
    JarSignature good(&view);
    good.SetDigest(0, &right);
    ASSERT_EQ(good.GetHashAlgorithm(), soapWrap::SHA256);
    text.clear();
    EXPECT_EQ(good.Verify(false, text), ProcessingResult::Signed);
    EXPECT_EQ(text, "");
    // The hash length is asked for only after a successful Verify, because the validator has no
    // digest information to give before that.
    EXPECT_GT(good.GetHashLength(), 0u);
}

TEST_F(Pkcs7SignatureTest, GetHashAlgorithmRebuildsTheValidatorAndWrapsForeignErrors)
{
    Bytes signature = SignatureOf("algorithm", "content", { "--md", "sha384" });
    soapWrap::Binary view = View(signature);
    JarSignature jar(&view);
    // Construction alone builds no validator. The first GetHashAlgorithm creates it, and a second
    // call must give the same answer although one already exists.
    EXPECT_EQ(jar.GetValidator(), nullptr);
    EXPECT_EQ(jar.GetHashAlgorithm(), soapWrap::SHA384);
    EXPECT_NE(jar.GetValidator(), nullptr);
    EXPECT_EQ(jar.GetHashAlgorithm(), soapWrap::SHA384);

    Bytes sha3 = SignatureOf("sha3", "content", { "--md", "sha3-256" });
    soapWrap::Binary sha3View = View(sha3);
    JarSignature unsupported(&sha3View);
    // The expected text shows the nesting: the file format error raised for the unknown algorithm
    // comes out as a Pkcs7InnerException, with its own message kept behind the outer prefix.
    EXPECT_TRUE(ThrowsWithMessage<Pkcs7InnerException>([&] { unsupported.GetHashAlgorithm(); },
        "Error during processing PKCS7 structure: File operation error: File format is not "
        "supported: Unknown "
        "object Numerical Identifier (NID) for hash algorithm"));

    Bytes data = SignatureOf("data", "content", { "--data" });
    soapWrap::Binary dataView = View(data);
    JarSignature notSigned(&dataView);
    // Unlike the error above, the not-signed exception passes through with its type intact, so
    // callers can tell unsigned data from a broken signature.
    EXPECT_TRUE(ThrowsWithMessage<Pkcs7NotSignedException>([&] { notSigned.GetHashAlgorithm(); },
        "PKCS7 object is not signed: Data provided is not a signature"));
}

TEST_F(Pkcs7SignatureTest, SigningOperationsAreRefused)
{
    // A null signature is accepted at construction, and none of the calls below needs one, since
    // each is refused or fails for want of a validator.
    JarSignature jar(nullptr);
    std::string text;
    const char notSupported[] = "Error during processing PKCS7 structure: Operation is not "
                                "supported within verification library";
    EXPECT_TRUE(ThrowsWithMessage<Pkcs7InnerException>([&] { jar.Sign(nullptr, nullptr, text); },
        notSupported));
    EXPECT_TRUE(ThrowsWithMessage<Pkcs7InnerException>([&] { jar.UpdateDigests(); }, notSupported));
    EXPECT_TRUE(ThrowsWithMessage<NotImplementedException>([&] { jar.GetSignedSize(); },
        "Not implemented: Pkcs7Signature::GetSignedSize() is not implemented"));
    EXPECT_TRUE(ThrowsWithMessage<NotInitializedException>([&] { jar.GetHashLength(); },
        "Use of a non initialized object: Pkcs7Validator is not initialized"));
    unsigned int length = 0;
    // Without a validator GetHash answers false, while GetHashLength above throws for the same
    // state.
    EXPECT_FALSE(jar.GetHash(nullptr, length));
}

TEST_F(Pkcs7SignatureTest, TimeElementsAreRead)
{
    struct Case
    {
        const char* name;
        Bytes der;
        std::int64_t seconds; // -1: no time
    };
    // The UTC case is the last second of 2049. The year 70 is read as 2070, giving 3155760000,
    // where the X.509 rule for two-digit years would give 1970 and thus 0. A time without the
    // final Z, or with no content, yields null, which Seconds turns into -1.
    const Case cases[] = {
        { "utc", Element(0x17, Text("491231235959Z")), 2524607999 },
        { "generalized", Element(0x18, Text("20240229120000Z")), 1709208000 },
        { "two-digit-year-is-20xx", Element(0x17, Text("700101000000Z")), 3155760000 },
        { "no-zone", Element(0x18, Text("20240229120000")), -1 },
        { "empty", Element(0x18, Bytes()), -1 },
    };
    JarSignature jar(nullptr);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The reader gets a bare pointer and no size, so the element's own length field is the
        // only bound and each case must be a complete element.
        EXPECT_EQ(Seconds(jar.ExtractTimeBlob(reinterpret_cast<const char*>(c.der.data()))),
            c.seconds);
    }
    // The length byte 0x85 announces five more length bytes, one above the limit of four, so the
    // call throws and does not return null.
    const Bytes tooLong = { 0x18, 0x85, 0x01, 0x02, 0x03, 0x04, 0x05 };
    EXPECT_TRUE(ThrowsWithMessage<NotSupportedException>(
        [&] { jar.ExtractTimeBlob(reinterpret_cast<const char*>(tooLong.data())); },
        "ASN.1 tags with size more that 4 bytes are not supported"));
}

TEST_F(Pkcs7SignatureTest, TimestampTokensAreReadWithinTheirBytes)
{
    MacSignature mac(nullptr);
    Bytes token = Token(Element(0x18, Text("20240229120000Z")));
    soapWrap::Binary view = View(token);
    EXPECT_EQ(Seconds(mac.GetTimestampGeneralizedTime(&view)), 1709208000);

    // A well-formed time with a zone offset is not converted to UTC. Only the Z form gives a
    // value, and this one yields null.
    Bytes local = Token(Element(0x18, Text("20240229120000+0100")));
    view = View(local);
    EXPECT_EQ(mac.GetTimestampGeneralizedTime(&view), nullptr);

    // Every cut of the token inside its TSTInfo gives no time and reads nothing past it.
    for (std::size_t cut = 20; cut < token.size(); ++cut)
    {
        // Each cut is copied into a vector of its own, so the rest of the token does not lie
        // behind the end of the buffer.
        Bytes truncated(token.begin(), token.begin() + cut);
        soapWrap::Binary part = View(truncated);
        EXPECT_EQ(mac.GetTimestampGeneralizedTime(&part), nullptr) << cut;
    }

    // A SEQUENCE holding just the integer 0 has no TSTInfo type in it. That is an error and
    // throws, whereas a token cut short or a null input gives null.
    Bytes noToken = Element(0x30, { 0x02, 0x01, 0x00 });
    view = View(noToken);
    EXPECT_TRUE(
        ThrowsWithMessage<Pkcs7InnerException>([&] { mac.GetTimestampGeneralizedTime(&view); },
            "Error during processing PKCS7 structure: Cannot find timestamp token in timestamp"));
    EXPECT_EQ(mac.GetTimestampGeneralizedTime(nullptr), nullptr);
}

} // namespace
