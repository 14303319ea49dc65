#pragma once

// Hand-made OpenPGP packets for the reader tables: old-format headers around bodies,
// MPIs and minimal key and signature bodies.

#include <string>

namespace pgptest {

// Old-format packet: tag octet 0x80 | tag << 2 | length type, then the body length.
inline std::string Packet(unsigned tag, const std::string& body, unsigned lengthType = 0)
{
    std::string packet(1, static_cast<char>(0x80 | (tag << 2) | lengthType));
    const unsigned long n = body.size();
    if (lengthType == 0)
    {
        packet += static_cast<char>(n);
    }
    else if (lengthType == 1)
    {
        packet += static_cast<char>(n >> 8);
        packet += static_cast<char>(n);
    }
    else if (lengthType == 2)
    {
        for (int shift = 24; shift >= 0; shift -= 8)
            packet += static_cast<char>(n >> shift);
    }
    return packet + body;
}

inline std::string Mpi(const std::string& magnitude, unsigned bits)
{
    return std::string{ static_cast<char>(bits >> 8), static_cast<char>(bits) } + magnitude;
}

// Version 4 RSA key body with a 16-bit modulus and the exponent 3.
inline std::string KeyBody(char version = 4, char algorithm = 1)
{
    return std::string{ version, 0x11, 0x22, 0x33, 0x44, algorithm } + Mpi("\xC1\x01", 16)
        + Mpi("\x03", 2);
}

// Version 4 signature body: type, algorithm, hash, hashed area, unhashed area, left 16
// bits "\xAB\xCD" and an 8-bit value MPI.
inline std::string SignatureBodyV4(const std::string& hashed, const std::string& unhashed,
    char type = 0, char algorithm = 1, char hash = 8)
{
    std::string body{ 4, type, algorithm, hash };
    body += static_cast<char>(hashed.size() >> 8);
    body += static_cast<char>(hashed.size());
    body += hashed;
    body += static_cast<char>(unhashed.size() >> 8);
    body += static_cast<char>(unhashed.size());
    body += unhashed;
    return body + "\xAB\xCD" + Mpi("\x7F", 7);
}

inline std::string IssuerSubpacket(const std::string& keyId)
{
    return std::string{ 9, 16 } + keyId;
}

} // namespace pgptest
