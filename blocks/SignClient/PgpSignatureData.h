#pragma once

// OpenPGP signature packet (tag 2, RFC 4880 section 5.2), version 3 or 4, RSA only.
// Parsed from a packet (PgpMessage owns it then) or built field by field for a new
// signature that PgpSignature::Sign writes out. Its fields are read directly by
// PgpSignature and the signers.

#include "blocks/SignClient/MPI.h"
#include "blocks/SignClient/PgpPacket.h"

#include <cstdint>
#include <memory>

enum PgpSignatureVersion : std::uint8_t
{
    PGP_SIGNATURE_V3 = 3,
    PGP_SIGNATURE_V4 = 4
};

// Signature type octet; a parsed version 3 packet holds PGP_SIGNATURE_TYPE_V3 (0x51).
enum PgpSignatureType : std::uint8_t
{
    PGP_BINARY_DOCUMENT = 0x00,
    PGP_CANONICAL_TEXT_DOCUMENT = 0x01,
    PGP_SIGNATURE_TYPE_V3 = 0x51
};

// OpenPGP hash algorithm ids (RFC 4880, section 9.4).
enum PgpHashAlgorithm : std::uint8_t
{
    PGP_HASH_MD5 = 1,
    PGP_HASH_SHA1 = 2,
    PGP_HASH_RIPEMD160 = 3,
    PGP_HASH_SHA256 = 8,
    PGP_HASH_SHA384 = 9,
    PGP_HASH_SHA512 = 10,
    PGP_HASH_SHA224 = 11
};

class PgpSignatureData : public PgpPacket
{
public:
    // Parses the packet at packet (header included); available octets are readable.
    // Throws DataFormatException for a refused or truncated packet.
    PgpSignatureData(const char* packet, unsigned long available);
    // Builds a new signature's fields; keyId points to 8 octets, size is the key length
    // in bits. The creation time is now. NotSupportedException for other versions.
    PgpSignatureData(PgpSignatureVersion version, const char* keyId, unsigned short size,
        PgpSignatureType type, PgpHashAlgorithm hash);
    ~PgpSignatureData() override;

    std::unique_ptr<MPI> signatureValue; // absent in a built object
    unsigned char issuerKeyId[8] = {}; // as stored in the packet
    std::uint16_t hashedDataLength = 0;
    std::unique_ptr<unsigned char[]> hashedData; // v3: type + creation time; v4: hashed area
    std::uint16_t unhashedLength = 0;
    // Built: key length in bits. Parsed: room left for the value (available - 24 for v3,
    // available - H - U - 15 for v4), cut to 16 bits.
    std::uint16_t signatureSize = 0;
    PgpSignatureVersion version = PGP_SIGNATURE_V4;
    PgpSignatureType type = PGP_BINARY_DOCUMENT;
    std::uint8_t publicKeyAlgorithm = 1;
    PgpHashAlgorithm hashAlgorithm = PGP_HASH_SHA256;
    unsigned char left16Bits[2] = {};

private:
    void ParseVersion3(const unsigned char* body, unsigned long bodyLength,
        unsigned long available);
    void ParseVersion4(const unsigned char* body, unsigned long bodyLength,
        unsigned long available);
    void WalkUnhashedArea(const unsigned char* area, unsigned long length);
    void ReadValue(const unsigned char* body, unsigned long bodyLength, unsigned long offset);
};
