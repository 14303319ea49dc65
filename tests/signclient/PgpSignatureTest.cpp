/*
 * Tests how PgpSignature verifies and writes OpenPGP signatures. In the fixture tests GnuPG makes
 * keys and signatures in a home shared by the suite; Check then parses the packet, hashes the
 * data, hands the digest over and verifies against the key file set in the CertificateManager
 * singleton, and the result and its message are compared. That path is process-wide, so SetUp puts
 * it back to the signer's key before each fixture test. The static tests need no key: they cover
 * the hash algorithm mapping, packet sizes, the version 4 trailer and the round trip through Sign.
 */
#include "blocks/SignClient/PgpSignature.h"
#include "blocks/SignClient/CertificateManager.h"
#include "blocks/SignClient/Digest.h"
#include "blocks/SignClient/Exceptions.h"
#include "blocks/SignClient/PgpClearTextSigner.h"
#include "blocks/SignClient/PgpMessage.h"
#include "tests/signclient/ExpectThrow.h"
#include "tests/signclient/GpgTestSupport.h"
#include "tests/signclient/PgpTestPackets.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using gpgtest::ReadFile;
using gpgtest::ToStd;

// GnuPG gets these octets as a file and Check gets them as a string; the two must stay identical
// or the digests no longer match.
const std::string kData = "The signed data\nof this test.\n";

// Two keys: one with a signing subkey, one unrelated; their exported blocks as files.
class PgpSignatureTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        home = new gpgtest::GpgHome;
        signer = home->GenerateKey(QStringLiteral("Signer <signer@example.test>"));
        other = home->GenerateKey(QStringLiteral("Other <other@example.test>"));
        gpgtest::WriteFile(home->Path("signer.gpg"), home->ExportKey(signer, false));
        gpgtest::WriteFile(home->Path("other.asc"), home->ExportKey(other, true));
        gpgtest::WriteFile(home->Path("data"), QByteArray::fromStdString(kData));
    }
    static void TearDownTestSuite()
    {
        delete home;
        home = nullptr;
    }

    // Tests switch key files through a singleton; without this reset a test would start with the
    // key its predecessor left.
    void SetUp() override { UseKey("signer.gpg"); }

    static void UseKey(const QString& name)
    {
        CertificateManager::GetInstance()->SetPgpPublicKeyFilePath(home->Path(name).toStdString());
    }

    static std::string SignData(const QString& key,
        const QString& digest = QStringLiteral("SHA256"))
    {
        // The digest is part of the name but the key is not: signatures by signer and other with
        // the same digest go to one path, so the octets are read back at once.
        const QString output = home->Path("data." + digest + ".sig");
        home->Sign(key, home->Path("data"), output, { QStringLiteral("--detach-sign") }, digest);
        return ToStd(ReadFile(output));
    }

    // Parses the signature, hashes the data and verifies; the message text is returned
    // through text.
    static ProcessingResult Check(const std::string& signatureBytes, const std::string& data,
        std::string& text, void (*tamper)(PgpSignatureData&) = nullptr)
    {
        PgpMessage message(signatureBytes.data(), signatureBytes.size());
        // tamper changes the data object that message hands out, before the PgpSignature is made
        // from it; message has to stay alive until Verify has run.
        if (tamper)
            tamper(*message.GetSignatureData());
        PgpSignature signature(message.GetSignatureData());
        // The packet decides the hash algorithm, so the caller names none; one without a
        // counterpart throws here, before Verify.
        Digest digest(signature.GetHashAlgorithm());
        // Just the document is hashed here. The octets that the signature adds to the hash, such
        // as the version 4 trailer, are not the caller's task.
        digest.Update(data.data(), data.size());
        signature.SetDigest(0, &digest);
        return signature.Verify(text);
    }

    static gpgtest::GpgHome* home;
    static QString signer;
    static QString other;
};

gpgtest::GpgHome* PgpSignatureTest::home = nullptr;
QString PgpSignatureTest::signer;
QString PgpSignatureTest::other;

TEST_F(PgpSignatureTest, VerifiesRealSignaturesForEveryHashAlgorithm)
{
    for (const char* digest : { "SHA1", "SHA224", "SHA256", "SHA384", "SHA512" })
    {
        std::string text = "unchanged";
        EXPECT_EQ(Check(SignData(signer, QString::fromLatin1(digest)), kData, text),
            ProcessingResult::Signed)
            << digest;
        // Success leaves the caller's text alone, while the failures below append to it or replace
        // it.
        EXPECT_EQ(text, "unchanged");
    }
    // An armoured key file serves as well.
    const std::string signature = SignData(other);
    UseKey("other.asc");
    std::string text;
    EXPECT_EQ(Check(signature, kData, text), ProcessingResult::Signed);
}

TEST_F(PgpSignatureTest, ReportsEachKindOfMismatchWithItsText)
{
    const std::string signature = SignData(signer);
    std::string text = "prefix";
    // A flipped bit in the digest octets of the packet is reported as a digest mismatch, appended
    // to the caller's text after a space.
    EXPECT_EQ(Check(signature, kData, text, [](PgpSignatureData& d) { d.left16Bits[0] ^= 0x01; }),
        ProcessingResult::InvalidSignature);
    EXPECT_EQ(text, "prefix Digest does not correspond to the signature");

    text = "prefix";
    // The digest still matches, so the comparison of key IDs is what fails, over one bit in the
    // last of the 8 octets.
    EXPECT_EQ(Check(signature, kData, text, [](PgpSignatureData& d) { d.issuerKeyId[7] ^= 0x01; }),
        ProcessingResult::InvalidSignature);
    EXPECT_EQ(text, "prefix The file was signed with a different PGP certificate");

    // The RSA value itself: the last octet of the packet belongs to it.
    std::string changedValue = signature;
    // Digest octets and key ID stay intact, which carries Verify as far as the RSA check.
    changedValue.back() = static_cast<char>(changedValue.back() ^ 0x01);
    text = "prefix";
    EXPECT_EQ(Check(changedValue, kData, text), ProcessingResult::InvalidSignature);
    // rfind with position 0 tests for a prefix. That the text begins with the message shows that
    // "prefix" was replaced, unlike in the two cases above.
    EXPECT_EQ(text.rfind("Signature is not valid: ", 0), 0u) << text;

    // Right digest bits, key of another signer.
    UseKey("other.asc");
    text.clear();
    EXPECT_EQ(Check(signature, kData, text), ProcessingResult::InvalidSignature);
    EXPECT_EQ(text, " The file was signed with a different PGP certificate");
}

TEST_F(PgpSignatureTest, OnlyDocumentSignaturesWithoutMd5Count)
{
    // The key's self-signature over a file of the octets it certifies.
    const gpgtest::SelfCertification self =
        gpgtest::SplitKeyBlock(ToStd(home->ExportKey(signer, false)));
    std::string text;
    // The signature is right for these octets, but type 0x13 certifies a user ID and key, so the
    // type alone must turn it down.
    EXPECT_EQ(Check(self.signature, self.certified, text), ProcessingResult::InvalidSignature);
    EXPECT_EQ(text, " The signature does not sign a document: its type is 0x13");
    gpgtest::WriteFile(home->Path("certified"), QByteArray::fromStdString(self.certified));
    gpgtest::WriteFile(home->Path("self.sig"), QByteArray::fromStdString(self.signature));
    EXPECT_EQ(PgpClearTextSigner::VerifyDetachedSignature(home->Path("certified").toStdString(),
                  home->Path("self.sig").toStdString()),
        ProcessingResult::InvalidSignature);

    text.clear();
    // GnuPG signs kData itself here, so the refusal rests on the algorithm and not on a mismatch.
    EXPECT_EQ(Check(SignData(signer, QStringLiteral("MD5")), kData, text),
        ProcessingResult::InvalidSignature);
    EXPECT_EQ(text, " MD5 is not accepted as the hash of a signature");

    // Hand-made packets: a document type goes on to the digest, which differs here.
    auto v3 = [](char type) {
        // Version 3 layout: hashed length 5, the type with a zero time, the key ID, RSA (1),
        // SHA-256 (8), the digest octets AB CD and a 7-bit value.
        return pgptest::Packet(2,
            std::string{ 3, 5, type, 0, 0, 0, 0 } + "KEYID-42" + "\x01\x08\xAB\xCD"
                + pgptest::Mpi("\x7F", 7));
    };
    auto v4 = [](char type) {
        return pgptest::Packet(2, pgptest::SignatureBodyV4("", "", type, 1, PGP_HASH_SHA256));
    };
    const char kMismatch[] = " Digest does not correspond to the signature";
    // The texts also fix the order of the checks. Types 0x00 and 0x01 reach the digest comparison,
    // which reports first although the key ID (KEYID-42 or zeros) would not match either; the
    // other types stop before that. For version 3 the reported 0x13 is the first hashed octet,
    // since the type field of such packets holds PGP_SIGNATURE_TYPE_V3.
    const struct
    {
        std::string packet;
        std::string text;
    } cases[] = {
        { v4(0x00), kMismatch },
        { v4(0x01), kMismatch },
        { v4(0x02), " The signature does not sign a document: its type is 0x02" },
        { v4(0x10), " The signature does not sign a document: its type is 0x10" },
        { v4(0x18), " The signature does not sign a document: its type is 0x18" },
        { v4(0x1F), " The signature does not sign a document: its type is 0x1F" },
        { v4(0x20), " The signature does not sign a document: its type is 0x20" },
        { v4(0x40), " The signature does not sign a document: its type is 0x40" },
        { v3(0x00), kMismatch },
        { v3(0x01), kMismatch },
        { v3(0x13), " The signature does not sign a document: its type is 0x13" },
    };
    for (const auto& c : cases)
    {
        // Messages are appended, so a leftover would spoil the next comparison.
        text.clear();
        EXPECT_EQ(Check(c.packet, kData, text), ProcessingResult::InvalidSignature) << c.text;
        EXPECT_EQ(text, c.text);
    }
}

TEST_F(PgpSignatureTest, ASubkeySignatureDoesNotMatchTheKeyBlocksIssuer)
{
    gpgtest::GpgHome own;
    const QString primary = own.GenerateKey(QStringLiteral("Subkey Owner <sub@example.test>"));
    const QString subkey = own.AddSigningSubkey(primary);
    gpgtest::WriteFile(own.Path("data"), QByteArray::fromStdString(kData));
    // The "!" makes GnuPG use exactly this subkey instead of choosing a key itself.
    own.Sign(subkey + "!", own.Path("data"), own.Path("data.sig"),
        { QStringLiteral("--detach-sign") });
    gpgtest::WriteFile(own.Path("key.gpg"), own.ExportKey(primary, false));
    // UseKey looks in the shared home, hence the direct call. The key file holds both keys, yet
    // the signature names the subkey while the file's issuer is the primary key, so the IDs
    // differ.
    CertificateManager::GetInstance()->SetPgpPublicKeyFilePath(own.Path("key.gpg").toStdString());
    std::string text;
    EXPECT_EQ(Check(ToStd(ReadFile(own.Path("data.sig"))), kData, text),
        ProcessingResult::InvalidSignature);
    EXPECT_EQ(text, " The file was signed with a different PGP certificate");
}

TEST_F(PgpSignatureTest, AKeyFileWithoutSignaturePacketNamesNoIssuer)
{
    const std::string block = ToStd(home->ExportKey(signer, false));
    unsigned int header = 0;
    // The first packet of the exported block is the public key; cutting at its length drops the
    // user ID and the self-signature. The key would fit the signature, but the issuer is taken
    // from a signature packet, and without one no ID matches.
    const unsigned int keyLength = PgpPacket::ParseLengthTag(block.data(), block.size(), header);
    gpgtest::WriteFile(home->Path("bare.gpg"),
        QByteArray::fromStdString(block.substr(0, keyLength)));
    UseKey("bare.gpg");
    std::string text;
    EXPECT_EQ(Check(SignData(signer), kData, text), ProcessingResult::InvalidSignature);
    EXPECT_EQ(text, " The file was signed with a different PGP certificate");
}

TEST_F(PgpSignatureTest, MissingDigestAndUnreadableKeyThrow)
{
    const std::string bytes = SignData(signer);
    PgpMessage message(bytes.data(), bytes.size());
    PgpSignature signature(message.GetSignatureData());
    std::string text;
    // SetDigest has not been called: Verify answers that with an exception, not with a result and
    // a text.
    EXPECT_TRUE(ThrowsWithMessage<InternalErrorException>([&] { signature.Verify(text); },
        "Digest object is NULL"));
    // UseKey stands outside the expectation: setting the path does not fail, and the missing file
    // shows when Check needs the key.
    UseKey("no-such-key");
    EXPECT_THROW(Check(bytes, kData, text), FileNotFoundException);
    // 0x8C is an old-format header octet for tag 3, and the length octet 'j' claims 106 octets
    // where three follow.
    gpgtest::WriteFile(home->Path("garbage.gpg"), "\x8Cjunk");
    UseKey("garbage.gpg");
    EXPECT_THROW(Check(bytes, kData, text), DataFormatException);
}

TEST(PgpSignatureStaticTest, MapsHashAlgorithmsBothWays)
{
    const struct
    {
        PgpHashAlgorithm pgp;
        soapWrap::HashAlgorithm library;
    } table[] = { { PGP_HASH_MD5, soapWrap::MD5 }, { PGP_HASH_SHA1, soapWrap::SHA1 },
        { PGP_HASH_SHA256, soapWrap::SHA256 }, { PGP_HASH_SHA384, soapWrap::SHA384 },
        { PGP_HASH_SHA512, soapWrap::SHA512 }, { PGP_HASH_SHA224, soapWrap::SHA224 } };
    for (const auto& row : table)
    {
        EXPECT_EQ(PgpSignature::GetPgpHashAlgorithm(row.library), row.pgp);
        EXPECT_EQ(PgpSignature::GetHashAlgorithm(row.pgp), row.library);
    }
    const char kUnsupported[] = "Not supported hash algorithm in PGP signature";
    EXPECT_TRUE(ThrowsWithMessage<NotSupportedException>(
        [] { PgpSignature::GetPgpHashAlgorithm(soapWrap::PE_HEADER_HASH); }, kUnsupported));
    const std::string ripemd =
        pgptest::Packet(2, pgptest::SignatureBodyV4("", "", 0, 1, PGP_HASH_RIPEMD160));
    // Parsing accepts RIPEMD-160; the refusal comes when the algorithm is asked for.
    PgpSignatureData data(ripemd.data(), ripemd.size());
    PgpSignature signature(&data);
    EXPECT_TRUE(ThrowsWithMessage<NotSupportedException>([&] { signature.GetHashAlgorithm(); },
        kUnsupported));
    EXPECT_TRUE(ThrowsWithMessage<NotImplementedException>([&] { signature.GetSignedSize(); },
        "Not implemented: PgpSignature::GetSignedSize() is not implemented"));
}

TEST(PgpSignatureStaticTest, SizesAndTheTrailerOfVersion4)
{
    // Version 4: 3 header octets, 4 fixed, 2 + 6 hashed, 2 + 10 unhashed, 2 digest octets and an
    // MPI of 2 + 256 make 287. Version 3: 3 + 2 + 5 + 8 + 2 + 2 + 258 = 280.
    EXPECT_EQ(PgpSignature::GetSize(PGP_SIGNATURE_V4, 2048), 287u);
    EXPECT_EQ(PgpSignature::GetSize(PGP_SIGNATURE_V3, 2048), 280u);
    EXPECT_TRUE(ThrowsWithMessage<NotImplementedException>(
        [] { PgpSignature::GetSize(static_cast<PgpSignatureVersion>(5), 2048); },
        "Not implemented: Cannot get size of PGP signature."));

    // The trailer: version, type, algorithms, hashed length, hashed area, 04 FF, H + 6.
    const std::string hashed = "\x05\x02TIME";
    const std::string packet =
        pgptest::Packet(2, pgptest::SignatureBodyV4(hashed, "", 1, 1, PGP_HASH_SHA256));
    PgpSignatureData data(packet.data(), packet.size());
    PgpSignature signature(&data);
    Digest digest(soapWrap::SHA256);
    digest.Update("abc", 3);
    signature.SetDigest(0, &digest);
    // UpdateHash returns another digest object, which the caller owns; the one on the stack stays
    // where it is.
    std::unique_ptr<DigestBase> withTrailer(signature.UpdateHash());
    Digest expected(soapWrap::SHA256);
    // The lengths are given because of the zero octets. With 6 hashed octets H is 6, so the count
    // at the end is 12, 0x0C.
    const std::string all = std::string("abc") + std::string("\x04\x01\x01\x08\x00\x06", 6) + hashed
        + std::string("\x04\xFF\x00\x00\x00\x0C", 6);
    expected.Update(all.data(), all.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(withTrailer->GetValue()), 32),
        std::string(reinterpret_cast<const char*>(expected.GetValue()), 32));
}

TEST(PgpSignatureStaticTest, SignWritesPacketsThatReadBack)
{
    for (PgpSignatureVersion version : { PGP_SIGNATURE_V4, PGP_SIGNATURE_V3 })
    {
        PgpSignatureData data(version, "KEYID-42", 2048, PGP_BINARY_DOCUMENT, PGP_HASH_SHA256);
        PgpSignature signature(&data);
        Digest digest(soapWrap::SHA256);
        digest.Update("abc", 3); // SHA-256("abc") begins BA 78
        signature.SetDigest(0, &digest);
        // 256 octets match the 2048 bits given above. The first octet is not zero, so the value
        // reads back from the MPI at full length.
        std::string value(256, '\x33');
        const soapWrap::Binary rsaValue{ reinterpret_cast<unsigned char*>(&value[0]),
            value.size() };
        soapWrap::Binary packet;
        std::string text;
        // packet is empty, so Sign allocates the buffer with new[] and the caller has to free it.
        signature.Sign(&packet, &rsaValue, text);
        const std::unique_ptr<unsigned char[]> owned(packet.data);
        ASSERT_EQ(packet.size, version == PGP_SIGNATURE_V4 ? 287u : 280u);
        EXPECT_EQ(packet.data[0], 0x89);
        EXPECT_EQ(packet.data[1], 0x01);
        // 0x011C = 284 and 0x0115 = 277 are the packet sizes without the 3 header octets; 0x89
        // says tag 2 with a two-octet length.
        EXPECT_EQ(packet.data[2], version == PGP_SIGNATURE_V4 ? 0x1C : 0x15);
        PgpSignatureData read(reinterpret_cast<const char*>(packet.data), packet.size);
        EXPECT_EQ(read.GetLength(), packet.size);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(read.issuerKeyId), 8), "KEYID-42");
        EXPECT_EQ(read.hashAlgorithm, PGP_HASH_SHA256);
        // These are the first octets of the plain "abc" digest: Sign adds no trailer, so the
        // caller must set a digest that is already complete.
        EXPECT_EQ(read.left16Bits[0], 0xBA);
        EXPECT_EQ(read.left16Bits[1], 0x78);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(read.hashedData.get()),
                      read.hashedDataLength),
            std::string(reinterpret_cast<const char*>(data.hashedData.get()),
                data.hashedDataLength));
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(read.signatureValue->GetValue()),
                      read.signatureValue->GetLengthInBytes()),
            value);

        // A buffer that is too small or a value of the wrong size is refused.
        unsigned char small[10];
        soapWrap::Binary tooSmall{ small, sizeof small };
        EXPECT_THROW(signature.Sign(&tooSmall, &rsaValue, text), ArgumentException);
        const soapWrap::Binary shortValue{ reinterpret_cast<unsigned char*>(&value[0]), 255 };
        soapWrap::Binary fresh;
        EXPECT_THROW(signature.Sign(&fresh, &shortValue, text), ArgumentException);
        // The refusal leaves no buffer behind for the caller to free.
        EXPECT_EQ(fresh.data, nullptr);
    }
    PgpSignatureData data(PGP_SIGNATURE_V4, "KEYID-42", 2048, PGP_BINARY_DOCUMENT, PGP_HASH_SHA256);
    PgpSignature signature(&data);
    soapWrap::Binary packet;
    std::string text;
    // One empty Binary serves as output and as RSA value; its wrong size is not what gets
    // reported, so the digest check comes first.
    EXPECT_TRUE(
        ThrowsWithMessage<InternalErrorException>([&] { signature.Sign(&packet, &packet, text); },
            "Digest value is not set."));
}

} // namespace
