/*
 * Feeds OpenPGP key blocks and signatures, binary and armoured, to the message parser and checks
 * what it keeps and what it refuses. The first group works on the output of a real gpg, cuts it at
 * each length and changes each octet; the second builds small packet streams by hand to reach
 * single error messages. Parsing happens in the PgpMessage constructor, so a refusal shows up as
 * an exception from Parse(). After a success the message offers one public key and one signature,
 * either of which may be null.
 */
#include "blocks/SignClient/PgpMessage.h"
#include "blocks/SignClient/Exceptions.h"
#include "tests/signclient/ExpectThrow.h"
#include "tests/signclient/GpgTestSupport.h"
#include "tests/signclient/PgpTestPackets.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

namespace {

using gpgtest::ToStd;
using pgptest::Packet;

// An OpenPGP version 4 key ID is the low 64 bits of the fingerprint, that is its last 16
// hexadecimal digits or 8 octets.
std::string KeyIdOf(const QString& fingerprint)
{
    return QByteArray::fromHex(fingerprint.right(16).toLatin1()).toStdString();
}

// Copies by length, because a key ID may contain zero octets.
std::string IssuerOf(const PgpSignatureData* data)
{
    return std::string(reinterpret_cast<const char*>(data->issuerKeyId), 8);
}

std::unique_ptr<PgpMessage> Parse(const std::string& bytes)
{
    return std::unique_ptr<PgpMessage>(new PgpMessage(bytes.data(), bytes.size()));
}

// One key with an encryption subkey, made once for the file.
class PgpMessageTest : public ::testing::Test
{
protected:
    // The subkey is there for its binding signature, which gives the exported block a second
    // signature after the one on the user ID. The tests count on that order.
    static void SetUpTestSuite()
    {
        home = new gpgtest::GpgHome;
        primary = home->GenerateKey(QStringLiteral("Message Test <message@example.test>"));
        home->Must({ QStringLiteral("--quick-add-key"), primary, QStringLiteral("rsa2048"),
            QStringLiteral("encr"), QStringLiteral("never") });
        std::string data = "signed data\n";
        gpgtest::WriteFile(home->Path("data.txt"), QByteArray::fromStdString(data));
        home->Sign(primary, home->Path("data.txt"), home->Path("data.asc"),
            { QStringLiteral("--armor"), QStringLiteral("--detach-sign") });
    }
    static void TearDownTestSuite()
    {
        delete home;
        home = nullptr;
    }

    static gpgtest::GpgHome* home;
    static QString primary;
};

gpgtest::GpgHome* PgpMessageTest::home = nullptr;
QString PgpMessageTest::primary;

// Shared by the binary and the armoured forms, which must lead to the same key. A failed ASSERT
// leaves this function but not the test that called it.
void ExpectPrimaryKeyAndBindingSignature(const PgpMessage& message, const QString& primary)
{
    ASSERT_NE(message.GetPublicKey(), nullptr);
    EXPECT_EQ(message.GetPublicKey()->GetModulus()->GetLengthInBits(), 2048u);
    EXPECT_EQ(message.GetPublicKey()->GetModulus()->GetLengthInBytes(), 256u);
    // The exponent is 65537, which is 01 00 01 in three octets.
    ASSERT_EQ(message.GetPublicKey()->GetExponent()->GetLengthInBytes(), 3u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(
                              message.GetPublicKey()->GetExponent()->GetValue()),
                  3),
        std::string("\x01\x00\x01", 3));
    ASSERT_NE(message.GetSignatureData(), nullptr);
    // The subkey binding signature (type 0x18) comes last and is issued by the primary.
    EXPECT_EQ(message.GetSignatureData()->type, 0x18);
    EXPECT_EQ(IssuerOf(message.GetSignatureData()), KeyIdOf(primary));
}

TEST_F(PgpMessageTest, ReadsBinaryArmouredAndCrLfArmouredKeyBlocks)
{
    const std::string binary = ToStd(home->ExportKey(primary, false));
    // 0x99 is an old-format header with tag 6 and a two-octet length: 0x80 + (6 << 2) + 1. It
    // shows that the export is really binary and not armour.
    ASSERT_EQ(static_cast<unsigned char>(binary[0]), 0x99);
    ExpectPrimaryKeyAndBindingSignature(*Parse(binary), primary);

    const std::string armoured = ToStd(home->ExportKey(primary, true));
    ExpectPrimaryKeyAndBindingSignature(*Parse(armoured), primary);
    PgpMessage message(armoured.data(), armoured.size());
    const char* body = nullptr;
    unsigned long length = 0;
    // The result is 1 for a key block and 0 for a signature. The body ends just before the line
    // break that precedes the closing dashes, so body[length] is that line feed.
    EXPECT_EQ(message.SkipHeader(armoured.data(), armoured.size(), &body, length), 1);
    EXPECT_EQ(body[length], '\n');
    EXPECT_EQ(std::string(body + length + 1, 5), "-----");

    const std::string crlf = ToStd(QByteArray::fromStdString(armoured).replace("\n", "\r\n"));
    ExpectPrimaryKeyAndBindingSignature(*Parse(crlf), primary);
    EXPECT_EQ(message.SkipHeader(crlf.data(), crlf.size(), &body, length), 1);
    // With CR LF the whole line break is left out of the body, not just its line feed.
    EXPECT_EQ(std::string(body + length, 2), "\r\n");
}

TEST_F(PgpMessageTest, ReadsAnArmouredSignatureBlockThroughItsChecksumLine)
{
    const std::string armoured = ToStd(gpgtest::ReadFile(home->Path("data.asc")));
    ASSERT_EQ(armoured.rfind("-----BEGIN PGP SIGNATURE-----", 0), 0u);
    const auto message = Parse(armoured);
    EXPECT_EQ(message->GetPublicKey(), nullptr);
    ASSERT_NE(message->GetSignatureData(), nullptr);
    EXPECT_EQ(IssuerOf(message->GetSignatureData()), KeyIdOf(primary));
    const char* body = nullptr;
    unsigned long length = 0;
    EXPECT_EQ(message->SkipHeader(armoured.data(), armoured.size(), &body, length), 0);
    // For a signature the checksum line stays in the body: its last six characters are the line
    // feed, '=' and four checksum characters.
    EXPECT_EQ(body[length - 6], '\n');
    EXPECT_EQ(body[length - 5], '=');

    // A changed checksum, a changed data character and a stray character are refused.
    std::string badCrc = armoured;
    // Swapping 'A' and 'B' always makes a change and leaves a valid Radix-64 character, so what
    // fails is the comparison of checksums.
    const auto crcAt = badCrc.rfind("\n=") + 2;
    badCrc[crcAt] = badCrc[crcAt] == 'A' ? 'B' : 'A';
    EXPECT_TRUE(ThrowsWithMessage<DataFormatException>([&] { Parse(badCrc); },
        "Invalid format of data: Calculated CRC does not equal to stored CRC of the Radix-64 "
        "message"));
    std::string badData = armoured;
    // Two characters for the line feeds and eight more reach into the first data line, clear of
    // the header and the checksum.
    const auto dataAt = badData.find("\n\n") + 10;
    badData[dataAt] = badData[dataAt] == 'A' ? 'B' : 'A';
    EXPECT_TRUE(ThrowsWithMessage<DataFormatException>([&] { Parse(badData); },
        "Invalid format of data: Calculated CRC does not equal to stored CRC of the Radix-64 "
        "message"));
    std::string badChar = armoured;
    // '*' is outside the alphabet, so the decoder refuses it with its own exception type before
    // any checksum is compared.
    badChar[dataAt] = '*';
    EXPECT_TRUE(ThrowsWithMessage<Base64OperationException>([&] { Parse(badChar); },
        "Base64 data decoding error: bad character in input"));
}

TEST_F(PgpMessageTest, EveryTruncationOfARealKeyIsRefusedWithoutReadingPastIt)
{
    const std::string binary = ToStd(home->ExportKey(primary, false));
    // A cut between two packets leaves a valid, shorter message.
    std::set<std::size_t> boundaries;
    // ParseLengthTag() returns the length of the whole packet, header included, so adding it moves
    // to the next packet. The end of the data is recorded too.
    for (std::size_t at = 0; at < binary.size();)
    {
        unsigned int header = 0;
        at += PgpPacket::ParseLengthTag(binary.data() + at, binary.size() - at, header);
        boundaries.insert(at);
    }
    for (std::size_t cut = 1; cut < binary.size(); ++cut)
    {
        if (boundaries.count(cut))
            continue;
        const std::string part = binary.substr(0, cut);
        bool refused = false;
        // Only DataFormatException counts as a refusal; any other type leaves the test and fails
        // it.
        try
        {
            Parse(part);
        }
        catch (const DataFormatException&)
        {
            refused = true;
        }
        EXPECT_TRUE(refused) << cut;
    }
}

// Every octet of a real key block and of a real armoured signature, changed: the reader
// either accepts the result or refuses it with one of the library's exceptions (the
// sanitizer build catches any read past the octets).
TEST_F(PgpMessageTest, ChangedOctetsNeverLeadOutsideTheInput)
{
    const std::string inputs[] = { ToStd(home->ExportKey(primary, false)),
        ToStd(gpgtest::ReadFile(home->Path("data.asc"))) };
    for (const std::string& input : inputs)
    {
        for (std::size_t at = 0; at < input.size(); ++at)
        {
            // A zero, all bits set, one flipped bit, a line feed and the checksum sign: the first
            // three disturb lengths and tags, the last two the layout of the armour.
            for (const char value :
                { '\x00', '\xFF', static_cast<char>(input[at] ^ 0x40), '\n', '=' })
            {
                std::string changed = input;
                changed[at] = value;
                // A heap block of exactly the input's size has no closing zero as a std::string
                // does, so a read of even one octet too many is out of bounds and can be detected.
                const std::unique_ptr<char[]> exact(new char[changed.size()]);
                std::copy(changed.begin(), changed.end(), exact.get());
                try
                {
                    PgpMessage message(exact.get(), changed.size());
                }
                catch (const std::runtime_error&)
                {
                }
            }
        }
    }
}

TEST(PgpMessageHostileTest, RefusesMalformedMessagesWithTheirTexts)
{
    // A valid packet to put first, so that the two cases using it fail at the second packet and
    // not at the start.
    const std::string key = Packet(6, pgptest::KeyBody());
    // Headers are built as 0x80 | tag << 2 | length type: type 3 means an indeterminate length,
    // type 2 a four-octet one. 0xC2 has the 0x40 bit set, which marks the new format. The length
    // FF FF FF FF matters because adding the five header octets in 32 bits would wrap to 4 and
    // seem to fit.
    const struct
    {
        std::string bytes;
        const char* detail;
    } cases[] = {
        { "", "OpenPGP message is empty" },
        { std::string{ '\xC2', 1, 0 }, "New OpenPGP packet format is not supported" },
        { Packet(8, "x"), "Unsupported packet tag" },
        { key + Packet(12, ""), "Unsupported packet tag" },
        { key + "\x05", "Unsupported packet tag" },
        { std::string{ static_cast<char>(0x80 | (13 << 2) | 3) },
            "OpenPGP packets with indeterminate length are not supported" },
        { Packet(13, "user").substr(0, 4), "OpenPGP packet is longer than the data that holds it" },
        { std::string{ static_cast<char>(0x80 | (13 << 2) | 2), 0, 0 },
            "OpenPGP packet is longer than the data that holds it" },
        { std::string{ static_cast<char>(0x80 | (13 << 2) | 2), '\xFF', '\xFF', '\xFF', '\xFF' },
            "OpenPGP packet is longer than the data that holds it" },
        { Packet(6, pgptest::KeyBody(3)), "This version of OpenPGP public key is not supported" },
        { Packet(6, pgptest::KeyBody(4, 17)), "Only RSA algorithm is supported" },
        { Packet(6, pgptest::KeyBody().substr(0, 7)),
            "OpenPGP packet is too short for its fields" },
        { Packet(6, pgptest::KeyBody().substr(0, 9)),
            "Size of the multi-precision integers is greater than the buffer length" },
        { "-----BEGIN PGP PUBLIC KEY BLOCK-----\nno empty line",
            "base64 encoding of PGP public key is corrupted" },
        { "-----BEGIN PGP PUBLIC KEY BLOCK-----\n\nmQ==\n",
            "base64 encoding of PGP public key is corrupted" },
        { "-----BEGIN PGP SIGNATURE-----\n\niQ==\n",
            "base64 encoding of PGP public key is corrupted" },
        { "-----BEGIN PGP SIGNATURE-----\n\n-----END",
            "base64 encoding of PGP public key is corrupted" },
        // A checksum line one character short is taken for Radix-64 and refused by it.
        { "-----BEGIN PGP SIGNATURE-----\n\nZm9v\n=AAA\n-----END",
            "Expected data in Radix-64 format" },
    };
    for (const auto& c : cases)
        EXPECT_TRUE(ThrowsWithMessage<DataFormatException>([&] { Parse(c.bytes); },
            std::string("Invalid format of data: ") + c.detail))
            << testing::PrintToString(c.bytes);
}

TEST(PgpMessageHostileTest, KeepsTheLastPacketOfEachKindAndSkipsUserIdsAndSubkeys)
{
    const std::string first = Packet(6, pgptest::KeyBody(4, 3)); // RSA Sign-Only accepted
    std::string secondBody = pgptest::KeyBody();
    // Version, time, algorithm and bit count take octets 0 to 7, so octet 9 is the second octet of
    // the modulus.
    secondBody[9] = '\x02'; // another modulus
    // The third argument picks the length type, so the packets have headers of different sizes.
    // The subkey comes last and still must not replace the key before it.
    const std::string stream = first + Packet(13, "Someone <a@b>") + Packet(6, secondBody, 1)
        + Packet(14, pgptest::KeyBody(), 2);
    const auto message = Parse(stream);
    ASSERT_NE(message->GetPublicKey(), nullptr);
    EXPECT_EQ(message->GetPublicKey()->GetModulus()->GetValue()[1], 0x02);
    // Length type 1 means a header of one tag octet and two length octets, hence the 3.
    EXPECT_EQ(message->GetPublicKey()->GetLength(), secondBody.size() + 3);
    EXPECT_EQ(message->GetSignatureData(), nullptr);
    // ParsePacket() returns the number of octets it used, here the whole packet.
    EXPECT_EQ(message->ParsePacket(first.data(), first.size()), first.size());
}

TEST(PgpMessageHostileTest, DeArmorCutsPastThreeLineBreaksAndBeforeTheLastTwo)
{
    // The first three line feeds end the BEGIN line, the header and the empty line. The last two
    // stand after MORE and after the END line, so the body runs from BODY to MORE and keeps its
    // inner CR LF.
    const std::string armour = "-----BEGIN-----\nHeader: x\n\nBODY\r\nMORE\n-----END-----\n";
    const char* body = nullptr;
    unsigned long length = 0;
    EXPECT_EQ(PgpMessage::DeArmor(armour.data(), armour.size(), &body, length), 2);
    EXPECT_EQ(std::string(body, length), "BODY\r\nMORE");
    // Two line feeds are too few to find the start of a body.
    EXPECT_THROW(PgpMessage::DeArmor("a\nb\n", 4, &body, length), DataFormatException);
    EXPECT_THROW(PgpMessage::DeArmor("", 0, &body, length), DataFormatException);
}

} // namespace
