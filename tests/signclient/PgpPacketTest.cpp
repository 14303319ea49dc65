/*
 * Checks the static helpers that read an old-format OpenPGP packet header: total length, header
 * size, tag and permitted key algorithm. ParseLengthTag() gets the octets and how many of them may
 * be used, and throws when the stated length goes beyond that.
 */
#include "blocks/SignClient/PgpPacket.h"
#include "blocks/SignClient/Exceptions.h"
#include "tests/signclient/ExpectThrow.h"
#include "tests/signclient/PgpTestPackets.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PgpPacketTest, ParseLengthTagReadsTheThreeDefiniteLengthForms)
{
    // The length counts the header too: 300 octets of body and a header of 3 give 303.
    const struct
    {
        std::string packet;
        unsigned int length;
        unsigned int header;
    } cases[] = {
        { pgptest::Packet(2, std::string(5, 'x'), 0), 7, 2 },
        { pgptest::Packet(2, std::string(300, 'x'), 1), 303, 3 },
        { pgptest::Packet(2, std::string(70000, 'x'), 2), 70005, 5 },
        { pgptest::Packet(13, "", 0), 2, 2 },
    };
    for (const auto& c : cases)
    {
        unsigned int header = 0;
        EXPECT_EQ(PgpPacket::ParseLengthTag(c.packet.data(), c.packet.size(), header), c.length);
        EXPECT_EQ(header, c.header);
    }
}

TEST(PgpPacketTest, ParseLengthTagRefusesIndeterminateAndOverlongLengths)
{
    const std::string pastEnd =
        "Invalid format of data: OpenPGP packet is longer than the data that holds it";
    // 0x8B is tag 2 with length type 3, the indeterminate one. FF FF FF FF plus a header of 5
    // would wrap to 4 in 32 bits and must still be refused. In the last case the packet is
    // complete, but just 6 of its 7 octets are declared available, and that limit decides.
    const struct
    {
        std::string packet;
        unsigned long available;
        std::string message;
    } cases[] = {
        { "\x8B", 1,
            "Invalid format of data: OpenPGP packets with indeterminate length are not supported" },
        { "", 0, pastEnd },
        { "\x88", 1, pastEnd },
        { std::string("\x89\x01", 2), 2, pastEnd },
        { std::string("\x8A\xFF\xFF\xFF\xFF", 5), 5, pastEnd },
        { std::string("\x88\x05xxxx", 6), 6, pastEnd },
        { std::string("\x88\x05xxxxx", 7), 6, pastEnd },
    };
    for (const auto& c : cases)
    {
        unsigned int header = 0;
        EXPECT_TRUE(ThrowsWithMessage<DataFormatException>(
            [&] { PgpPacket::ParseLengthTag(c.packet.data(), c.available, header); }, c.message))
            << testing::PrintToString(c.packet);
    }
}

TEST(PgpPacketTest, OnlyRsaAlgorithmsPass)
{
    for (char algorithm : { 1, 2, 3 })
        EXPECT_NO_THROW(PgpPacket::CheckPublicKeyAlgorithm(algorithm));
    // The explicit length keeps the leading zero in the list. 0x81 is 1 with the top bit set and
    // must not pass as 1.
    for (char algorithm : std::string("\x00\x10\x11\x12\x13\x16\x81", 7))
        EXPECT_TRUE(ThrowsWithMessage<DataFormatException>(
            [&] { PgpPacket::CheckPublicKeyAlgorithm(algorithm); },
            "Invalid format of data: Only RSA algorithm is supported"))
            << int(algorithm);
    // The tag is in bits 2 to 5: 0x99 & 0x3F is 0x19, and shifted right by two that gives 6.
    EXPECT_EQ(PgpPacket::GetTag('\x89'), 2u);
    EXPECT_EQ(PgpPacket::GetTag('\x99'), 6u);
    EXPECT_EQ(PgpPacket::GetTag('\xB4'), 13u);
    EXPECT_EQ(PgpPacket::GetTag('\xB9'), 14u);
}

} // namespace
