/*
 * Process turns the outcome of Check into a result code. Check loads and parses the signature
 * file, hands the signature its content type and a digest of the data file, and lets it decide.
 * The signature file name and m_inputFile must be set beforehand. The whole-file digest functions
 * share ReadBlocks, which streams a file block by block; the canonical one also converts line ends
 * and adds to m_canonicalText, which keeps growing from call to call.
 */
#include "blocks/SignClient/LinuxDetachedSigner.h"

#include "blocks/SignClient/Asn1Builder.h"
#include "blocks/SignClient/Digest.h"
#include "blocks/SignClient/Exceptions.h"
#include "blocks/SignClient/FileHelper.h"
#include "blocks/SignClient/Pkcs7Signature.h"
#include "blocks/SignClient/SmimeSigner.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// A detached signature is a few kilobytes; a bigger file is refused before it is read.
constexpr std::uint64_t MaxSignatureFileSize = 16 * 1024 * 1024;

// Frees both allocations that BuildContentInfo makes, the byte array and the block that points to
// it.
struct BinaryDeleter
{
    void operator()(soapWrap::Binary* block) const
    {
        if (block)
            delete[] block->data;
        delete block;
    }
};
using BinaryHandle = std::unique_ptr<soapWrap::Binary, BinaryDeleter>;

// Reads the whole file; a file that yields fewer bytes than its size, or more, fails.
std::unique_ptr<unsigned char[]> ReadWhole(const FileHelper& file, std::uint64_t size)
{
    std::unique_ptr<unsigned char[]> bytes(new unsigned char[size > 0 ? size : 1]);
    char* buffer = reinterpret_cast<char*>(bytes.get());
    std::uint64_t done = 0;
    while (done < size)
    {
        // A read may return less than asked for; the next one continues at done.
        const unsigned long got = file.Read(buffer + done, done, size - done);
        if (got == 0)
            throw FileIoException("Error on reading from file: " + file.GetName()
                + ": the file is shorter than its size");
        done += got;
    }
    // Probes one byte past the expected end, which reveals a file that grew after its size was
    // taken.
    char extra = 0;
    if (file.Read(&extra, size, 1) != 0)
        throw FileIoException(
            "Error on reading from file: " + file.GetName() + ": the file is longer than its size");
    return bytes;
}

} // namespace

LinuxDetachedSigner::LinuxDetachedSigner()
    : Signer(0)
{
}

LinuxDetachedSigner::~LinuxDetachedSigner() = default;

ProcessingResult LinuxDetachedSigner::Process(bool verify, bool flag2, bool flag3,
    std::string& detail)
{
    return Process(verify, flag2, flag3, false, detail);
}

ProcessingResult LinuxDetachedSigner::Process(bool verify, bool, bool, bool checkChain,
    std::string& detail)
{
    if (!verify)
        return ProcessingResult::NotSigned;
    try
    {
        return Check(checkChain, detail);
    }
    catch (const Pkcs7NotSignedException& e)
    {
        // Handled apart from other exceptions so that this one gives InvalidSignature, while the
        // rest become InternalError.
        detail = e.what();
        return ProcessingResult::InvalidSignature;
    }
    catch (const std::exception& e)
    {
        detail = e.what();
        return ProcessingResult::InternalError;
    }
}

ProcessingResult LinuxDetachedSigner::Check(bool checkChain, std::string& detail)
{
    const std::string signatureName = m_signatureFileName;
    FileHelper signatureFile(signatureName);
    const std::uint64_t size = FileHelper::GetSize(signatureName);
    if (size > MaxSignatureFileSize)
        throw NotSupportedFileFormatException("Signature file is too large");
    const std::unique_ptr<unsigned char[]> bytes = ReadWhole(signatureFile, size);
    if (!SmimeSigner::IsAsn1Formatted(&signatureFile))
        throw NotSupportedFileFormatException("Signature file is not a valid DER-encrypted file");

    // A view that does not own its data: bytes frees the array, so this block must not go into a
    // BinaryHandle. Because bytes is declared earlier, it outlives both the view and the
    // signature.
    soapWrap::Binary signatureView;
    signatureView.data = bytes.get();
    signatureView.size = size;
    JarSignature signature(&signatureView);

    const BinaryHandle contentInfo(BuildContentInfo(false));
    soapWrap::Binary contentTypeValue;
    // Skips the tag and the length byte of the DER object identifier, leaving the 9 value bytes of
    // 11. This pointer also borrows, here from contentInfo.
    contentTypeValue.data = contentInfo->data + 2;
    contentTypeValue.size = contentInfo->size - 2;
    signature.SetAdditionalInfo(0, contentInfo.get());
    signature.SetAdditionalInfo(1, &contentTypeValue);

    // The algorithm is named by the signature, so parsing has to come before any hashing.
    Digest digest(signature.GetHashAlgorithm());
    if (!m_inputFile)
        throw NotInitializedException("The data file is not set");
    CalculateDigest(m_inputFile, digest);
    // Lent: a single digest is not released by the signature.
    signature.SetDigest(0, &digest);
    return signature.Verify(checkChain, detail);
}

soapWrap::Binary* LinuxDetachedSigner::BuildContentInfo(bool)
{
    std::unique_ptr<unsigned char[]> bytes(
        new unsigned char[sizeof asn::ASN_OBJECT_IDENTIFIER_BYTES]);
    std::memcpy(bytes.get(), asn::ASN_OBJECT_IDENTIFIER_BYTES,
        sizeof asn::ASN_OBJECT_IDENTIFIER_BYTES);
    soapWrap::Binary* block = new soapWrap::Binary;
    // Released only once the block exists: if allocating the block throws, the unique_ptr still
    // frees the array.
    block->data = bytes.release();
    block->size = sizeof asn::ASN_OBJECT_IDENTIFIER_BYTES;
    return block;
}

namespace {

// Streams the file through one buffer; calls feed(bytes, count, last) per block.
template <typename Feed> void ReadBlocks(const FileHelper* file, Feed feed)
{
    if (!file)
        throw NotInitializedException("The data file is not set");
    // The size is taken once, so bytes appended to the file during the loop are not read.
    const std::uint64_t size = FileHelper::GetSize(file->GetName());
    const unsigned long blockSize = FileHelper::GetBufferSize();
    std::unique_ptr<char[]> buffer(new char[blockSize]);
    std::uint64_t done = 0;
    while (done < size)
    {
        // The last request shrinks to what is left: 10000 bytes with a block size of 4096 are
        // asked for as 4096, 4096 and 1808.
        const unsigned long wanted =
            static_cast<unsigned long>(std::min<std::uint64_t>(blockSize, size - done));
        const unsigned long got = file->Read(buffer.get(), done, wanted);
        if (got == 0)
            throw FileIoException("Error on reading from file: " + file->GetName()
                + ": the file is shorter than its size");
        done += got;
        // done is already advanced, so last is true exactly for the block that reaches the size.
        // An empty file never calls feed.
        feed(buffer.get(), got, done >= size);
    }
}

} // namespace

void LinuxDetachedSigner::CalculateDigest(const FileHelper* file, DigestBase& digest) const
{
    ReadBlocks(file,
        [&digest](const char* bytes, unsigned long count, bool) { digest.Update(bytes, count); });
}

void LinuxDetachedSigner::CalculateFileDigest(const FileHelper* file, DigestBase& digest) const
{
    CalculateDigest(file, digest);
}

void LinuxDetachedSigner::CalculateDigestCanonical(const FileHelper* file, DigestBase& digest)
{
    ReadBlocks(file, [this, &digest](const char* bytes, unsigned long count, bool last) {
        std::string text(bytes, count);
        // Only one line feed is dropped, and only at the end of the file: "a\n\n" is hashed as "a"
        // and one CR LF.
        if (last && !text.empty() && text.back() == '\n')
            text.pop_back();
        // Blocks can be hashed separately because each line feed is replaced on its own; a line
        // split between two blocks gives the same digest.
        CalculateSegmentDigest(text, digest);
        m_canonicalText += text;
    });
}

// Hashes the pieces between line feeds and puts CR LF in place of each one: "a\n\nb" feeds "a", CR
// LF, CR LF, "b".
void LinuxDetachedSigner::CalculateSegmentDigest(const std::string& text, DigestBase& digest) const
{
    static const char crlf[] = "\r\n";
    std::string::size_type start = 0;
    for (;;)
    {
        const std::string::size_type lineFeed = text.find('\n', start);
        if (lineFeed == std::string::npos)
            break;
        if (lineFeed > start)
            digest.Update(text.data() + start, lineFeed - start);
        digest.Update(crlf, 2);
        start = lineFeed + 1;
    }
    // Text after the last line feed gets no line end, which lets a line continue in the next
    // block.
    if (start < text.size())
        digest.Update(text.data() + start, text.size() - start);
}
