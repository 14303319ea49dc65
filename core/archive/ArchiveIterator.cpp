/*
 * Opens a libarchive reader over a file or a byte array and steps through its entries, turning bad
 * result codes into CoreException. The base constructor enables the compression filters, the
 * derived one adds the formats and opens the source, and Next then loads one header at a time for
 * the getters to read. decodeEntry works on the bare reader and drains the data of the entry Next
 * stopped at, so it has to run before the following Next.
 */
#include "core/archive/ArchiveIterator.h"

#include "core/CoreException.h"

#include <archive.h>
#include <archive_entry.h>

namespace TarvoInstaller {
namespace Core {
namespace Archive {

namespace {

const char* const nextHeaderStep = "extract::archive_read_next_header";

// Runs only for a reader that exists: unique_ptr skips its deleter on null, so a failed
// archive_read_new needs no cleanup.
void ReleaseReader(archive* reader)
{
    archive_read_close(reader);
    archive_read_free(reader);
}

} // namespace

void verifyReturn(int result, int expected, const char* step, const char* detail)
{
    if (result == expected)
        return;
    throw CoreException(QStringLiteral("%1 failed with: %2; %3")
                            .arg(QString::fromUtf8(step ? step : ""))
                            .arg(QString::number(result))
                            .arg(QString::fromUtf8(detail ? detail : "")));
}

// A throwing constructor releases the reader through the member's deleter; the
// exception's text is copied out of the reader before that happens.
ArchiveIterator::ArchiveIterator()
    : archivePtr(archive_read_new(), ReleaseReader)
{
    if (!archivePtr)
        throw CoreException(QStringLiteral("archive_read_new failed"));
    lastResult = archive_read_support_filter_all(archivePtr.get());
    if (lastResult != ARCHIVE_OK)
        verifyReturn(lastResult, ARCHIVE_OK, "extract::archive_read_support_filter_all", nullptr);
}

bool ArchiveIterator::Next()
{
    lastResult = archive_read_next_header(archivePtr.get(), &currentEntry);
    if (lastResult == ARCHIVE_EOF)
        return false;
    if (lastResult == ARCHIVE_FATAL)
    {
        // With the entry cleared before the throw, a caller that catches the exception gets empty
        // values from the getters.
        currentEntry = nullptr;
        verifyReturn(lastResult, ARCHIVE_OK, nextHeaderStep,
            archive_error_string(archivePtr.get()));
    }
    return true;
}

QString ArchiveIterator::GetPathName() const
{
    const char* name = currentEntry ? archive_entry_pathname(currentEntry) : nullptr;
    return name ? QString::fromUtf8(name) : QString();
}

unsigned ArchiveIterator::GetFileType() const
{
    return currentEntry ? archive_entry_filetype(currentEntry) : 0;
}

archive_entry* ArchiveIterator::GetEntry()
{
    // The reader owns this entry and refills it for the next header, so callers must neither free
    // it nor keep it across Next.
    return currentEntry;
}

archive* ArchiveIterator::GetArchivePtr()
{
    return archivePtr.get();
}

qint64 ArchiveIterator::GetSize() const
{
    // 0 also comes back for an entry whose header carries no size, so it does not prove that the
    // entry is empty.
    return currentEntry ? archive_entry_size(currentEntry) : 0;
}

QString ArchiveIterator::GetSymlink() const
{
    const char* target = currentEntry ? archive_entry_symlink(currentEntry) : nullptr;
    return target ? QString::fromUtf8(target) : QString();
}

FileArchiveIterator::FileArchiveIterator(const QString& path)
{
    lastResult = archive_read_support_format_all(archivePtr.get());
    if (lastResult != ARCHIVE_OK)
        verifyReturn(lastResult, ARCHIVE_OK, "extract::archive_read_support_format_all", nullptr);
    // Named so that the bytes behind constData stay alive through the open call.
    const QByteArray name = path.toUtf8();
    lastResult = archive_read_open_filename(archivePtr.get(), name.constData(),
        static_cast<size_t>(blockSize));
    const char* error = archive_error_string(archivePtr.get());
    if (lastResult != ARCHIVE_OK)
        verifyReturn(lastResult, ARCHIVE_OK, "extract::archive_read_open_filename", error);
}

MemoryArchiveIterator::MemoryArchiveIterator(const QByteArray& data)
{
    lastResult = archive_read_support_format_raw(archivePtr.get());
    if (lastResult != ARCHIVE_OK)
        verifyReturn(lastResult, ARCHIVE_OK, "extract::archive_read_support_format_raw", nullptr);
    lastResult = archive_read_open_memory(archivePtr.get(), data.constData(),
        static_cast<size_t>(data.size()));
    if (lastResult != ARCHIVE_OK)
        verifyReturn(lastResult, ARCHIVE_OK, "extract::archive_read_open_memorye",
            archive_error_string(archivePtr.get()));
}

std::string decodeEntry(archive* reader, std::size_t limit)
{
    std::string content;
    for (;;)
    {
        const void* block = nullptr;
        size_t size = 0;
        la_int64_t offset = 0;
        const int result = archive_read_data_block(reader, &block, &size, &offset);
        // This marks the end of the current entry's data, not of the archive; an entry without
        // data gives an empty string.
        if (result == ARCHIVE_EOF)
            return content;
        if (result != ARCHIVE_OK)
            verifyReturn(result, ARCHIVE_OK, "extract_to_memory::archive_read_data",
                archive_error_string(reader));
        // content never exceeds limit, so the subtraction cannot wrap, whereas adding the two
        // sizes could overflow. With limit 10 and 8 bytes held, a block of 2 is taken and a block
        // of 3 throws before it is appended.
        if (size > limit - content.size())
            throw CoreException(
                QStringLiteral("extract_to_memory::archive_read_data: uncompressed data larger "
                               "than %1 bytes")
                    .arg(limit));
        content.append(static_cast<const char*>(block), size);
    }
}

} // namespace Archive
} // namespace Core
} // namespace TarvoInstaller
