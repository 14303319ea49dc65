/*
 * Checks the Radix-64 encoder and decoder of OpenPGP armour, base64 data followed by '=' and a
 * base64 CRC-24, against known values and against each other. Encode and Decode wrap the
 * raw-pointer calls so that the tests can compare strings, and AsArmourBody turns encoder output
 * into the form the decoder accepts. Valid bodies must round-trip with LF and CRLF line ends,
 * while damaged ones must raise the exact exception type and message.
 */
#include "blocks/SignClient/Base64.h"
#include "blocks/SignClient/Exceptions.h"
#include "tests/signclient/ExpectThrow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

const char kNotRadix64[] = "Invalid format of data: Expected data in Radix-64 format";
const char kBadCrc[] =
    "Invalid format of data: Calculated CRC does not equal to stored CRC of the Radix-64 message";

std::string Encode(const std::string& bytes)
{
    unsigned long length = 0;
    std::unique_ptr<char[]> text(Radix64::Encode(bytes.data(), bytes.size(), length));
    return std::string(text.get(), length);
}

// The Binary and its data array are freed separately by the caller, so each gets its own owner.
std::string Decode(const std::string& text)
{
    std::unique_ptr<soapWrap::Binary> result(Radix64::Decode(text));
    std::unique_ptr<unsigned char[]> bytes(result->data);
    return std::string(reinterpret_cast<const char*>(bytes.get()), result->size);
}

// The encoder writes the checksum straight after the data; armour puts it on its own line.
std::string AsArmourBody(const std::string& encoded)
{
    std::string body = encoded;
    // The checksum part is five characters: '=' and the four base64 digits of three CRC bytes.
    // "MTIzNDU2Nzg5=Ic8C" has 17 characters, so the line feed goes in at index 12.
    body.insert(body.size() - 5, "\n");
    return body;
}

TEST(Radix64Test, Crc24KnownAnswers)
{
    EXPECT_EQ(Radix64::Crc24("", 0), 0xB704CEu);
    // CRC-24/OPENPGP check value.
    EXPECT_EQ(Radix64::Crc24("123456789", 9), 0x21CF02u);
    // The CRC has 24 bits, so the top byte of the returned value must stay clear.
    const std::string zeros(3, '\0');
    EXPECT_EQ(Radix64::Crc24(zeros.data(), zeros.size()) >> 24, 0u);
}

TEST(Radix64Test, EncodeAppendsTheChecksumDirectlyAfterTheData)
{
    // CRC of "123456789" is 21 CF 02 -> "Ic8C".
    EXPECT_EQ(Encode("123456789"), "MTIzNDU2Nzg5=Ic8C");
    EXPECT_EQ(Encode(""), "=twTO"); // B7 04 CE
    // The Binary only borrows the string's buffer here, so bytes must outlive it.
    soapWrap::Binary binary;
    std::string bytes = "123456789";
    binary.data = reinterpret_cast<unsigned char*>(&bytes[0]);
    binary.size = bytes.size();
    EXPECT_EQ(Radix64::Encode(&binary), "MTIzNDU2Nzg5=Ic8C");
}

TEST(Radix64Test, DecodesArmourBodiesWithLfAndCrLfLineEnds)
{
    const std::string data = "\x99\x01\x0d some key bytes \xff\x00 and more";
    const std::string body = AsArmourBody(Encode(data));
    EXPECT_EQ(Decode(body), data);
    std::string crlf = body;
    // The body ends in a line feed and five checksum characters, so six from the end puts the CR
    // just before the LF.
    crlf.insert(crlf.size() - 6, "\r");
    EXPECT_EQ(Decode(crlf), data);
    unsigned long length = 0;
    std::unique_ptr<char[]> bytes(Radix64::Decode(body.data(), body.size(), length));
    EXPECT_EQ(std::string(bytes.get(), length), data);
}

TEST(Radix64Test, RefusesBadFormatBadChecksumAndBadBase64)
{
    const std::string good = AsArmourBody(Encode("foobar"));
    std::string wrongCrc = good;
    wrongCrc[wrongCrc.size() - 1] = wrongCrc.back() == 'A' ? 'B' : 'A';
    std::string changedData = good;
    // Changing the first digit from 'Z' to 'Y' turns "foobar" into "boobar": still valid base64,
    // so only the checksum can reveal it.
    changedData[0] = changedData[0] == 'Z' ? 'Y' : 'Z';
    const struct
    {
        std::string text;
        const char* message;
    } formatCases[] = {
        { Encode("foobar"), kNotRadix64 }, // no line feed before '='
        { "", kNotRadix64 },
        { "\n=AAA", kNotRadix64 },
        { "Zm9vYmFy\n\n=AAAA", kBadCrc },
        { wrongCrc, kBadCrc },
        { changedData, kBadCrc },
    };
    for (const auto& c : formatCases)
        EXPECT_TRUE(
            ThrowsWithMessage<DataFormatException>([&] { Radix64::Decode(c.text); }, c.message))
            << c.text;

    // These fail in the base64 layer, with its own exception type. The checksums would not match
    // either, so the decoding error has to come before the CRC comparison.
    const struct
    {
        std::string text;
        const char* message;
    } base64Cases[] = {
        { "Zm9vYmF\n=AAAA", "Base64 data decoding error: wrong data length" },
        { "Zm9v YmFy\n=AAAA", "Base64 data decoding error: bad character in input" },
        { "Zm9vYmFy\n=A*AA", "Base64 data decoding error: bad character in input" },
    };
    for (const auto& c : base64Cases)
        EXPECT_TRUE(ThrowsWithMessage<Base64OperationException>([&] { Radix64::Decode(c.text); },
            c.message))
            << c.text;
}

} // namespace
