#pragma once

// OpenPGP public-key packet (tag 6), version 4 layout with an RSA key: version,
// creation time, algorithm, modulus n and exponent e. Nothing after e is read.

#include "blocks/SignClient/MPI.h"
#include "blocks/SignClient/PgpPacket.h"

#include <memory>

class PgpPublicKey : public PgpPacket
{
public:
    // packet points at the tag octet; available octets are readable from there.
    // Throws DataFormatException for a refused or truncated packet.
    PgpPublicKey(const char* packet, unsigned long available);
    ~PgpPublicKey() override;

    const MPI* GetModulus() const { return m_modulus.get(); }
    const MPI* GetExponent() const { return m_exponent.get(); }

private:
    std::unique_ptr<MPI> m_modulus;
    std::unique_ptr<MPI> m_exponent;
};
