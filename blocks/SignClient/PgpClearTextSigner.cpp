#include "blocks/SignClient/PgpClearTextSigner.h"

#include "blocks/SignClient/Digest.h"
#include "blocks/SignClient/Exceptions.h"
#include "blocks/SignClient/FileHelper.h"
#include "blocks/SignClient/PgpMessage.h"
#include "blocks/SignClient/PgpSignature.h"
#include "blocks/SignClient/PgpTexts.h"

#include <algorithm>
#include <cctype>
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
    std::size_t begin = 0; // the BEGIN line
    std::size_t headerEnd = 0; // the line feed that ends the armour header line
    std::size_t textStart = 0;
    std::size_t textEnd = 0; // past the signed text, at the line feed before the block
    std::size_t blockStart = 0;
    std::size_t blockEnd = 0; // past the END line; the file's end when there is none
};

bool LocateParts(const std::string& content, ClearSignedParts& parts)
{
    parts.begin = content.find(pgptext::SignedMessageBegin);
    if (parts.begin == std::string::npos)
        return false;
    // The header line ends at the first line feed from its second character on.
    parts.headerEnd =
        content.find('\n', parts.begin + std::strlen(pgptext::SignedMessageBegin) + 1);
    if (parts.headerEnd == std::string::npos)
        return false;
    const std::size_t emptyLineEnd = content.find('\n', parts.headerEnd + 1);
    if (emptyLineEnd == std::string::npos)
        return false;
    parts.textStart = emptyLineEnd + 1;
    // The block begins a line; the line feed before it ends the text (an empty text
    // shares it with the empty line).
    const std::size_t lineFeed =
        content.find(std::string(1, '\n') + pgptext::SignatureBegin, emptyLineEnd);
    if (lineFeed == std::string::npos)
        return false;
    parts.blockStart = lineFeed + 1;
    parts.textEnd = std::max(lineFeed, parts.textStart);
    const std::size_t end = content.find(pgptext::SignatureEnd, parts.blockStart);
    parts.blockEnd =
        end == std::string::npos ? content.size() : end + std::strlen(pgptext::SignatureEnd);
    return true;
}

bool IsWhiteSpace(const std::string& content, std::size_t from, std::size_t to)
{
    for (std::size_t i = from; i < to; ++i)
    {
        if (!std::isspace(static_cast<unsigned char>(content[i])))
            return false;
    }
    return true;
}

// Null when the file is one signed part; otherwise why it is not.
const char* StrayText(const std::string& content, const ClearSignedParts& parts)
{
    if (!IsWhiteSpace(content, 0, parts.begin)
        || (parts.begin > 0 && content[parts.begin - 1] != '\n'))
        return pgptext::TextBeforeSignedPart;
    // Any other line there would be shown but not signed.
    if (content.compare(parts.begin + std::strlen(pgptext::SignedMessageBegin),
            std::strlen(pgptext::HashHeader), pgptext::HashHeader)
        != 0)
        return pgptext::HeaderLineNotHash;
    if (parts.textStart != parts.headerEnd + 2)
        return pgptext::HeaderLineNotEnded;
    if (!IsWhiteSpace(content, parts.blockEnd, content.size()))
        return pgptext::TextAfterSignature;
    return nullptr;
}

// Takes "- " from the front of every line that carries it.
std::string DashUnescaped(const std::string& text)
{
    const std::size_t escapeLength = std::strlen(pgptext::DashEscape);
    std::string plain;
    plain.reserve(text.size());
    std::size_t lineStart = 0;
    while (lineStart <= text.size())
    {
        std::size_t lineEnd = text.find('\n', lineStart);
        lineEnd = lineEnd == std::string::npos ? text.size() : lineEnd + 1;
        std::size_t from = lineStart;
        if (text.compare(lineStart, escapeLength, pgptext::DashEscape) == 0)
            from += escapeLength;
        plain.append(text, from, lineEnd - from);
        if (lineEnd == text.size())
            break;
        lineStart = lineEnd;
    }
    return plain;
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
        if (const char* stray = StrayText(content, parts))
        {
            message = stray;
            return ProcessingResult::InvalidSignature;
        }
        const std::string block =
            content.substr(parts.blockStart, parts.blockEnd - parts.blockStart);
        PgpMessage pgpMessage(block.data(), block.size());
        PgpSignature signature(RequireSignature(pgpMessage));
        Digest digest(signature.GetHashAlgorithm());
        // The line feed before the block is no part of the text: it goes in last and is
        // not hashed.
        const std::string text =
            DashUnescaped(content.substr(parts.textStart, parts.textEnd - parts.textStart)) + '\n';
        CalculateDigestCanonical(text.data(), text.size(), digest);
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
    CalculateSegmentDigest(content, digest, signature.GetSignatureType());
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
