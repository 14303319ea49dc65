/*
 * Checks and writes OpenPGP signatures on top of a digest that the caller has placed in slot 0.
 * For checking, UpdateHash copies that digest and adds the fields the signature itself covers, and
 * Verify then goes through type, hash, left 16 bits and issuer before the RSA operation. For
 * writing, Sign lays out a packet around a finished RSA value, with GetSize giving its length.
 * Both work on the PgpSignatureData passed in, whose lengths must agree with the offsets used
 * here.
 */
#include "blocks/SignClient/PgpSignature.h"

#include "blocks/SignClient/Base.h"
#include "blocks/SignClient/CertificateManager.h"
#include "blocks/SignClient/Digest.h"
#include "blocks/SignClient/Exceptions.h"
#include "blocks/SignClient/PgpCertificate.h"
#include "blocks/SignClient/PgpMessage.h"
#include "blocks/SignClient/PgpTexts.h"
#include "blocks/SignClient/RsaCsp.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

struct HashPair
{
    PgpHashAlgorithm pgp;
    soapWrap::HashAlgorithm library;
};

// Searched in both directions by the two lookups below. Each value stands once in its column, so
// the mappings are inverse to each other; a hash missing here ends in NotSupportedException.
const HashPair kHashTable[] = {
    { PGP_HASH_MD5, soapWrap::MD5 },
    { PGP_HASH_SHA1, soapWrap::SHA1 },
    { PGP_HASH_SHA256, soapWrap::SHA256 },
    { PGP_HASH_SHA384, soapWrap::SHA384 },
    { PGP_HASH_SHA512, soapWrap::SHA512 },
    { PGP_HASH_SHA224, soapWrap::SHA224 },
};

// Big-endian, as OpenPGP stores its numbers; bits above the low 16 are dropped.
void PutUInt16(unsigned char* out, unsigned int value)
{
    out[0] = static_cast<unsigned char>(value >> 8);
    out[1] = static_cast<unsigned char>(value);
}

void PutUInt32(unsigned char* out, std::uint32_t value)
{
    out[0] = static_cast<unsigned char>(value >> 24);
    out[1] = static_cast<unsigned char>(value >> 16);
    out[2] = static_cast<unsigned char>(value >> 8);
    out[3] = static_cast<unsigned char>(value);
}

// The signature value as long as the modulus: RSA verification wants the full width,
// and an OpenPGP MPI drops leading zero octets.
std::vector<unsigned char> PaddedValue(const MPI& value, const PgpCertificate& certificate)
{
    unsigned long width = value.GetLengthInBytes();
    const PgpPublicKey* key = certificate.GetMessage()->GetPublicKey();
    if (key != nullptr && key->GetModulus()->GetLengthInBytes() > width)
        width = key->GetModulus()->GetLengthInBytes();
    // Right-aligned in zeros, which keeps the number unchanged: a value of 255 octets under a
    // 256-octet modulus gets one zero in front.
    std::vector<unsigned char> padded(width, 0);
    std::memcpy(padded.data() + (width - value.GetLengthInBytes()), value.GetValue(),
        value.GetLengthInBytes());
    return padded;
}

} // namespace

PgpSignature::PgpSignature(PgpSignatureData* data)
    : m_data(data)
{
    if (data == nullptr)
        throw ArgumentException(
            "Function PgpSignature::PgpSignature does not allow NULL value as an argument");
}

PgpSignature::~PgpSignature() = default;

DigestBase* PgpSignature::UpdateHash() const
{
    const DigestBase* digest = GetDigest(0);
    if (digest == nullptr)
        throw InternalErrorException(pgptext::DigestNull);
    // Works on a copy so that slot 0 keeps only the signed data. Adding the trailer to the
    // original would count it twice on a second call.
    std::unique_ptr<DigestBase> copy(digest->Copy());
    if (m_data->version == PGP_SIGNATURE_V3)
    {
        // Version 3 covers just these octets, the signature type and creation time, with no
        // closing length.
        copy->Update(m_data->hashedData.get(), m_data->hashedDataLength);
    }
    else if (m_data->version == PGP_SIGNATURE_V4)
    {
        // The last two octets start as zero and receive the hashed length below. Together the six
        // repeat the start of the version 4 packet body.
        unsigned char head[6] = { m_data->version, m_data->type, m_data->publicKeyAlgorithm,
            m_data->hashAlgorithm };
        PutUInt16(head + 4, m_data->hashedDataLength);
        copy->Update(head, sizeof head);
        copy->Update(m_data->hashedData.get(), m_data->hashedDataLength);
        unsigned char trailingSymbols[6] = { 0x04, 0xFF };
        // The count covers the six head octets and the hashed subpackets, but not this trailer.
        // With 6 hashed octets the trailer is 04 FF 00 00 00 0C.
        PutUInt32(trailingSymbols + 2, static_cast<std::uint32_t>(m_data->hashedDataLength) + 6);
        copy->Update(trailingSymbols, sizeof trailingSymbols);
    }
    return copy.release();
}

PgpSignatureType PgpSignature::GetSignatureType() const
{
    // Only version 3 keeps its type inside the hashed octets; the type field is a placeholder
    // there.
    if (m_data->version != PGP_SIGNATURE_V3)
        return m_data->type;
    if (m_data->hashedDataLength == 0)
        return PGP_SIGNATURE_TYPE_V3;
    return static_cast<PgpSignatureType>(m_data->hashedData[0]);
}

ProcessingResult PgpSignature::Verify(std::string& message) const
{
    // Comes before the other checks, so a missing digest throws instead of giving a verdict on the
    // signature.
    const std::unique_ptr<DigestBase> copy(UpdateHash());
    // A key's self-signature or certification hashes the key and a user id; a file made
    // of those octets must not count as signed by it.
    const PgpSignatureType type = GetSignatureType();
    if (type != PGP_BINARY_DOCUMENT && type != PGP_CANONICAL_TEXT_DOCUMENT)
    {
        const unsigned char octet = type;
        message += pgptext::NotDocumentSignature + Base::DumpBufferToString(&octet, 1, true);
        return ProcessingResult::InvalidSignature;
    }
    // The table above still maps MD5, so the caller can make such a digest; the refusal happens
    // here.
    if (m_data->hashAlgorithm == PGP_HASH_MD5)
    {
        message += pgptext::WeakHash;
        return ProcessingResult::InvalidSignature;
    }
    const unsigned char* value = copy->GetValue();
    const unsigned int valueLength = copy->GetLength();
    PgpCertificate* certificate = CertificateManager::GetInstance()->LoadPgpPublicKey();
    // A cheap comparison that catches changed data before the RSA operation. A match proves
    // little, since one wrong digest in 65536 passes by chance.
    if (value[0] != m_data->left16Bits[0] || value[1] != m_data->left16Bits[1])
    {
        message += pgptext::DigestMismatch;
        return ProcessingResult::InvalidSignature;
    }
    // A key file without a signature packet names no issuer: it cannot vouch for this one.
    const PgpSignatureData* keySignature = certificate->GetMessage()->GetSignatureData();
    // The key ID to match is taken from the last signature packet in the key file, not computed
    // from the key itself.
    if (keySignature == nullptr
        || std::memcmp(keySignature->issuerKeyId, m_data->issuerKeyId, sizeof m_data->issuerKeyId)
            != 0)
    {
        message += pgptext::OtherCertificate;
        return ProcessingResult::InvalidSignature;
    }
    // Signature data built for signing carries no value MPI; only the parsing constructor sets
    // one.
    if (!m_data->signatureValue)
        throw InternalErrorException(pgptext::DigestNotSet);
    const std::vector<unsigned char> signature = PaddedValue(*m_data->signatureValue, *certificate);
    RsaCsp* csp = certificate->GetCsp();
    const int nid = Digest::GetNID(copy->GetType());
    // Only 1 means a valid signature; any other result, negative ones included, falls through to
    // the failure below.
    if (csp->Verify(static_cast<unsigned int>(nid), value, valueLength, signature.data(),
            static_cast<unsigned int>(signature.size()))
        == 1)
        return ProcessingResult::Signed;
    const char* reason = csp->GetLastError();
    // Replaces the message, whereas the refusals above append to it. The null test is needed
    // because a std::string must not be made from a null pointer.
    message = std::string(pgptext::SignatureInvalid) + (reason ? reason : "");
    return ProcessingResult::InvalidSignature;
}

void PgpSignature::Sign(soapWrap::Binary* packet, const soapWrap::Binary* value, std::string&)
{
    DigestBase* digest = GetDigest(0);
    if (digest == nullptr)
        throw InternalErrorException(pgptext::DigestNotSet);
    if (packet == nullptr || value == nullptr)
        throw ArgumentException(
            "Function PgpSignature::Sign does not allow NULL value as an argument");
    const unsigned int size = GetSize();
    const unsigned long valueSize = m_data->signatureSize / 8;
    // Only built signature data has the layout written here.
    const bool builtLayout = m_data->version == PGP_SIGNATURE_V3
        ? m_data->hashedDataLength == 5
        : m_data->hashedDataLength == 6 && m_data->unhashedLength == 10;
    // The offsets below are fixed numbers that hold only for these lengths. Parsed data with other
    // subpackets would not fit them.
    if (!builtLayout || value->size != valueSize)
        throw ArgumentException(
            "PgpSignature::Sign needs built signature data and a value of the key's size");
    if (packet->data == nullptr || packet->size == 0)
    {
        // The size is set only for a buffer allocated here. A larger buffer from the caller keeps
        // its own size, so the packet's real length has to come from GetSize.
        packet->data = new unsigned char[size];
        packet->size = size;
    }
    else if (packet->size < size)
    {
        throw ArgumentException("PgpSignature::Sign: the packet buffer is too small");
    }
    // Sign adds no trailer, unlike Verify. The left 16 bits come from slot 0 as it stands, so that
    // digest must already include the trailer if the packet is to verify.
    const unsigned char* left = digest->GetValue();
    unsigned char* out = packet->data;
    // 0x89 is an old-format tag octet: tag 2 with length type 1, so two length octets follow and
    // the header takes 3.
    out[0] = 0x89;
    // The length leaves out the header. A 2048-bit version 4 packet takes 256 + 6 + 10 + 15 = 287
    // octets, so 284 is written.
    PutUInt16(out + 1, size - 3);
    unsigned long offset;
    if (m_data->version == PGP_SIGNATURE_V3)
    {
        out[3] = 3;
        // Length of the hashed part: one octet of type and four of creation time.
        out[4] = 5;
        std::memcpy(out + 5, m_data->hashedData.get(), 5);
        std::memcpy(out + 10, m_data->issuerKeyId, 8);
        out[18] = m_data->publicKeyAlgorithm;
        out[19] = m_data->hashAlgorithm;
        offset = 20;
    }
    else
    {
        out[3] = 4;
        out[4] = m_data->type;
        out[5] = m_data->publicKeyAlgorithm;
        out[6] = m_data->hashAlgorithm;
        PutUInt16(out + 7, m_data->hashedDataLength);
        std::memcpy(out + 9, m_data->hashedData.get(), 6);
        // The unhashed area is one Issuer subpacket of 10 octets: length 9, type 16 and the eight
        // octets of the key ID.
        PutUInt16(out + 15, 10);
        out[17] = 9;
        out[18] = 16;
        std::memcpy(out + 19, m_data->issuerKeyId, 8);
        offset = 27;
    }
    out[offset] = left[0];
    out[offset + 1] = left[1];
    // In built data signatureSize counts bits, which is what an MPI prefix holds; the octet count
    // was derived from it above.
    PutUInt16(out + offset + 2, m_data->signatureSize);
    std::memcpy(out + offset + 4, value->data, valueSize);
}

soapWrap::HashAlgorithm PgpSignature::GetHashAlgorithm()
{
    return GetHashAlgorithm(m_data->hashAlgorithm);
}

unsigned long PgpSignature::GetSignedSize()
{
    throw NotImplementedException(pgptext::SignedSizeNotImplemented);
}

unsigned int PgpSignature::GetSize() const
{
    // The 24 is the 20 octets up to the hash algorithm, the left 16 bits and the MPI prefix.
    if (m_data->version == PGP_SIGNATURE_V3)
        return m_data->signatureSize / 8u + 24u;
    // The 15 is the header (3), version, type and two algorithms (4), two area lengths (4), the
    // left 16 bits (2) and the MPI prefix (2).
    return m_data->signatureSize / 8u + m_data->hashedDataLength + m_data->unhashedLength + 15u;
}

PgpHashAlgorithm PgpSignature::GetPgpHashAlgorithm(soapWrap::HashAlgorithm algorithm)
{
    for (const HashPair& pair : kHashTable)
    {
        if (pair.library == algorithm)
            return pair.pgp;
    }
    throw NotSupportedException(pgptext::UnsupportedHash);
}

soapWrap::HashAlgorithm PgpSignature::GetHashAlgorithm(PgpHashAlgorithm algorithm)
{
    for (const HashPair& pair : kHashTable)
    {
        if (pair.pgp == algorithm)
            return pair.library;
    }
    throw NotSupportedException(pgptext::UnsupportedHash);
}

unsigned int PgpSignature::GetSize(PgpSignatureVersion version, unsigned int keyBits)
{
    if (version == PGP_SIGNATURE_V3)
        return keyBits / 8 + 24;
    // The 31 is the 15 fixed octets plus the 6 hashed and 10 unhashed ones of built data.
    if (version == PGP_SIGNATURE_V4)
        return keyBits / 8 + 31;
    throw NotImplementedException(pgptext::SizeNotImplemented);
}
