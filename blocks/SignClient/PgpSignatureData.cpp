/*
 * Holds the fields of a signature packet, filled either by parsing one or by preparing a new one
 * for signing. Parsing reads the header, then lets the version octet choose between two layouts;
 * both end in ReadValue, which takes the RSA value. Building fills in the same fields but leaves
 * the left 16 bits and the value to be supplied at signing. The hashed octets are kept exactly as
 * they appear in the packet, because the digest is computed over them again.
 */
#include "blocks/SignClient/PgpSignatureData.h"

#include "blocks/SignClient/Exceptions.h"
#include "blocks/SignClient/PgpTexts.h"

#include <cstring>
#include <ctime>
#include <string>

namespace {

constexpr unsigned char kIssuerSubpacket = 16;

// Has to run before the octets it covers are read; needed counts from the start of the body, not
// from the current field.
void Require(unsigned long needed, unsigned long bodyLength)
{
    if (needed > bodyLength)
        throw DataFormatException(pgptext::PacketTooShort);
}

std::uint16_t ReadUInt16(const unsigned char* octets)
{
    return static_cast<std::uint16_t>((octets[0] << 8) | octets[1]);
}

void WriteUInt32(unsigned char* out, std::uint32_t value)
{
    out[0] = static_cast<unsigned char>(value >> 24);
    out[1] = static_cast<unsigned char>(value >> 16);
    out[2] = static_cast<unsigned char>(value >> 8);
    out[3] = static_cast<unsigned char>(value);
}

} // namespace

PgpSignatureData::PgpSignatureData(const char* packet, unsigned long available)
{
    unsigned int header = 0;
    m_length = ParseLengthTag(packet, available, header);
    const auto* body = reinterpret_cast<const unsigned char*>(packet) + header;
    // Limits parsing to this packet's own body, although more packets may follow in the available
    // octets.
    const unsigned long bodyLength = m_length - header;
    Require(1, bodyLength);
    if (body[0] == 3)
        ParseVersion3(body, bodyLength, available);
    else if (body[0] == 4)
        ParseVersion4(body, bodyLength, available);
    else
        throw DataFormatException(
            "Version " + std::to_string(body[0]) + " of signature packets is not supported");
}

PgpSignatureData::PgpSignatureData(PgpSignatureVersion signatureVersion, const char* keyId,
    unsigned short size, PgpSignatureType signatureType, PgpHashAlgorithm hash)
{
    if (signatureVersion != PGP_SIGNATURE_V3 && signatureVersion != PGP_SIGNATURE_V4)
        throw NotSupportedException(pgptext::UnsupportedBuildVersion);
    version = signatureVersion;
    // Copied as raw octets, as many as issuerKeyId holds, so keyId need not end in a zero and may
    // contain one.
    std::memcpy(issuerKeyId, keyId, sizeof issuerKeyId);
    signatureSize = size;
    type = signatureType;
    hashAlgorithm = hash;
    publicKeyAlgorithm = 1;
    // The time is fixed once, here. The digest and the written packet both take it from
    // hashedData, so they agree however long signing takes.
    const auto now = static_cast<std::uint32_t>(std::time(nullptr));
    if (version == PGP_SIGNATURE_V3)
    {
        hashedDataLength = 5;
        hashedData.reset(new unsigned char[5]);
        // The first hashed octet of version 3 is the signature type, 0 for a binary document; the
        // creation time follows.
        hashedData[0] = 0x00;
        WriteUInt32(&hashedData[1], now);
        unhashedLength = 0;
    }
    else
    {
        hashedDataLength = 6;
        hashedData.reset(new unsigned char[6]);
        hashedData[0] = 0x05; // Signature Creation Time subpacket: length 5, type 2
        hashedData[1] = 0x02;
        WriteUInt32(&hashedData[2], now);
        unhashedLength = 10; // the one Issuer subpacket Sign writes
    }
}

PgpSignatureData::~PgpSignatureData() = default;

void PgpSignatureData::ParseVersion3(const unsigned char* body, unsigned long bodyLength,
    unsigned long available)
{
    version = PGP_SIGNATURE_V3;
    Require(2, bodyLength);
    const unsigned long hashedLength = body[1];
    // The 14 covers the key ID (8), two algorithm octets, the left 16 bits (2) and the MPI prefix
    // (2).
    Require(2 + hashedLength + 14, bodyLength);
    hashedDataLength = static_cast<std::uint16_t>(hashedLength);
    // An empty area still gets one octet, but its content is unset, so hashedDataLength must be
    // checked before reading it.
    hashedData.reset(new unsigned char[hashedLength > 0 ? hashedLength : 1]);
    std::memcpy(hashedData.get(), body + 2, hashedLength);
    const unsigned char* rest = body + 2 + hashedLength;
    std::memcpy(issuerKeyId, rest, 8);
    CheckPublicKeyAlgorithm(static_cast<char>(rest[8]));
    publicKeyAlgorithm = rest[8];
    hashAlgorithm = static_cast<PgpHashAlgorithm>(rest[9]);
    left16Bits[0] = rest[10];
    left16Bits[1] = rest[11];
    // Marks that the real type is in the first hashed octet, where GetSignatureType looks for it.
    type = PGP_SIGNATURE_TYPE_V3;
    unhashedLength = 0;
    signatureSize = static_cast<std::uint16_t>(available - 24);
    ReadValue(body, bodyLength, 2 + hashedLength + 12);
}

void PgpSignatureData::ParseVersion4(const unsigned char* body, unsigned long bodyLength,
    unsigned long available)
{
    version = PGP_SIGNATURE_V4;
    // Six octets reach through the length of the hashed area, which is read next.
    Require(6, bodyLength);
    type = static_cast<PgpSignatureType>(body[1]);
    CheckPublicKeyAlgorithm(static_cast<char>(body[2]));
    publicKeyAlgorithm = body[2];
    hashAlgorithm = static_cast<PgpHashAlgorithm>(body[3]);
    const unsigned long hashed = ReadUInt16(body + 4);
    // The extra 2 is the length field of the unhashed area, which must be present before it can be
    // read.
    Require(6 + hashed + 2, bodyLength);
    hashedDataLength = static_cast<std::uint16_t>(hashed);
    hashedData.reset(new unsigned char[hashed > 0 ? hashed : 1]);
    // Subpackets in this area are stored but not interpreted, so an Issuer found only here does
    // not set issuerKeyId.
    std::memcpy(hashedData.get(), body + 6, hashed);
    const unsigned long unhashed = ReadUInt16(body + 6 + hashed);
    // The 4 is the left 16 bits and the MPI prefix. With 6 hashed and 10 unhashed octets they
    // start at 24 and 26.
    Require(8 + hashed + unhashed + 4, bodyLength);
    unhashedLength = static_cast<std::uint16_t>(unhashed);
    WalkUnhashedArea(body + 8 + hashed, unhashed);
    left16Bits[0] = body[8 + hashed + unhashed];
    left16Bits[1] = body[9 + hashed + unhashed];
    signatureSize = static_cast<std::uint16_t>(available - unhashed - hashed - 15);
    ReadValue(body, bodyLength, 10 + hashed + unhashed);
}

// Subpackets (RFC 4880, section 5.2.3.1): a length of one, two (192..254) or five
// (255) octets counting the type and the data, the type octet, the data. Only the
// Issuer subpacket is read; a later one overwrites an earlier one. Back signatures of
// signing subkeys sit here too and are long enough to need the longer length forms.
void PgpSignatureData::WalkUnhashedArea(const unsigned char* area, unsigned long length)
{
    unsigned long position = 0;
    while (position < length)
    {
        const unsigned long left = length - position;
        const unsigned char first = area[position];
        unsigned long size;
        unsigned long lengthOctets;
        if (first < 192)
        {
            size = first;
            lengthOctets = 1;
        }
        else if (first < 255)
        {
            if (left < 2)
                throw DataFormatException(pgptext::SubpacketPastEnd);
            // The two-octet form continues where the short one ends: 192 and 0 give 192, 193 and
            // 44 give 256 + 44 + 192 = 492.
            size = ((first - 192UL) << 8) + area[position + 1] + 192;
            lengthOctets = 2;
        }
        else
        {
            if (left < 5)
                throw DataFormatException(pgptext::SubpacketPastEnd);
            size = (static_cast<unsigned long>(area[position + 1]) << 24)
                | (area[position + 2] << 16) | (area[position + 3] << 8) | area[position + 4];
            lengthOctets = 5;
        }
        // Each branch has made sure that lengthOctets fits in left, so the subtraction cannot
        // wrap. Without this test a false length would carry position past the area.
        if (size > left - lengthOctets)
            throw DataFormatException(pgptext::SubpacketPastEnd);
        // A subpacket of size 0 has no type octet to look at; it is passed over by its length
        // octets alone.
        if (size > 0 && area[position + lengthOctets] == kIssuerSubpacket)
        {
            // The size counts the type octet as well as the eight octets of the key ID.
            if (size != 9)
                throw DataFormatException(pgptext::WrongIssuerSize);
            std::memcpy(issuerKeyId, area + position + lengthOctets + 1, 8);
        }
        position += lengthOctets + size;
    }
}

// The value MPI at offset, bounded by the packet's own body.
void PgpSignatureData::ReadValue(const unsigned char* body, unsigned long bodyLength,
    unsigned long offset)
{
    // Makes sure the prefix is there and that the limit passed to MPI cannot wrap below zero.
    Require(offset + 2, bodyLength);
    signatureValue.reset(
        new MPI(reinterpret_cast<const char*>(body + offset), bodyLength - offset - 2));
}
