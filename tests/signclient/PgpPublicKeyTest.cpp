/*
 * Builds RSA public key packets by hand and checks what PgpPublicKey reads from them and which
 * ones it refuses. The constructor does the parsing and throws on a bad packet, so an object that
 * exists has a modulus and an exponent.
 */
#include "blocks/SignClient/PgpPublicKey.h"
#include "blocks/SignClient/Exceptions.h"
#include "tests/signclient/ExpectThrow.h"
#include "tests/signclient/PgpTestPackets.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using pgptest::Packet;

TEST(PgpPublicKeyTest, ReadsModulusAndExponentOfVersion4RsaKeys)
{
    // Despite the test's name, versions 5 and 7 are accepted as well and read with the same
    // layout.
    for (char version : { 4, 5, 7 })
    {
        for (char algorithm : { 1, 2, 3 })
        {
            // The 11 extra octets stand for whatever follows in a stream; GetLength() must stop
            // before them.
            const std::string packet =
                Packet(6, pgptest::KeyBody(version, algorithm)) + "next packet";
            PgpPublicKey key(packet.data(), packet.size());
            EXPECT_EQ(key.GetLength(), packet.size() - 11);
            // The modulus is C1 01, whose top bit is set, so both octets count in full.
            EXPECT_EQ(key.GetModulus()->GetLengthInBits(), 16u);
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(key.GetModulus()->GetValue()), 2),
                "\xC1\x01");
            EXPECT_EQ(key.GetExponent()->GetLengthInBytes(), 1u);
            EXPECT_EQ(key.GetExponent()->GetValue()[0], 3);
        }
    }
}

TEST(PgpPublicKeyTest, RefusesOtherVersionsAlgorithmsAndShortPackets)
{
    // The body has 13 octets: version 1, time 4, algorithm 1, bit count 2, modulus 2, bit count 2,
    // exponent 1. Cuts at 6 and 10 lose a bit count and give the \"too short\" message; cuts at 9
    // and 12 leave a count without enough octets behind it and give the message about integer
    // size.
    const std::string body = pgptest::KeyBody();
    const struct
    {
        std::string packet;
        std::string detail;
    } cases[] = {
        { Packet(6, pgptest::KeyBody(3)), "This version of OpenPGP public key is not supported" },
        { Packet(6, pgptest::KeyBody(2)), "This version of OpenPGP public key is not supported" },
        { Packet(6, pgptest::KeyBody(4, 17)), "Only RSA algorithm is supported" },
        { Packet(6, body.substr(0, 6)), "OpenPGP packet is too short for its fields" },
        { Packet(6, body.substr(0, 9)),
            "Size of the multi-precision integers is greater than the buffer length" },
        { Packet(6, body.substr(0, 10)), "OpenPGP packet is too short for its fields" },
        { Packet(6, body.substr(0, 12)),
            "Size of the multi-precision integers is greater than the buffer length" },
        // The exponent would run into the next packet: bounded by this packet's own body.
        { Packet(6, body.substr(0, 12)) + "\x03",
            "Size of the multi-precision integers is greater than the buffer length" },
        { Packet(6, body, 3), "OpenPGP packets with indeterminate length are not supported" },
    };
    for (const auto& c : cases)
        EXPECT_TRUE(ThrowsWithMessage<DataFormatException>(
            [&] { PgpPublicKey key(c.packet.data(), c.packet.size()); },
            "Invalid format of data: " + c.detail))
            << testing::PrintToString(c.packet);
}

} // namespace
