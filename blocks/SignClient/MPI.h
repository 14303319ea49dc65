#pragma once

// OpenPGP multi-precision integer (RFC 4880, section 3.2): a two-octet big-endian bit
// count followed by the big-endian magnitude.

#include "blocks/SignClient/Base.h"

#include <memory>

class MPI : public Base
{
public:
    // data points at the two-octet prefix, which must be readable; available counts the
    // octets after the prefix. A value longer than that throws DataFormatException.
    MPI(const char* data, unsigned long available);
    ~MPI() override;

    const unsigned char* GetValue() const { return m_value.get(); }
    unsigned long GetLengthInBits() const { return m_bits; }
    unsigned long GetLengthInBytes() const { return m_bytes; }

private:
    unsigned long m_bits = 0;
    unsigned long m_bytes = 0;
    std::unique_ptr<unsigned char[]> m_value;
};
