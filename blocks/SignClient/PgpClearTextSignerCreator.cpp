/*
 * Decides whether a file can be clear-signed as text and makes the signer for it. IsMe moves from
 * the cheap tests (null, folder, leading mark) to reading the content block by block. GetSigner
 * keeps no link to that answer: it builds a signer from the setting alone.
 */
#include "blocks/SignClient/PgpClearTextSignerCreator.h"

#include "blocks/SignClient/Exceptions.h"
#include "blocks/SignClient/FileHelper.h"
#include "blocks/SignClient/PgpClearTextSigner.h"
#include "blocks/SignClient/PgpTexts.h"
#include "blocks/SignClient/StringConvertor.h"

#include <memory>

PgpClearTextSignerCreator::~PgpClearTextSignerCreator() = default;

bool PgpClearTextSignerCreator::IsMe(FileHelper* file)
{
    if (file == nullptr)
        throw ArgumentException(
            "Function PgpClearTextSignerCreator::IsMe does not allow NULL value as an argument");
    if (file->IsFolder())
        return false;
    const std::uint64_t size = FileHelper::GetSize(file->GetName());
    // A file of one or two bytes skips the mark test and is judged by its content alone.
    if (size > 2)
    {
        // EF BB (UTF-8 byte-order mark), FF FE and FE FF, read little-endian.
        const std::uint16_t mark = file->GetUInt16(0);
        // A match on the first two bytes accepts the file at once, without reading the rest.
        if (mark == 0xBBEF || mark == 0xFEFF || mark == 0xFFFE)
            return true;
    }
    if (size == 0)
        throw FileIoException(pgptext::CannotRead + file->GetName());
    const unsigned long blockSize = FileHelper::GetBufferSize();
    const std::unique_ptr<char[]> buffer(new char[blockSize]);
    std::uint64_t offset = 0;
    while (offset < size)
    {
        const unsigned long got = file->Read(buffer.get(), offset, blockSize);
        if (got == 0)
            throw FileIoException(pgptext::CannotRead + file->GetName());
        if (!StringConvertor::IsUtf8(buffer.get(), got)
            && !StringConvertor::IsAnsi(buffer.get(), got))
            return false;
        // Advances by what was really read, so a short read continues where it stopped.
        offset += got;
    }
    return true;
}

const char* PgpClearTextSignerCreator::GetFileExtensions()
{
    return nullptr;
}

Signer* PgpClearTextSignerCreator::GetSigner(unsigned int creatorSetting)
{
    return new PgpClearTextSigner(creatorSetting);
}
