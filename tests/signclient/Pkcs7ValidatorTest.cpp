// The PKCS#7 validator on real signatures of the test PKI: decoding errors, the signed
// digest, the RSA signature with and without signed attributes, certificate chains with
// time checks off and the code-signing rule, and the hash read-back.
#include "blocks/SignClient/Pkcs7Validator.h"
#include "blocks/SignClient/Digest.h"
#include "blocks/SignClient/Exceptions.h"
#include "tests/signclient/ExpectThrow.h"
#include "tests/support/TestPki.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using pkcs7internal::Pkcs7ValidatorForMacOS;
using TarvoInstaller::Test::ReadAll;
using TarvoInstaller::Test::TestPki;

namespace {

std::vector<unsigned char> Bytes(const std::string& text)
{
    return std::vector<unsigned char>(text.begin(), text.end());
}

// Returns a copy of the hash value, because the Digest it is read from ends with this function.
std::vector<unsigned char> DigestOf(const std::string& content, soapWrap::HashAlgorithm algorithm)
{
    Digest digest(algorithm);
    digest.Update(content.data(), content.size());
    const unsigned char* value = digest.GetValue();
    return std::vector<unsigned char>(value, value + digest.GetLength());
}

soapWrap::Binary View(std::vector<unsigned char>& bytes)
{
    soapWrap::Binary view;
    view.data = bytes.data();
    view.size = bytes.size();
    return view;
}

// A signature of the test PKI over content, with its validator.
struct Signed
{
    std::vector<unsigned char> signature;
    soapWrap::Binary view;
    std::unique_ptr<Pkcs7ValidatorForMacOS> validator;
    std::vector<unsigned char> digest;

    Signed(const char* name, const std::string& content, const QStringList& options)
    {
        TestPki& pki = TestPki::Get();
        const QString file = pki.MakeFile(QStringLiteral("validator-%1.txt").arg(name),
            QByteArray::fromStdString(content));
        signature = Bytes(ReadAll(pki.Sign(file, options)));
        // The signature must have its final content before the view is taken, since a later
        // assignment could move the storage.
        view = View(signature);
        validator.reset(new Pkcs7ValidatorForMacOS(&view));
        // The algorithm comes from the validator and not from the options, so the digest fits the
        // signature whichever --md was used.
        digest = DigestOf(content, validator->GetHashAlgorithm());
    }
    // The view of the digest is made anew on every call, so a test can alter digest first and have
    // the altered bytes checked.
    bool Verify(bool checkChain, std::string& text)
    {
        soapWrap::Binary hash = View(digest);
        return validator->Verify(&hash, checkChain, text);
    }
};

class Pkcs7ValidatorTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(TestPki::Get().IsValid());
        // The root is registered without a validator object and before the first test, so that
        // chains of the test PKI can end in a known root. The foreign signers below still fail
        // their chain check.
        pkcs7internal::Pkcs7Validator::AddCA(TestPki::Get().Certificate("root").c_str());
    }
};

TEST_F(Pkcs7ValidatorTest, DecodingRefusesWhatIsNoSignedData)
{
    std::vector<unsigned char> notDer = Bytes("plain text");
    // This is valid DER, a SEQUENCE of three bytes holding the integer 5, but it lacks the PKCS#7
    // structure. It therefore tests a later stage of decoding than the plain text does.
    std::vector<unsigned char> derNoPkcs7 = { 0x30, 0x03, 0x02, 0x01, 0x05 };
    const QString file = TestPki::Get().MakeFile("data-object.txt", "content");
    std::vector<unsigned char> dataObject = Bytes(ReadAll(TestPki::Get().Sign(file, { "--data" })));
    for (std::vector<unsigned char>* bytes : { &notDer, &derNoPkcs7 })
    {
        soapWrap::Binary view = View(*bytes);
        try
        {
            Pkcs7ValidatorForMacOS validator(&view);
            ADD_FAILURE() << "decoded";
        }
        catch (const Pkcs7InnerException& e)
        {
            // Only the start of the message is compared, because rfind with position 0 matches
            // nowhere else. The rest is OpenSSL's error string, which differs between its
            // versions.
            EXPECT_EQ(std::string(e.what()).rfind(
                          "Error during processing PKCS7 structure: Pkcs7 is corrupted:error:", 0),
                0u)
                << e.what();
        }
    }
    // A data object decodes as PKCS#7 but has another content type, so it raises the not-signed
    // exception and not the corruption error above.
    soapWrap::Binary view = View(dataObject);
    EXPECT_TRUE(
        ThrowsWithMessage<Pkcs7NotSignedException>([&] { Pkcs7ValidatorForMacOS validator(&view); },
            "PKCS7 object is not signed: Data provided is not a signature"));
    EXPECT_TRUE(ThrowsWithMessage<InvalidFileStructureException>(
        [] { Pkcs7ValidatorForMacOS validator(nullptr); },
        "File operation error: Invalid structure of the file: Cannot read pkcs7 data"));
}

TEST_F(Pkcs7ValidatorTest, ASignatureOverTheDigestVerifiesWithItsChain)
{
    struct Case
    {
        const char* name;
        QStringList options;
        soapWrap::HashAlgorithm algorithm;
    };
    // The expired signer is expected to pass with the chain check on, since validity times are not
    // enforced. The --noattr case has no signed attributes, so its RSA signature covers the
    // content digest directly.
    const Case cases[] = {
        { "sha256", {}, soapWrap::SHA256 },
        { "sha224", { "--md", "sha224" }, soapWrap::SHA224 },
        { "sha384-pss", { "--md", "sha384", "--pss" }, soapWrap::SHA384 },
        { "sha512-noattr", { "--md", "sha512", "--noattr" }, soapWrap::SHA512 },
        { "expired", { "--signer", "expired" }, soapWrap::SHA256 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Signed s(c.name, "signed bytes", c.options);
        EXPECT_EQ(s.validator->GetHashAlgorithm(), c.algorithm);
        // The marker proves that a successful check leaves the caller's text alone, which an empty
        // string could not show.
        std::string text = "unchanged";
        EXPECT_TRUE(s.Verify(true, text));
        EXPECT_EQ(text, "unchanged");
    }
}

TEST_F(Pkcs7ValidatorTest, AnMd5SignatureIsRefused)
{
    for (const QStringList& options :
        { QStringList{ "--md", "md5" }, QStringList{ "--md", "md5", "--noattr" } })
    {
        SCOPED_TRACE(options.join(' ').toStdString());
        // Two options mean signed attributes are present and three mean --noattr, which gives each
        // run its own file name.
        Signed s(options.size() == 2 ? "md5" : "md5-noattr", "signed bytes", options);
        EXPECT_EQ(s.validator->GetHashAlgorithm(), soapWrap::MD5);
        std::string text;
        // MD5 is still recognised and reported as the algorithm. It is refused only in Verify, by
        // false and a text, and with the chain check off the refusal cannot come from the
        // certificates.
        EXPECT_FALSE(s.Verify(false, text));
        EXPECT_EQ(text, "MD5 is not accepted as the hash of a signature.");
    }
}

TEST_F(Pkcs7ValidatorTest, AnotherDigestIsAMismatch)
{
    Signed s("mismatch", "signed bytes", {});
    // Flipping one bit is enough. With signed attributes the digest is compared with the one
    // stored among them, and a difference throws even though the chain check was requested too.
    s.digest[0] ^= 1;
    std::string text;
    EXPECT_TRUE(ThrowsWithMessage<DigestMismatchException>([&] { s.Verify(true, text); },
        "Signature is corrupted. Message digest mismatch"));
}

TEST_F(Pkcs7ValidatorTest, WithoutSignedAttributesTheRsaSignatureCoversTheDigest)
{
    Signed s("noattr-mismatch", "signed bytes", { "--noattr" });
    // Here no attribute holds a digest to compare with, so a changed bit shows up only as a failed
    // RSA check. The caller gets false and a text, not the DigestMismatchException of the test
    // above.
    s.digest[5] ^= 0x40;
    std::string text;
    EXPECT_FALSE(s.Verify(false, text));
    EXPECT_EQ(text, "RSA signature is not valid.");
}

TEST_F(Pkcs7ValidatorTest, ChainsAreCheckedOnlyWhenAsked)
{
    struct Case
    {
        const char* name;
        QStringList options;
        const char* text; // after a chain failure
    };
    // One foreign signer among two fails the chain check in either position, so every signer
    // counts. A chain that does not reach the root leaves the text as it was, while the wrong
    // certificate purpose writes a reason.
    const Case cases[] = {
        { "foreign", { "--signer", "foreign" }, "unchanged" },
        { "second-foreign", { "--signer", "codesign", "--signer", "foreign" }, "unchanged" },
        { "first-foreign", { "--signer", "foreign", "--signer", "codesign" }, "unchanged" },
        { "server-auth", { "--signer", "serverauth" },
            "Signer certificate is not valid for code signing." },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Signed s(c.name, "signed bytes", c.options);
        std::string text = "unchanged";
        EXPECT_TRUE(s.Verify(false, text));
        // Passing null makes the validator use the digest it kept from Verify, so this call
        // depends on the one before it.
        EXPECT_TRUE(s.validator->VerifyHash(nullptr, text))
            << "the digest of the first run is kept";
        // The same signature that passed above fails here, which shows that Verify with false
        // leaves the certificates out of its result.
        EXPECT_FALSE(s.validator->VerifyCertificate(text));
        EXPECT_EQ(text, c.text);
    }
}

TEST_F(Pkcs7ValidatorTest, TheSignedHashCanBeReadBack)
{
    Signed s("hash", "signed bytes", { "--noattr" });
    unsigned int length = 64;
    unsigned char buffer[64];
    // Before a successful Verify there is no hash to give: GetHash returns false, while
    // GetHashLength throws.
    EXPECT_FALSE(s.validator->GetHash(buffer, length));
    EXPECT_TRUE(ThrowsWithMessage<Pkcs7InnerException>([&] { s.validator->GetHashLength(); },
        "Error during processing PKCS7 structure: The signature does not contain digest "
        "information"));
    std::string text;
    ASSERT_TRUE(s.Verify(false, text));
    ASSERT_EQ(s.validator->GetHashLength(), 32u);
    // The length passed in is the capacity of the buffer. Exactly 32 bytes suffice for SHA-256,
    // and 31 below throws, so no shortened hash is handed out.
    length = 32;
    ASSERT_TRUE(s.validator->GetHash(buffer, length));
    EXPECT_EQ(std::vector<unsigned char>(buffer, buffer + 32), s.digest);
    length = 31;
    EXPECT_TRUE(
        ThrowsWithMessage<OutOfRangeException>([&] { s.validator->GetHash(buffer, length); },
            "Out of range: Too small buffer is allocated for hash"));
}

TEST_F(Pkcs7ValidatorTest, ThePublicKeyOfASignerIsHandedOut)
{
    // Derives from the validator to reach m_pkcs7 and inherits its constructors, so it is built
    // from a view in the same way.
    struct Exposed : Pkcs7ValidatorForMacOS
    {
        using Pkcs7ValidatorForMacOS::Pkcs7ValidatorForMacOS;
        PKCS7_SIGNER_INFO* FirstSigner()
        {
            // The signer info still belongs to the PKCS7 structure, so it must not be freed and is
            // valid only as long as the validator.
            return sk_PKCS7_SIGNER_INFO_value(PKCS7_get_signer_info(m_pkcs7), 0);
        }
    };
    Signed s("public-key", "signed bytes", {});
    // This second validator shares the view inside s, which is declared first and so outlives it.
    Exposed validator(&s.view);
    std::string text = "unchanged";
    EVP_PKEY* key = validator.GetPublicKey(validator.FirstSigner(), text);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(EVP_PKEY_get_base_id(key), EVP_PKEY_RSA);
    EXPECT_EQ(text, "unchanged");
    // The key is handed over with a reference of its own, which the caller has to release.
    EVP_PKEY_free(key);
    // A missing signer is reported by a null key and a text, without an exception, so callers must
    // check the pointer.
    EXPECT_EQ(validator.GetPublicKey(nullptr, text), nullptr);
    EXPECT_EQ(text, "Signature does not contain certificate info");
}

} // namespace
