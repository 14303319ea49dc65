#pragma once

// Walks the entry headers of one libarchive reader. The iterators are local objects of
// the function that uses them; the destructor is virtual only to keep the
// non-virtual-destructor warning quiet for the derived classes.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

struct archive;
struct archive_entry;

namespace TarvoInstaller {
namespace Core {
namespace Archive {

class ArchiveIterator
{
public:
    virtual ~ArchiveIterator() = default;
    ArchiveIterator(const ArchiveIterator&) = delete;
    ArchiveIterator& operator=(const ArchiveIterator&) = delete;

    // Reads the next header: false at the end of the archive, true for a header read
    // with ARCHIVE_OK, WARN, RETRY or FAILED. ARCHIVE_FATAL throws Core::CoreException.
    virtual bool Next();
    virtual QString GetPathName() const;
    virtual unsigned GetFileType() const;
    virtual archive_entry* GetEntry();
    virtual archive* GetArchivePtr();
    virtual qint64 GetSize() const;
    virtual QString GetSymlink() const;

protected:
    // Makes the reader with every compression filter; throws on failure.
    ArchiveIterator();

    int blockSize = 1024;
    archive_entry* currentEntry = nullptr;
    std::unique_ptr<archive, std::function<void(archive*)>> archivePtr;
    int lastResult = 0;
};

// Any archive format with any compression filter, read from a file.
class FileArchiveIterator : public ArchiveIterator
{
public:
    explicit FileArchiveIterator(const QString& path);
};

// One compressed stream in memory, yielded as one raw entry. The reader reads the array
// in place: it must outlive the iterator unchanged.
class MemoryArchiveIterator : public ArchiveIterator
{
public:
    explicit MemoryArchiveIterator(const QByteArray& data);
};

// The whole data of the reader's current entry; a failed read, or data of more than limit
// bytes, throws.
std::string decodeEntry(archive* reader, std::size_t limit = std::string::npos);

// Returns when result equals expected; otherwise throws Core::CoreException with the
// reason "<step> failed with: <result>; <detail>" (null texts read as empty).
void verifyReturn(int result, int expected, const char* step, const char* detail);

} // namespace Archive
} // namespace Core
} // namespace TarvoInstaller
