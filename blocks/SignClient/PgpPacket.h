#pragma once

// Base of the OpenPGP packets this library reads, with the old-format header rules
// (RFC 4880, section 4.2.1): tag octet (bit 7 set, bit 6 clear, tag in bits 5..2,
// length type in bits 1..0) and a one-, two- or four-octet big-endian body length.

#include "blocks/SignClient/Base.h"

class PgpPacket : public Base
{
public:
    PgpPacket() = default;
    ~PgpPacket() override;

    // Whole packet length, header included; 0 until a parser sets it.
    unsigned int GetLength() const { return m_length; }

    // Reads the header at packet, of which available octets are readable, and returns
    // the packet length (body + header); headerLength becomes 2, 3 or 5 (RFC 4880:
    // tag octet and 1, 2 or 4 length octets). Throws
    // DataFormatException for the indeterminate length type and for a header or a
    // packet that does not fit in the available octets.
    static unsigned int ParseLengthTag(const char* packet, unsigned long available,
        unsigned int& headerLength);
    // Returns for RSA (1, 2, 3); throws DataFormatException otherwise.
    static void CheckPublicKeyAlgorithm(char algorithm);
    // Tag number of a tag octet (bits 5..2).
    static unsigned int GetTag(char tagOctet)
    {
        return (static_cast<unsigned char>(tagOctet) >> 2) & 0x0F;
    }

protected:
    unsigned int m_length = 0;
};
