/*
 * Checks how PgpSignatureData reads OpenPGP signature packets of versions 3 and 4, and how it
 * fills in the fields of a signature about to be made. The reader tests build packets octet by
 * octet with the pgptest helpers, parse them and compare the fields; the refusal test sends
 * damaged bodies through the same constructor and compares the exception text. The last test
 * parses a detached signature made by GnuPG, so the reader is not measured against hand-made input
 * alone.
 */
#include "blocks/SignClient/PgpSignatureData.h"
#include "blocks/SignClient/Exceptions.h"
#include "tests/signclient/ExpectThrow.h"
#include "tests/signclient/GpgTestSupport.h"
#include "tests/signclient/PgpTestPackets.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>

namespace {

using pgptest::IssuerSubpacket;
using pgptest::Packet;
using pgptest::SignatureBodyV4;

// The key ID is an array of 8 octets without a terminator, so the length is given; an ID that was
// not found compares as eight zero octets.
std::string Issuer(const PgpSignatureData& data)
{
    return std::string(reinterpret_cast<const char*>(data.issuerKeyId), 8);
}

std::string Hashed(const PgpSignatureData& data)
{
    return std::string(reinterpret_cast<const char*>(data.hashedData.get()), data.hashedDataLength);
}

// Body of a version 3 packet, 22 octets: version and hashed length, type 0x01 with the time
// "abcd", the key ID, algorithm and hash, 2 digest octets and a 3-octet MPI. hashedLength changes
// just the length octet and not the data, so a value other than 5 gives an inconsistent packet.
std::string V3Body(char algorithm = 1, char hashedLength = 5)
{
    return std::string{ 3, hashedLength } + std::string("\x01\x61\x62\x63\x64", 5).substr(0, 5)
        + "KEYID-03" + std::string{ algorithm, 2 } + "\x12\x34" + pgptest::Mpi("\x55", 7);
}

TEST(PgpSignatureDataTest, ReadsVersion4PacketsAndFindsTheIssuerInTheUnhashedArea)
{
    // A subpacket length counts the type octet too: 5 stands for type 20 and four octets of data.
    const std::string notation = std::string{ 5, 20, 'a', 'b', 'c', 'd' };
    // The rows pin the rules of the search: other subpackets are skipped, of two issuers the last
    // one wins, and a zero length is stepped over. Without an issuer, or with type octet 0x90
    // (issuer type 16 plus the critical bit 0x80), the ID stays zero. std::string{ 0 } is one zero
    // octet, as the braces pick the initializer list.
    const struct
    {
        std::string unhashed;
        std::string issuer;
    } cases[] = {
        { IssuerSubpacket("ABCDEFGH"), "ABCDEFGH" },
        { notation + IssuerSubpacket("IJKLMNOP"), "IJKLMNOP" },
        { IssuerSubpacket("11111111") + IssuerSubpacket("22222222"), "22222222" },
        { "", std::string(8, '\0') },
        { std::string{ 0 } + IssuerSubpacket("QRSTUVWX"), "QRSTUVWX" },
        { std::string{ 9, static_cast<char>(0x90) } + "critical", std::string(8, '\0') },
        // Two-octet (192 + 8 = 200 octets) and five-octet lengths, as back signatures use.
        { std::string{ static_cast<char>(192), 8, 32 } + std::string(199, 'e')
                + IssuerSubpacket("LONGLEN2"),
            "LONGLEN2" },
        { std::string{ static_cast<char>(255), 0, 0, 0, 3, 32, 'e', 'e' }
                + IssuerSubpacket("LONGLEN5"),
            "LONGLEN5" },
    };
    const std::string hashed = "\x05\x02TIME";
    for (const auto& c : cases)
    {
        // The longest row has 212 unhashed octets and a body of 231; Packet writes a one-octet
        // length here, so a row must keep the body below 256.
        const std::string packet = Packet(2, SignatureBodyV4(hashed, c.unhashed, 1, 3, 10));
        PgpSignatureData data(packet.data(), packet.size());
        EXPECT_EQ(data.GetLength(), packet.size());
        EXPECT_EQ(data.version, PGP_SIGNATURE_V4);
        EXPECT_EQ(data.type, PGP_CANONICAL_TEXT_DOCUMENT);
        EXPECT_EQ(data.publicKeyAlgorithm, 3);
        EXPECT_EQ(data.hashAlgorithm, PGP_HASH_SHA512);
        EXPECT_EQ(Hashed(data), hashed);
        EXPECT_EQ(data.unhashedLength, c.unhashed.size());
        EXPECT_EQ(Issuer(data), c.issuer) << testing::PrintToString(c.unhashed);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(data.left16Bits), 2), "\xAB\xCD");
        ASSERT_TRUE(data.signatureValue);
        EXPECT_EQ(data.signatureValue->GetValue()[0], 0x7F);
        // 15 is the sum of 2 header octets, 4 for version, type and algorithms, two 2-octet area
        // lengths, 2 digest octets and the 3-octet MPI, so the expected value is 0 in each row.
        EXPECT_EQ(data.signatureSize, packet.size() - c.unhashed.size() - hashed.size() - 15);
    }
}

TEST(PgpSignatureDataTest, ReadsVersion3PacketsWithTheTypeInTheHashedMaterial)
{
    const std::string packet = Packet(2, V3Body());
    PgpSignatureData data(packet.data(), packet.size());
    EXPECT_EQ(data.version, PGP_SIGNATURE_V3);
    EXPECT_EQ(data.type, PGP_SIGNATURE_TYPE_V3); // never 0x01, even for this text signature
    EXPECT_EQ(Hashed(data), "\x01\x61\x62\x63\x64");
    EXPECT_EQ(Issuer(data), "KEYID-03");
    EXPECT_EQ(data.hashAlgorithm, PGP_HASH_SHA1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data.left16Bits), 2), "\x12\x34");
    EXPECT_EQ(data.unhashedLength, 0);
    EXPECT_EQ(data.signatureSize, packet.size() - 24);
    EXPECT_EQ(data.signatureValue->GetValue()[0], 0x55);
}

TEST(PgpSignatureDataTest, RefusesMalformedPackets)
{
    // 29 octets: 13 fixed ones, 6 hashed and 10 unhashed. The cuts below follow this layout: 5
    // octets end inside the hashed length, 10 inside the hashed area, 3 fewer than the whole lose
    // the MPI, and 1 fewer leaves an MPI header that announces 7 bits with no octet behind it.
    const std::string good = SignatureBodyV4("\x05\x02TIME", IssuerSubpacket("ABCDEFGH"));
    // Among the subpacket rows, length 9 has 5 octets behind it, length 1 has none, and 192 lacks
    // the second octet of its length. The pair 193, 0 means 256 + 192 = 448 octets where one
    // follows.
    const struct
    {
        std::string packet;
        std::string detail;
    } cases[] = {
        { Packet(2, std::string{ 5 } + good.substr(1)),
            "Version 5 of signature packets is not supported" },
        { Packet(2, std::string{ 2 } + good.substr(1)),
            "Version 2 of signature packets is not supported" },
        { Packet(2, SignatureBodyV4("", "", 0, 17)), "Only RSA algorithm is supported" },
        { Packet(2, V3Body(17)), "Only RSA algorithm is supported" },
        { Packet(2, SignatureBodyV4("", std::string{ 10, 16 } + "123456789")),
            "Wrong size of IssuerID" },
        { Packet(2, SignatureBodyV4("", std::string{ 8, 16 } + "1234567")),
            "Wrong size of IssuerID" },
        { Packet(2, SignatureBodyV4("", std::string{ 9, 16 } + "1234")),
            "OpenPGP subpacket is longer than its area" },
        { Packet(2, SignatureBodyV4("", std::string{ 1 })),
            "OpenPGP subpacket is longer than its area" },
        { Packet(2, SignatureBodyV4("", std::string{ static_cast<char>(192) })),
            "OpenPGP subpacket is longer than its area" },
        { Packet(2, SignatureBodyV4("", std::string{ static_cast<char>(193), 0, 16 })),
            "OpenPGP subpacket is longer than its area" },
        { Packet(2, SignatureBodyV4("", std::string{ static_cast<char>(255), 0, 0 })),
            "OpenPGP subpacket is longer than its area" },
        { Packet(2, SignatureBodyV4("", std::string{ static_cast<char>(255), 0x7F, 0, 0, 0, 16 })),
            "OpenPGP subpacket is longer than its area" },
        { Packet(2, ""), "OpenPGP packet is too short for its fields" },
        { Packet(2, good.substr(0, 5)), "OpenPGP packet is too short for its fields" },
        { Packet(2, good.substr(0, 10)), "OpenPGP packet is too short for its fields" },
        { Packet(2, good.substr(0, good.size() - 3)),
            "OpenPGP packet is too short for its fields" },
        { Packet(2, good.substr(0, good.size() - 1)),
            "Size of the multi-precision integers is greater than the buffer length" },
        { Packet(2, V3Body(1, 100)), "OpenPGP packet is too short for its fields" },
        { Packet(2, good).substr(0, 10), "OpenPGP packet is longer than the data that holds it" },
        { Packet(2, good, 3), "OpenPGP packets with indeterminate length are not supported" },
    };
    for (const auto& c : cases)
        EXPECT_TRUE(ThrowsWithMessage<DataFormatException>(
            [&] { PgpSignatureData data(c.packet.data(), c.packet.size()); },
            "Invalid format of data: " + c.detail))
            << testing::PrintToString(c.packet);
}

TEST(PgpSignatureDataTest, BuildsTheFieldsOfANewSignature)
{
    // Taken before the constructor runs, so the stamp must lie between this moment and the check
    // below.
    const std::time_t before = std::time(nullptr);
    PgpSignatureData v4(PGP_SIGNATURE_V4, "KEYID-04", 2048, PGP_CANONICAL_TEXT_DOCUMENT,
        PGP_HASH_SHA256);
    EXPECT_EQ(v4.GetLength(), 0u);
    EXPECT_EQ(Issuer(v4), "KEYID-04");
    EXPECT_EQ(v4.signatureSize, 2048);
    EXPECT_EQ(v4.type, PGP_CANONICAL_TEXT_DOCUMENT);
    EXPECT_EQ(v4.publicKeyAlgorithm, 1);
    EXPECT_FALSE(v4.signatureValue);
    ASSERT_EQ(v4.hashedDataLength, 6);
    EXPECT_EQ(Hashed(v4).substr(0, 2), "\x05\x02");
    const std::string time = Hashed(v4).substr(2);
    // The time is big-endian; going through unsigned char keeps an octet above 0x7F from being
    // sign-extended into the higher ones.
    const long stamp = (static_cast<unsigned char>(time[0]) << 24)
        | (static_cast<unsigned char>(time[1]) << 16) | (static_cast<unsigned char>(time[2]) << 8)
        | static_cast<unsigned char>(time[3]);
    EXPECT_GE(stamp, static_cast<long>(before));
    EXPECT_LE(stamp, static_cast<long>(std::time(nullptr)));
    // Length 9, type 16 and the 8 octets of the key ID.
    EXPECT_EQ(v4.unhashedLength, 10);

    PgpSignatureData v3(PGP_SIGNATURE_V3, "KEYID-03", 1024, PGP_CANONICAL_TEXT_DOCUMENT,
        PGP_HASH_SHA1);
    // Version 3 has no subpackets: the hashed material is a type octet and four octets of time.
    // The type octet is 0 here although canonical text was passed.
    ASSERT_EQ(v3.hashedDataLength, 5);
    EXPECT_EQ(Hashed(v3)[0], '\0');
    EXPECT_EQ(v3.unhashedLength, 0);
    EXPECT_TRUE(ThrowsWithMessage<NotSupportedException>(
        [] {
            PgpSignatureData data(static_cast<PgpSignatureVersion>(5), "KEYID-05", 2048,
                PGP_BINARY_DOCUMENT, PGP_HASH_SHA256);
        },
        "Not supported version of PGP certificate"));
}

TEST(PgpSignatureDataTest, ReadsARealDetachedSignature)
{
    gpgtest::GpgHome home;
    const QString key = home.GenerateKey(QStringLiteral("Packet Test <packet@example.test>"));
    gpgtest::WriteFile(home.Path("data"), "some data");
    home.Sign(key, home.Path("data"), home.Path("data.sig"), { QStringLiteral("--detach-sign") },
        QStringLiteral("SHA384"));
    const std::string packet = gpgtest::ToStd(gpgtest::ReadFile(home.Path("data.sig")));
    PgpSignatureData data(packet.data(), packet.size());
    EXPECT_EQ(data.GetLength(), packet.size());
    EXPECT_EQ(data.type, PGP_BINARY_DOCUMENT);
    EXPECT_EQ(data.hashAlgorithm, PGP_HASH_SHA384);
    // The key ID is the low 8 octets of the fingerprint, thus its last 16 hex digits.
    EXPECT_EQ(Issuer(data), QByteArray::fromHex(key.right(16).toLatin1()).toStdString());
    // An MPI drops leading zero bits, so the value of a 2048-bit RSA key is often a little shorter
    // than the key.
    EXPECT_LE(data.signatureValue->GetLengthInBits(), 2048u);
    EXPECT_GT(data.signatureValue->GetLengthInBits(), 2000u);
}

} // namespace
