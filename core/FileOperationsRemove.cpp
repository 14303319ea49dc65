/*
 * Removes files, links and empty folders. RemoveFile tries a plain removal, then one with changed
 * rights, and throws only if the entry is still there. RemoveFSEntries uses it for files and links
 * and turns its exceptions into log lines, leaving folders until the files are gone. The two
 * RemoveEmptyDirectories functions walk a tree downwards or a chain of parents upwards, and rely
 * on rmdir to refuse a folder that still holds something.
 */
#include "core/FileOperations.h"

#include "core/CoreException.h"
#include "core/FileOperations_p.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>

namespace TarvoInstaller {
namespace Core {
namespace IO {

using Detail::Write;

namespace {

// Sets the rights of the entry at path itself; fails for a symbolic link, so a link's
// target is never changed (also when the entry is swapped for a link meanwhile).
bool SetModeNoFollow(const QByteArray& path, mode_t mode)
{
    return ::fchmodat(AT_FDCWD, path.constData(), mode, AT_SYMLINK_NOFOLLOW) == 0;
}

// The second attempt of RemoveFile: with the owner's write right added; the old rights
// come back when the file stays.
bool RemoveWithWriteRight(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info
    { };
    // A missing entry also ends here, and RemoveFile then finds out that there was nothing to
    // remove.
    if (::lstat(name.constData(), &info) != 0 || S_ISLNK(info.st_mode))
        return false;
    // Keeps the permission bits and drops the file type. A file with 0444 is set to 0644 for the
    // second attempt and goes back to 0444 if it stays.
    const mode_t mode = info.st_mode & 07777;
    if (!SetModeNoFollow(name, mode | S_IWUSR))
        return false;
    if (QFile::remove(path))
        return true;
    SetModeNoFollow(name, mode);
    return false;
}

} // namespace

void RemoveFile(const QString& path)
{
    Write(Log::Info, QStringLiteral("<RemoveFile>: removing file '%1'").arg(path));
    if (QFile::remove(path) || RemoveWithWriteRight(path))
    {
        Write(Log::Info, QStringLiteral("<RemoveFile>: file '%1' is removed.").arg(path));
        return;
    }
    const QFileInfo info(path);
    // exists() is false for a link whose target is gone, so the link test is needed to report that
    // such a link stayed.
    if (info.exists() || info.isSymLink())
        throw IOException(QStringLiteral("<RemoveFile>: file '%1' cannot be deleted.").arg(path));
    Write(Log::Warning, QStringLiteral("<RemoveFile>: %1 does not exist.").arg(path));
}

void RemoveFSEntries(const QStringList& entries)
{
    QStringList folders;
    for (const QString& entry : entries)
    {
        const QFileInfo info(entry);
        if (!info.isSymLink() && !info.exists())
        {
            Write(Log::Warning, QStringLiteral("%1 does not exist. Nothing to remove.").arg(entry));
            continue;
        }
        if (info.isDir() && !info.isSymLink())
        {
            // Folders wait until all listed files are gone, because only then is it known which
            // are empty. Absolute paths make the lengths comparable when relative and absolute
            // entries are mixed.
            folders.append(info.absoluteFilePath());
            continue;
        }
        try
        {
            RemoveFile(info.absoluteFilePath());
        }
        catch (const CoreException& e)
        {
            // One failure does not stop the others; the folder around a file that stayed is then
            // kept as not empty.
            Log::LogError(QStringLiteral("Unable to remove '%1', reason: '%2'.")
                              .arg(info.absoluteFilePath(), e.GetReason()));
        }
    }

    // Longest path first: a folder comes after every folder inside it.
    std::stable_sort(folders.begin(), folders.end(),
        [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& folder : folders)
    {
        Write(Log::Debug, QStringLiteral("Removing %1").arg(folder));
        if (!QDir(folder).isEmpty())
        {
            Write(Log::Debug, QStringLiteral("Dir %1 is not empty.").arg(folder));
            continue;
        }
        if (!QDir().rmdir(folder))
            Write(Log::Error, QStringLiteral("Unable to remove %1").arg(folder));
    }
}

void RemoveEmptyDirectoriesDown(const QString& path)
{
    if (!QFileInfo(path).isDir())
        return;
    const QDir folder(path);
    const QFileInfoList subfolders =
        folder.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::NoSort);
    for (const QFileInfo& subfolder : subfolders)
        RemoveEmptyDirectoriesDown(subfolder.absoluteFilePath());
    // Asked after the subfolders were handled, so a folder that held only empty folders is empty
    // by now. A link to a folder is not entered but still counts as content and keeps its folder.
    if (folder.isEmpty() && !QDir().rmdir(path))
        Write(Log::Warning, QStringLiteral("Failed to remove directory: {}"), path.toStdString());
}

void RemoveEmptyDirectoriesUp(const QString& path)
{
    QString current = path;
    for (;;)
    {
        // If the starting folder is missing, its parents are left alone too.
        if (!QFileInfo(current).isDir())
            return;
        QDir folder(current);
        if (!folder.isEmpty())
            return;
        if (!QDir().rmdir(current))
            Write(Log::Warning, QStringLiteral("Failed to remove directory: {}"),
                current.toStdString());
        // Works on the path, so the parent is found though the folder is gone. From /a/b/c, with
        // another file in /a, c and b are removed and the loop ends at /a.
        if (!folder.cdUp())
            return;
        current = folder.absolutePath();
    }
}

} // namespace IO
} // namespace Core
} // namespace TarvoInstaller
