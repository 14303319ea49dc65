#include "blocks/SignClient/PgpClearTextSigner.h"

#include "blocks/SignClient/Digest.h"
#include "blocks/SignClient/Exceptions.h"
#include "blocks/SignClient/FileHelper.h"
#include "blocks/SignClient/PgpMessage.h"
#include "blocks/SignClient/PgpSignature.h"
#include "blocks/SignClient/PgpTexts.h"

#include <cstring>
#include <memory>

namespace {

// The whole file; a file that yields fewer bytes than its size fails.
std::string ReadWhole(const FileHelper& file)
{
    const std::uint64_t size = FileHelper::GetSize(file.GetName());
    std::string content(static_cast<std::size_t>(size), '\0');
    std::uint64_t done = 0;
    while (done < size)
    {
        const unsigned long got =
            file.Read(&content[static_cast<std::size_t>(done)], done, size - done);
        if (got == 0)
            throw FileIoException(pgptext::CannotRead + file.GetName());
        done += got;
    }
    return content;
}

std::string ReadWhole(const std::string& path)
{
    const FileHelper file(path);
    return ReadWhole(file);
}

PgpSignatureData* RequireSignature(const PgpMessage& message)
{
    PgpSignatureData* data = message.GetSignatureData();
    if (data == nullptr)
        throw DataFormatException(pgptext::NoSignature);
    return data;
}

// Where the parts of a clear-signed file lie; false when one is missing.
struct ClearSignedParts
{
    std::size_t textStart = 0;
    std::size_t textEnd = 0; // the line feed before the signature block
    std::size_t blockStart = 0;
};

bool LocateParts(const std::string& content, ClearSignedParts& parts)
{
    const std::size_t begin = content.find(pgptext::SignedMessageBegin);
    if (begin == std::string::npos)
        return false;
    // The header line ends at the first line feed from its second character on.
    const std::size_t headerEnd =
        content.find('\n', begin + std::strlen(pgptext::SignedMessageBegin) + 1);
    if (headerEnd == std::string::npos)
        return false;
    const std::size_t emptyLineEnd = content.find('\n', headerEnd + 1);
    if (emptyLineEnd == std::string::npos)
        return false;
    parts.textStart = emptyLineEnd + 1;
    parts.blockStart = content.find(pgptext::SignatureBegin, parts.textStart);
    if (parts.blockStart == std::string::npos)
        return false;
    // An empty text has no line feed of its own before the block.
    parts.textEnd = parts.blockStart > parts.textStart ? parts.blockStart - 1 : parts.textStart;
    return true;
}

} // namespace

PgpClearTextSigner::PgpClearTextSigner(unsigned int creatorSetting)
    : Signer(creatorSetting)
{
}

PgpClearTextSigner::~PgpClearTextSigner() = default;

ProcessingResult PgpClearTextSigner::Process(bool verify, bool, bool, std::string& message)
{
    if (!verify)
        return ProcessingResult::NotSigned;
    try
    {
        if (m_inputFile == nullptr)
            throw NotInitializedException("PgpClearTextSigner has no input file");
        const std::string content = ReadWhole(*m_inputFile);
        ClearSignedParts parts;
        if (!LocateParts(content, parts))
            return ProcessingResult::NotSigned;
        // The block runs to the end of the file less its last character.
        const std::string block =
            content.substr(parts.blockStart, content.size() - 1 - parts.blockStart);
        PgpMessage pgpMessage(block.data(), block.size());
        PgpSignature signature(RequireSignature(pgpMessage));
        Digest digest(signature.GetHashAlgorithm());
        CalculateDigestCanonical(content.data() + parts.textStart,
            parts.textEnd - parts.textStart + 1, digest);
        signature.SetDigest(0, &digest);
        return signature.Verify(message);
    }
    catch (const std::exception& e)
    {
        message = e.what();
        return ProcessingResult::InternalError;
    }
}

soapWrap::Binary* PgpClearTextSigner::BuildContentInfo(bool)
{
    throw NotImplementedException(pgptext::BuildContentInfoNotImplemented);
}

ProcessingResult PgpClearTextSigner::VerifyDetachedSignature(const std::string& file,
    const std::string& signatureFile)
{
    std::unique_ptr<PgpMessage> message;
    {
        const std::string signatureBytes = ReadWhole(signatureFile);
        message.reset(new PgpMessage(signatureBytes.data(), signatureBytes.size()));
    }
    PgpSignatureData* data = RequireSignature(*message);
    const std::string content = ReadWhole(file);
    PgpSignature signature(data);
    Digest digest(signature.GetHashAlgorithm());
    CalculateSegmentDigest(content, digest, data->type);
    signature.SetDigest(0, &digest);
    std::string text;
    return signature.Verify(text);
}

void PgpClearTextSigner::CalculateDigestCanonical(const char* text, unsigned long length,
    DigestBase& digest) const
{
    if (length == 0)
        return;
    HashCanonicalText(text, length - 1, digest);
    m_text.append(text, length - 1);
}

void PgpClearTextSigner::CalculateSegmentDigest(const std::string& text, DigestBase& digest,
    PgpSignatureType type)
{
    if (type == PGP_CANONICAL_TEXT_DOCUMENT)
        HashCanonicalText(text.data(), text.size(), digest);
    else
        digest.Update(text.data(), text.size());
}

void PgpClearTextSigner::HashCanonicalText(const char* text, unsigned long length,
    DigestBase& digest)
{
    unsigned long start = 0;
    for (unsigned long i = 0; i < length; ++i)
    {
        if (text[i] != '\n')
            continue;
        digest.Update(text + start, i - start);
        digest.Update("\r\n", 2);
        start = i + 1;
    }
    if (start < length)
        digest.Update(text + start, length - start);
}
