/*
 * Checks an RPM package's hashes and signatures against digests computed elsewhere. The
 * constructor walks the signature header's index once, converting entries in place and keeping
 * pointers into the caller's buffer plus parsed OpenPGP signatures. Verify then needs the digest
 * slots filled by RpmSigner: it compares the two plain hashes first, next has the RSA header
 * signature checked, and last the signatures over header and payload, stopping at the first stage
 * that fails. Signature objects are raw pointers owned here, while the messages they were parsed
 * from are kept alongside them.
 */
#include "blocks/SignClient/RpmSignature.h"

#include "blocks/SignClient/DigestBase.h"
#include "blocks/SignClient/Exceptions.h"
#include "blocks/SignClient/PgpMessage.h"
#include "blocks/SignClient/PgpSignature.h"

#include <arpa/inet.h>

#include <cstring>
#include <memory>

namespace {

constexpr unsigned int Md5Length = 16;

const char RsaInvalidPrefix[] = "RSA signature is not valid. ";

// Lends the digest to the signature as its slot 0 digest. A signature holds one lent
// digest: lending a second one would make the signature own (and release) both.
void Lend(PgpSignature* signature, DigestBase* digest)
{
    // Verify may run more than once on the same object, so finding the same digest already lent is
    // normal and changes nothing; only a different one is refused.
    DigestBase* const held = signature->GetDigest(0);
    if (held == digest)
        return;
    if (held)
        throw InternalErrorException("PGP signature object already holds a digest");
    signature->SetDigest(0, digest);
}

} // namespace

RpmSignature::RpmSignature(void* index, const HeaderStructureHeader& header)
    : m_index(static_cast<SignatureEntry*>(index))
    , m_header(header)
{
    // The destructor does not run when a constructor throws, so signatures already parsed from
    // earlier entries have to be deleted here.
    try
    {
        ReadIndex();
    }
    catch (...)
    {
        CleanUpPgpSignatures();
        throw;
    }
}

RpmSignature::~RpmSignature()
{
    // Signatures go before the messages, because each was built from a pointer obtained from its
    // message.
    CleanUpPgpSignatures();
    m_messages.clear();
}

void RpmSignature::ReadIndex()
{
    if (m_header.entryCount > 0 && !m_index)
        throw ArgumentException(
            "RpmSignature::RpmSignature does not allow NULL value as an argument");
    // The data store starts right behind the index: with 3 entries it begins 3 * 16 = 48 bytes
    // after m_index.
    const char* store = reinterpret_cast<const char*>(m_index + m_header.entryCount);
    const std::uint64_t storeSize = m_header.storeSize;
    for (std::uint32_t i = 0; i < m_header.entryCount; ++i)
    {
        SignatureEntry& entry = m_index[i];
        entry.offset = ntohl(entry.offset);
        entry.count = ntohl(entry.count);
        entry.type = ntohl(entry.type) & 0xFFu;
        // The tag is converted into a local only and stays big-endian in the entry, which is why
        // ParsePgpSignature applies ntohl to entry.tag again while using offset and count
        // directly.
        const std::uint32_t tag = ntohl(entry.tag);
        if (tag != RPMSIGTAG_RSA && tag != RPMSIGTAG_SHA1 && tag != RPMSIGTAG_PGP
            && tag != RPMSIGTAG_MD5)
            continue;
        // An offset equal to the store size is refused too, so at least one byte is available
        // below and the subtraction cannot wrap.
        if (entry.offset >= storeSize)
            throw InvalidFileStructureException(
                "Signature header entry " + std::to_string(tag) + " lies outside the data store");
        const std::uint64_t available = storeSize - entry.offset;
        switch (tag)
        {
        case RPMSIGTAG_RSA:
        {
            // Parsing comes before the delete: if it throws, the earlier signature is still held
            // and gets cleaned up once. With repeated RSA entries the last one counts.
            PgpSignature* signature = ParsePgpSignature(entry);
            delete m_rsaHeaderSignature;
            m_rsaHeaderSignature = signature;
            break;
        }
        case RPMSIGTAG_PGP:
        {
            // The unique_ptr keeps ownership until the vector holds the pointer, so a failing
            // push_back does not leak the signature.
            std::unique_ptr<PgpSignature> signature(ParsePgpSignature(entry));
            m_pgpSignatures.push_back(signature.get());
            signature.release();
            break;
        }
        case RPMSIGTAG_SHA1:
            // Verify compares this text as a C string, so a terminator must exist before the end
            // of the store or the comparison would read past it.
            if (!std::memchr(store + entry.offset, '\0', available))
                throw InvalidFileStructureException(
                    "SHA1 header hash is not terminated inside the data store");
            m_sha1HeaderText = store + entry.offset;
            break;
        case RPMSIGTAG_MD5:
            if (entry.count < Md5Length || available < Md5Length)
                throw InvalidFileStructureException("MD5 hash entry is shorter than 16 bytes");
            m_md5Digest = reinterpret_cast<const unsigned char*>(store + entry.offset);
            break;
        default:
            break;
        }
    }
}

// The entry's data as one OpenPGP message; the message stays with this object.
PgpSignature* RpmSignature::ParsePgpSignature(const SignatureEntry& entry)
{
    // The sum is taken in 64 bits, since offset 0xFFFFFFF0 plus count 0x20 would wrap to 0x10 in
    // 32 bits and pass.
    if (static_cast<std::uint64_t>(entry.offset) + entry.count > m_header.storeSize
        || entry.count == 0)
        throw InvalidFileStructureException("Signature header entry "
            + std::to_string(ntohl(entry.tag)) + " lies outside the data store");
    char* data = reinterpret_cast<char*>(m_index + m_header.entryCount) + entry.offset;
    std::unique_ptr<PgpMessage> message(new PgpMessage(data, entry.count));
    PgpSignatureData* signatureData = message->GetSignatureData();
    if (!signatureData)
        throw InvalidFileStructureException("Signature header entry "
            + std::to_string(ntohl(entry.tag)) + " does not contain a PGP signature");
    m_messages.push_back(std::move(message));
    return new PgpSignature(signatureData);
}

DigestBase* RpmSignature::RequireDigest(int slot) const
{
    DigestBase* digest = GetDigest(slot);
    if (!digest)
        throw InternalErrorException("Digest object is NULL");
    return digest;
}

ProcessingResult RpmSignature::Verify(std::string& text) const
{
    DigestBase* sha1 = RequireDigest(0);
    if (!m_sha1HeaderText)
    {
        text = "The package does not contain SHA1 header hash";
        return ProcessingResult::InvalidStructure;
    }
    {
        const std::unique_ptr<DigestBase> copy(sha1->Copy());
        // The comparison is textual, so the header entry must match the dumped digest character
        // for character, including length and letter case.
        const std::string hex =
            Base::DumpBufferToString(copy->GetValue(), copy->GetLength(), false);
        if (hex != m_sha1HeaderText)
        {
            text = "Invalid value of SHA1 header hash";
            return ProcessingResult::InvalidHash;
        }
    }
    DigestBase* md5 = RequireDigest(3);
    if (!m_md5Digest)
    {
        text = "The package does not contain MD5 hash";
        return ProcessingResult::InvalidStructure;
    }
    // The length is tested first so that memcmp does not read beyond a digest shorter than 16
    // bytes.
    if (md5->GetLength() != Md5Length || std::memcmp(md5->GetValue(), m_md5Digest, Md5Length) != 0)
    {
        text = "Invalid value of MD5 hash";
        return ProcessingResult::InvalidHash;
    }
    // Reached only after both hashes match. Without an RSA header signature the result is
    // NotSigned, even if OpenPGP signatures were collected.
    if (!m_rsaHeaderSignature)
        return ProcessingResult::NotSigned;

    ProcessingResult result = ProcessingResult::InternalError;
    VerifyPgpSignature(m_rsaHeaderSignature, GetDigest(1), result, text);
    if (result != ProcessingResult::Signed)
        return result;

    if (m_pgpSignatures.empty())
    {
        text = "The package does not contain PGP signature over its header and payload.";
        return ProcessingResult::NoPgpPayloadSignature;
    }
    // One valid signature is enough, but the loop still visits them all. If none is valid,
    // whatever the single results were, the outcome is InvalidSignature with the text left by the
    // last one.
    bool anyValid = false;
    for (PgpSignature* signature : m_pgpSignatures)
    {
        VerifyPgpSignature(signature, GetDigest(4), result, text);
        anyValid = anyValid || result == ProcessingResult::Signed;
    }
    if (anyValid)
        return ProcessingResult::Signed;
    text = "PGP signature is not valid: " + text;
    return ProcessingResult::InvalidSignature;
}

void RpmSignature::VerifyPgpSignature(PgpSignature* signature, DigestBase* digest,
    ProcessingResult& result, std::string& text) const
{
    if (!signature || !digest)
        throw InternalErrorException("Digest object is NULL");
    Lend(signature, digest);
    // The cast relies on the signature's Verify using the same numbers as ProcessingResult, for
    // example 2 for InvalidSignature.
    result = static_cast<ProcessingResult>(signature->Verify(text));
    if (result == ProcessingResult::InvalidSignature)
        text = RsaInvalidPrefix + text;
}

void RpmSignature::Sign(soapWrap::Binary* /*output*/, const soapWrap::Binary* /*input*/,
    std::string& /*text*/)
{
}

soapWrap::HashAlgorithm RpmSignature::GetHashAlgorithm()
{
    // RpmSigner::PassDigestsToSignature catches this exception and falls back to SHA-1, so an
    // unsigned package still gets its digests.
    if (!m_rsaHeaderSignature)
        throw NotDefinedException("There are no PGP signatures.");
    return m_rsaHeaderSignature->GetHashAlgorithm();
}

void RpmSignature::UpdateDigests()
{
    // The parsed signatures are destroyed before the exception below is thrown, so the object no
    // longer holds any afterwards.
    CleanUpPgpSignatures();
    CreatePgpSignatures();
    if (!m_rsaHeaderSignature)
        throw NotInitializedException("RSA signature object is not initialized");
}

void RpmSignature::CreatePgpSignatures() { }

void RpmSignature::CleanUpPgpSignatures()
{
    // Resetting the pointer and clearing the vector makes repeated calls harmless, as when
    // UpdateDigests is followed by the destructor. The messages are left alone.
    delete m_rsaHeaderSignature;
    m_rsaHeaderSignature = nullptr;
    for (PgpSignature* signature : m_pgpSignatures)
        delete signature;
    m_pgpSignatures.clear();
}
