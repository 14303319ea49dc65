// The three engines of ArchiveHandler.

#include "core/archive/ArchiveHandler.h"

#include "core/CoreException.h"
#include "core/Log.h"
#include "core/archive/ArchiveEntryGuard.h"
#include "core/archive/ArchiveIterator.h"

#include <QDir>
#include <QSaveFile>

#include <archive.h>
#include <archive_entry.h>

#include <limits>
#include <memory>

namespace TarvoInstaller {
namespace Core {
namespace Archive {

namespace {

// Permissions, times, file flags, extended attributes and platform metadata; no owner.
const int extractFlags = ARCHIVE_EXTRACT_PERM | ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_FFLAGS
    | ARCHIVE_EXTRACT_XATTR | ARCHIVE_EXTRACT_MAC_METADATA;

std::string Utf8(const QString& text)
{
    return text.toUtf8().toStdString();
}

// Checks that a disk writer can be made with the extraction's options; the entries are
// written by archive_read_extract, which makes its own.
void CheckDiskWriter()
{
    // The deleter closes and frees the writer on each way out, also by an exception; unique_ptr
    // does not call it for null, so the check below may throw at once.
    std::unique_ptr<archive, void (*)(archive*)> writer(archive_write_disk_new(), [](archive* a) {
        archive_write_close(a);
        archive_write_free(a);
    });
    if (!writer)
        throw CoreException(QStringLiteral("archive_write_disk_new failed"));
    verifyReturn(archive_write_disk_set_options(writer.get(), extractFlags), ARCHIVE_OK,
        "extract::archive_write_disk_set_options", nullptr);
    verifyReturn(archive_write_disk_set_standard_lookup(writer.get()), ARCHIVE_OK,
        "extract::archive_write_disk_set_standard_lookup", nullptr);
}

// The most a QByteArray holds, with room for its header: the memory content must fit.
constexpr std::size_t maxMemoryContent = std::numeric_limits<int>::max() - 64;

// Writes the whole data to path through a temporary file in the same folder, so a short
// write (a full disk, a size limit) or a failed close leaves no partial file and an earlier
// file at path unchanged.
bool WriteWhole(const QString& path, const QByteArray& data)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(data) == data.size() && file.commit())
        return true;
    Log::Instance().Message(Log::Error, false,
        QStringLiteral("extractFromMem: writing '%1' failed: %2").arg(path, file.errorString()));
    file.cancelWriting();
    return false;
}

} // namespace

// Works on a clone, so the iterator's entry keeps its own name and type while the copy gets the
// target path. Order matters: the link check may throw or rewrite a hard link's target in the
// copy, and the folders must be noted before the library makes them.
bool ArchiveHandler::ExtractEntry(ArchiveIterator& iterator, LinkGuard& links, const QString& name,
    const QString& target, QStringList& extracted)
{
    std::unique_ptr<archive_entry, void (*)(archive_entry*)> copy(archive_entry_clone(
                                                                      iterator.GetEntry()),
        archive_entry_free);
    const QByteArray targetName = target.toUtf8();
    archive_entry_set_pathname(copy.get(), targetName.constData());
    links.Check(name, copy.get());
    Log::Instance().Message(Log::Debug, false,
        QStringLiteral("Extraction of '%1' to '%2'.").arg(name, target));
    NoteFoldersMadeFor(target, iterator.GetFileType() == AE_IFDIR);
    const int result = archive_read_extract(iterator.GetArchivePtr(), copy.get(), extractFlags);
    if (result == ARCHIVE_OK)
    {
        Log::Instance().Message(Log::Info, false,
            QStringLiteral("<ArchiveHandler> Extracted file : '%1'").arg(target));
        extracted.append(target);
        return true;
    }
    // A symbolic link that the library answers with a warning or failure is passed over: it is
    // left out of extracted, gets no progress notice, and the run goes on.
    if ((result == ARCHIVE_WARN || result == ARCHIVE_FAILED) && iterator.GetFileType() == AE_IFLNK)
        return false;
    // Listed before the result is checked, so that if the check throws, a partly written file is
    // in the list the rollback works from.
    extracted.append(target);
    verifyReturn(result, ARCHIVE_OK, "extract::archive_read_extract",
        archive_error_string(iterator.GetArchivePtr()));
    return false;
}

// filter is a copy that shrinks as entries are found, so what is left at the end names the missing
// ones. A failed or cancelled run sets the file list first and then rolls back, since Rollback
// reads that list.
void ArchiveHandler::ExtractWithFilter(QMap<QString, QString> filter, const QString& archivePath,
    const QString& destinationFolder, bool background)
{
    QStringList extracted;
    try
    {
        // Done before the archive is opened, so a failure here leaves no entry written, at most a
        // new destination folder for the rollback to remove.
        CheckDiskWriter();
        // Remembered now because filter empties as names are found, and an empty filter would then
        // look like a request for everything.
        const bool filtered = !filter.isEmpty();
        const QDir root(destinationFolder);
        LinkGuard links(root.absolutePath());
        FileArchiveIterator iterator(archivePath);
        while (iterator.Next())
        {
            if (background && isInterrupted())
                break;
            // With names a and b requested, the loop ends at the entry after the second match and
            // the rest is not read.
            if (filtered && filter.isEmpty())
                break;
            const QString name = iterator.GetPathName();
            QString target;
            if (filtered)
            {
                const auto found = filter.constFind(name);
                if (found == filter.constEnd())
                    continue;
                target = found.value();
                // A second entry of the same name no longer matches and is skipped, so the first
                // one wins; without a filter, both are written.
                filter.remove(name);
            }
            // Empty without a filter, or for a name given without a target: the place then derives
            // from the entry's own name, which is why the name is checked here. A mapped target is
            // used as the caller gave it.
            if (target.isEmpty())
            {
                if (IsUnsafeEntryName(name))
                    throw CoreException(QStringLiteral("extractWithFilter: entry '%1' refused: "
                                                       "absolute path or '..' component")
                                            .arg(name));
                // With root /opt/app, a file lib/x has /opt/app/lib tested for being a link; a
                // folder entry lib/x has /opt/app/lib/x tested too.
                GuardAgainstLinkedParents(root.absolutePath(), name, iterator.GetFileType());
                target = root.absoluteFilePath(name);
            }
            if (!ExtractEntry(iterator, links, name, target, extracted))
                continue;
            const unsigned size = static_cast<unsigned>(iterator.GetSize() & 0xFFFFFFFF);
            if (background && size != 0)
                ProgressNotify(target, size);
        }
        SetFilesList(extracted);
        // An interrupt after the last entry still counts: the finished extraction is undone too.
        if (background && isInterrupted())
        {
            status = Cancel;
            Rollback();
        }
        else if (!filter.isEmpty())
        {
            Log::LogError(
                QStringLiteral("extractWithFilter: failed to extract files, requested by filter."));
            status = Error;
            Rollback();
        }
    }
    catch (const CoreException& exception)
    {
        status = Error;
        errorMessage = exception.GetReason();
        Log::Instance().Message(Log::Error, false,
            QStringLiteral("extractWithFilter: exception caught: {}. Please check that "
                           "destination directory has appropriate permissions and "
                           "quota limit is not reached for the user."),
            Utf8(errorMessage));
        SetFilesList(extracted);
        Rollback();
    }
    Log::Instance().Message(Log::Debug, false,
        QStringLiteral("extractWithFilter: finished for '%1'.").arg(archivePath));
    if (background)
        emit Completed(status, errorMessage);
}

void ArchiveHandler::ExtractFromMem(const QByteArray& data, const QString& filePath,
    bool background)
{
    try
    {
        // Gathered in a local, so a cancelled run or a failing decode leaves the memory content
        // empty, as Clear set it. Data of several entries is joined in archive order.
        std::string content;
        bool stopped = false;
        MemoryArchiveIterator iterator(data);
        while (iterator.Next())
        {
            if (background && isInterrupted())
            {
                stopped = true;
                break;
            }
            // The second argument is the room left: after 100 bytes it is 100 less than the
            // maximum, and it cannot wrap as long as decodeEntry keeps to it.
            content += decodeEntry(iterator.GetArchivePtr(), maxMemoryContent - content.size());
        }
        if (stopped || (background && isInterrupted()))
        {
            status = Cancel;
        }
        else
        {
            // Stored first because the file is written from it; if that write fails, the content
            // stays available although status is Error.
            setMemoryContent(content);
            if (!filePath.isEmpty() && !WriteWhole(filePath, GetMemoryContent()))
            {
                status = Error;
                errorMessage =
                    QStringLiteral("extractFromMem: cannot write uncompressed data to file");
            }
            else if (!filePath.isEmpty())
            {
                SetFilesList(QStringList{ filePath });
            }
        }
    }
    catch (const CoreException& exception)
    {
        status = Error;
        errorMessage = exception.GetReason();
        Log::Instance().Message(Log::Error, false,
            QStringLiteral("extractFromMem: exception caught: {} "), Utf8(errorMessage));
        Rollback();
    }
    Log::Instance().Message(Log::Debug, false, QStringLiteral("extractFromMem: finished"));
    if (background)
        emit Completed(status, errorMessage);
}

// Puts entry names as the iterator gives them, not disk paths, into the file list; a cancelled or
// failed run leaves the list empty, without partial names.
void ArchiveHandler::List(const QString& archivePath, bool background)
{
    try
    {
        QStringList names;
        bool stopped = false;
        FileArchiveIterator iterator(archivePath);
        while (iterator.Next())
        {
            if (background && isInterrupted())
            {
                stopped = true;
                break;
            }
            names.append(iterator.GetPathName());
        }
        if (stopped || (background && isInterrupted()))
            status = Cancel;
        else
            SetFilesList(names);
    }
    catch (const CoreException& exception)
    {
        status = Error;
        errorMessage = exception.GetReason();
        Log::Instance().Message(Log::Error, false, QStringLiteral("list: exception caught: {} "),
            Utf8(errorMessage));
    }
    Log::Instance().Message(Log::Debug, false,
        QStringLiteral("List: finished for '%1'.").arg(archivePath));
    if (background)
        emit Completed(status, errorMessage);
}

} // namespace Archive
} // namespace Core
} // namespace TarvoInstaller
