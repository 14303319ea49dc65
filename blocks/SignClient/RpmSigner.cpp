/*
 * Verifies an RPM file by reading it front to back in two stages. ParseSignature checks the lead
 * and the signature header, builds an RpmSignature over a buffer kept in this object, and works
 * out where the main header starts. PassDigestsToSignature then hashes the main header, and the
 * main header with the payload, into the signature's slots, after which the signature can verify
 * itself. The buffer is replaced by the next parse, so a signature must not be used beyond that
 * point.
 */
#include "blocks/SignClient/RpmSigner.h"

#include "blocks/SignClient/Digest.h"
#include "blocks/SignClient/Exceptions.h"
#include "blocks/SignClient/FileHelper.h"
#include "blocks/SignClient/RpmSignature.h"

#include <arpa/inet.h>

#include <cstring>
#include <vector>

namespace {

constexpr unsigned long LeadSize = 96;
constexpr unsigned long StructureHeaderSize = 16;
constexpr unsigned long EntrySize = 16;
constexpr unsigned short HeaderSignatureType = 5;
const unsigned char HeaderMagic[4] = { 0x8E, 0xAD, 0xE8, 0x01 };

bool HasHeaderMagic(const HeaderStructureHeader& header)
{
    // Compares the bytes exactly as read from the file, so the magic field must not be converted
    // to host order like the two sizes.
    return std::memcmp(&header, HeaderMagic, sizeof(HeaderMagic)) == 0;
}

// The header's index and store size, refused when it cannot lie inside the file.
std::uint64_t HeaderBytes(const HeaderStructureHeader& header, std::uint64_t remaining,
    const char* section)
{
    const std::uint64_t bytes = EntrySize * header.entryCount + header.storeSize;
    // Checked before anything is allocated, so counts read from the file cannot ask for more than
    // MaxHeaderBytes, however large the file is. For 7 entries and a 300-byte store the result is
    // 7 * 16 + 300 = 412.
    if (bytes > remaining || bytes > RpmSigner::MaxHeaderBytes)
        throw InvalidFileStructureException(
            std::string(section) + ": RPM header is larger than the file.");
    return bytes;
}

} // namespace

RpmSigner::RpmSigner(unsigned int creatorSetting)
    : Signer(creatorSetting)
{
}

RpmSigner::~RpmSigner() = default;

soapWrap::Binary* RpmSigner::BuildContentInfo(bool /*flag*/)
{
    throw NotImplementedException("RpmSigner::BuildContentInfo() is not implemented");
}

ProcessingResult RpmSigner::Process(bool /*verify*/, bool copyFlag, bool /*flag3*/,
    std::string& text)
{
    // Any standard exception from parsing or hashing, malformed headers included, ends as
    // InternalError with its message in text. InvalidStructure comes only from the signature's own
    // Verify.
    try
    {
        unsigned long mainHeaderOffset = 0;
        const std::unique_ptr<RpmSignature> signature(ParseSignature(mainHeaderOffset, copyFlag));
        PassDigestsToSignature(signature.get(), mainHeaderOffset, copyFlag);
        return signature->Verify(text);
    }
    catch (const std::exception& e)
    {
        text = e.what();
        return ProcessingResult::InternalError;
    }
}

// Feeds the file from offset to its end through one block buffer (and, with the copy
// flag, to the output file). A file that ends before its size is refused.
void RpmSigner::DigestToEnd(unsigned long offset, std::uint64_t fileSize,
    std::initializer_list<Digest*> digests, bool copyFlag) const
{
    const unsigned long blockSize = FileHelper::GetBufferSize();
    std::unique_ptr<char[]> block(new char[blockSize]);
    for (;;)
    {
        const unsigned long got = m_inputFile->Read(block.get(), offset, blockSize);
        for (Digest* digest : digests)
        {
            // The extra SHA-1 is null when the signature's algorithm is already SHA-1.
            if (digest)
                digest->Update(block.get(), got);
        }
        if (copyFlag)
            m_outputFile->WriteBlock(block.get(), got);
        offset += got;
        // A short read marks the end of the file. With 1000-byte blocks, 2500 remaining bytes
        // arrive as 1000, 1000 and 500; 2000 bytes need a third read that returns 0.
        if (got < blockSize)
            break;
    }
    // By now offset is the absolute position reached, so a file that shrank or could not be read
    // to its end is not hashed as if complete.
    if (offset < fileSize)
        throw InvalidFileStructureException("Payload: the file ends before its size.");
}

void RpmSigner::ReadExactly(char* buffer, unsigned long offset, unsigned long count,
    const char* section) const
{
    unsigned long done = 0;
    // A read may deliver less than requested, so it is repeated from where it stopped; only a read
    // of zero bytes counts as the end of the file.
    while (done < count)
    {
        const unsigned long got = m_inputFile->Read(buffer + done, offset + done, count - done);
        if (got == 0)
            throw InvalidFileStructureException(
                std::string(section) + ": the file ends inside the RPM header.");
        done += got;
    }
}

RpmSignature* RpmSigner::ParseSignature(unsigned long& mainHeaderOffset, bool copyFlag)
{
    if (!m_inputFile)
        throw NotInitializedException("RpmSigner has no input file");
    if (copyFlag && !m_outputFile)
        throw NotInitializedException("RpmSigner has no output file");
    const std::uint64_t fileSize = FileHelper::GetSize(m_inputFile->GetName());
    if (fileSize <= LeadSize)
        throw InvalidFileStructureException("File is too small to have RPM format");

    unsigned char lead[LeadSize];
    ReadExactly(reinterpret_cast<char*>(lead), 0, LeadSize, "Lead");
    // The signature type is a big-endian 16-bit number: bytes 00 05 give (0 << 8) | 5 = 5.
    if (((lead[78] << 8) | lead[79]) != HeaderSignatureType)
        throw InvalidFileStructureException("Unsupported signature type");

    HeaderStructureHeader header;
    // Together with the test above this guarantees that fileSize - indexOffset further down cannot
    // wrap below zero.
    if (fileSize < LeadSize + StructureHeaderSize)
        throw InvalidFileStructureException(
            "Signature section: RPM header magic number is not found.");
    ReadExactly(reinterpret_cast<char*>(&header), LeadSize, StructureHeaderSize,
        "Signature section");
    if (!HasHeaderMagic(header))
        throw InvalidFileStructureException(
            "Signature section: RPM header magic number is not found.");
    header.entryCount = ntohl(header.entryCount);
    header.storeSize = ntohl(header.storeSize);

    if (copyFlag)
        m_inputFile->CopyData(m_outputFile, 0, LeadSize);

    const unsigned long indexOffset = LeadSize + StructureHeaderSize;
    const std::uint64_t bytes = HeaderBytes(header, fileSize - indexOffset, "Signature section");
    m_signatureEntryCount = header.entryCount;
    // Frees the buffer of an earlier run before the new one is allocated. A signature built on the
    // old buffer would be left with dangling pointers.
    m_signatureHeader.reset();
    m_signatureHeader.reset(new char[bytes ? bytes : 1]);
    ReadExactly(m_signatureHeader.get(), indexOffset, bytes, "Signature section");

    SignatureEntry first;
    // The tag is looked at before RpmSignature rewrites the entries. With at least one entry the
    // buffer holds 16 bytes or more, so the copy stays inside it.
    if (header.entryCount > 0)
        std::memcpy(&first, m_signatureHeader.get(), sizeof(first));
    if (header.entryCount == 0 || ntohl(first.tag) != RPMTAG_HEADERSIGNATURES)
        throw DataFormatException("RPM signature is expected to be the first header");

    RpmSignature* signature = new RpmSignature(m_signatureHeader.get(), header);
    // The main header starts at the next multiple of 8. With 412 header bytes, 112 + 412 = 524 is
    // rounded up to 528; with 416 the sum is already 528 and stays.
    mainHeaderOffset = static_cast<unsigned long>((indexOffset + bytes + 7) / 8 * 8);
    return signature;
}

RpmSignature* RpmSigner::PassDigestsToSignature(RpmSignature* signature,
    unsigned long mainHeaderOffset, bool copyFlag) const
{
    if (!signature)
        throw ArgumentException(
            "RpmSigner::PassDigestsToSignature does not allow NULL value as an argument");
    if (!m_inputFile || (copyFlag && !m_outputFile))
        throw NotInitializedException("RpmSigner has no input or output file");
    const std::uint64_t fileSize = FileHelper::GetSize(m_inputFile->GetName());
    HeaderStructureHeader header;
    // Also keeps the subtraction for remaining from wrapping when the rounded-up offset lies near
    // or past the end of the file.
    if (fileSize < mainHeaderOffset + StructureHeaderSize)
        throw InvalidFileStructureException(
            "Header section: RPM header magic number is not found.");
    ReadExactly(reinterpret_cast<char*>(&header), mainHeaderOffset, StructureHeaderSize,
        "Header section");
    if (!HasHeaderMagic(header))
        throw InvalidFileStructureException(
            "Header section: RPM header magic number is not found.");
    const std::uint64_t remaining = fileSize - mainHeaderOffset - StructureHeaderSize;
    // Covers the 16-byte structure header as well: 50 entries and a 4000-byte store give 16 + 800
    // + 4000 = 4816. The sizes are converted in a temporary, leaving header in file order.
    const std::uint64_t headerSize = StructureHeaderSize
        + HeaderBytes(HeaderStructureHeader{ 0, 0, ntohl(header.entryCount),
                          ntohl(header.storeSize) },
            remaining, "Header section");

    // SHA-1 stays in force without an RSA header signature, so slots 0 and 3 are still filled and
    // Verify can check the plain hashes before it reports NotSigned.
    soapWrap::HashAlgorithm algorithm = soapWrap::SHA1;
    try
    {
        algorithm = signature->GetHashAlgorithm();
    }
    catch (const NotDefinedException&)
    {
    }
    const bool extraSha1 = algorithm != soapWrap::SHA1;

    {
        // The header is held in memory whole, which the limit in HeaderBytes keeps bounded, and is
        // released at the end of this block before the payload is read.
        std::vector<char> mainHeader(static_cast<std::size_t>(headerSize));
        ReadExactly(mainHeader.data(), mainHeaderOffset, mainHeader.size(), "Header section");
        std::unique_ptr<Digest> sha1(new Digest(soapWrap::SHA1));
        std::unique_ptr<Digest> byAlgorithm(new Digest(algorithm));
        std::unique_ptr<Digest> secondSha1(extraSha1 ? new Digest(soapWrap::SHA1) : nullptr);
        for (Digest* digest : { sha1.get(), byAlgorithm.get(), secondSha1.get() })
        {
            if (digest)
                digest->Update(mainHeader.data(), mainHeader.size());
        }
        signature->SetDigest(0, sha1.release());
        signature->SetDigest(1, byAlgorithm.release());
        // Slot 2 receives null when the algorithm is SHA-1, because slot 1 then already holds that
        // hash.
        signature->SetDigest(2, secondSha1.release());
    }

    std::unique_ptr<Digest> md5(new Digest(soapWrap::MD5));
    std::unique_ptr<Digest> byAlgorithm(new Digest(algorithm));
    std::unique_ptr<Digest> secondSha1(extraSha1 ? new Digest(soapWrap::SHA1) : nullptr);
    // Starts again at the main header, since these digests cover header and payload together. Only
    // this pass gets the copy flag, so the header is written to the output once.
    DigestToEnd(mainHeaderOffset, fileSize, { md5.get(), byAlgorithm.get(), secondSha1.get() },
        copyFlag);
    // Handed over only after the whole file was read; if DigestToEnd throws, the unique_ptrs still
    // own the digests and free them.
    signature->SetDigest(3, md5.release());
    signature->SetDigest(4, byAlgorithm.release());
    signature->SetDigest(5, secondSha1.release());
    return signature;
}
