/*
 * Holds the header and algorithm checks that the packet parsers share. ParseLengthTag is the
 * bounds check they build on: once it returns, the whole packet is known to lie within the
 * available octets.
 */
#include "blocks/SignClient/PgpPacket.h"

#include "blocks/SignClient/Exceptions.h"
#include "blocks/SignClient/PgpTexts.h"

PgpPacket::~PgpPacket() = default;

unsigned int PgpPacket::ParseLengthTag(const char* packet, unsigned long available,
    unsigned int& headerLength)
{
    if (available < 1)
        throw DataFormatException(pgptext::PacketPastEnd);
    const auto* octets = reinterpret_cast<const unsigned char*>(packet);
    const unsigned int lengthType = octets[0] & 0x03;
    if (lengthType == 3)
        throw DataFormatException(pgptext::IndeterminateLength);
    const unsigned int lengthOctets = 1u << lengthType; // 1, 2 or 4
    // A tag octet of 0x99 has length type 1, hence two length octets and a header of 3; with a
    // body of 269 the packet is 272 long.
    headerLength = 1 + lengthOctets;
    if (available < headerLength)
        throw DataFormatException(pgptext::PacketPastEnd);
    // Summed in 64 bits, because a four-octet length near the 32-bit limit plus the header would
    // wrap and slip past the comparison with available.
    unsigned long long body = 0;
    for (unsigned int i = 0; i < lengthOctets; ++i)
        body = (body << 8) | octets[1 + i];
    const unsigned long long total = body + headerLength;
    if (total > available)
        throw DataFormatException(pgptext::PacketPastEnd);
    return static_cast<unsigned int>(total);
}

void PgpPacket::CheckPublicKeyAlgorithm(char algorithm)
{
    if (algorithm != 1 && algorithm != 2 && algorithm != 3)
        throw DataFormatException(pgptext::OnlyRsa);
}
