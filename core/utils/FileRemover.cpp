/*
 * Deletes files and folder trees, in the calling thread or on a worker thread, and tells the
 * outcome through one signal. Execute picks the route: listed entries pass a containment check
 * before deletion, while an empty list removes the folder recursively or the single file at that
 * path. Files are deleted by RemoveFile, which records the ones it fails on. ExecuteAsync runs
 * Execute of a second remover, with copied settings, in a new thread; the two objects share that
 * remover's cancel flag, which the work polls between entries.
 */
#include "core/utils/FileRemover.h"

#include "core/FileSystem.h"
#include "core/Log.h"
#include "core/utils/MetaTypes.h"

#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QThread>

#include <fcntl.h>
#include <sys/stat.h>

namespace TarvoInstaller {
namespace Core {
namespace Utils {

namespace {

void LogLine(Log::MessageType type, const QString& text)
{
    Log::Instance().Message(type, false, text);
}

// Something is there, a broken symbolic link included.
bool EntryExists(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// Adds the owner's read and write rights to the entry itself. A link is never changed: its
// rights would be those of its target. The change refuses a link by itself as well, so an
// entry swapped for a link after the check keeps its target untouched.
bool AddOwnerRightsNoFollow(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status;
    if (::lstat(name.constData(), &status) != 0 || S_ISLNK(status.st_mode))
        return false;
    // The mask drops the file type and keeps the rights and special bits: 0100444 becomes 0444,
    // and with owner read and write 0644.
    const mode_t mode = (status.st_mode & 07777) | S_IRUSR | S_IWUSR;
    return ::fchmodat(AT_FDCWD, name.constData(), mode, AT_SYMLINK_NOFOLLOW) == 0;
}

// Compares text only, so both paths must already be absolute and clean. The closing slash keeps
// "/opt/app2" from counting as below "/opt/app", and a folder is not below itself.
bool IsBelow(const QString& path, const QString& folder)
{
    if (folder.isEmpty())
        return false;
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    return path.startsWith(prefix) && path.size() > prefix.size();
}

} // namespace

FileRemover::FileRemover(const QString& folder, const QStringList& entries,
    const bool& continueOnError)
    : continueOnError(continueOnError)
    , entries(entries)
    , cancelled(std::make_shared<std::atomic<bool>>(false))
    , folder(folder)
{
}

FileRemover::~FileRemover() = default;

QStringList FileRemover::GetBlockedFiles() const
{
    return blocked;
}

bool FileRemover::IsCancelled() const
{
    return cancelled->load();
}

void FileRemover::Cancel()
{
    std::shared_ptr<std::atomic<bool>> started;
    {
        // The lock covers only the copying of the pointer; the copy keeps the flag alive even if
        // the worker finishes and is deleted meanwhile.
        QMutexLocker locker(&startedLock);
        started = startedCancelled;
    }
    if (started && !cancelled->load())
        started->exchange(true);
    else
        cancelled->exchange(true);
}

void FileRemover::Execute()
{
    {
        QMutexLocker locker(&startedLock);
        startedCancelled.reset();
    }
    blocked.clear();
    // Clears a Cancel left over from an earlier run, which would otherwise stop this one at its
    // first entry.
    if (resetCancelOnExecute)
        cancelled->store(false);

    bool result = false;
    if (entries.isEmpty())
    {
        const QFileInfo info(folder);
        // isDir follows links, so a link to a folder needs the second test to be deleted as a
        // link.
        if (info.isDir() && !info.isSymLink())
        {
            QDir dir(folder);
            result = RemoveDir(dir);
        }
        else
        {
            result = RemoveFile(folder);
        }
    }
    else
    {
        result = RemoveFiles();
    }

    // Cancel outranks the result: a cancel that arrives while the last file goes is still reported
    // as Cancel. The signal comes last because the worker's cleanup hangs on it.
    emit Completed(
        IsCancelled() ? ReturnCode::Cancel : (result ? ReturnCode::Success : ReturnCode::Error));
}

void FileRemover::ExecuteAsync()
{
    RegisterReturnCodeMetaType();
    // Created without a parent, since Qt refuses to move an object with a parent to another
    // thread.
    auto* remover = new FileRemover(folder, entries, continueOnError);
    remover->resetCancelOnExecute = false;
    {
        QMutexLocker locker(&startedLock);
        startedCancelled = remover->cancelled;
    }
    auto* thread = new QThread();
    remover->moveToThread(thread);

    connect(thread, &QThread::started, remover, &FileRemover::Execute);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    connect(remover, &FileRemover::Completed, thread, &QThread::quit);
    // Once that remover is done the reference goes, unless a newer run replaced it.
    const std::weak_ptr<std::atomic<bool>> startedFlag = remover->cancelled;
    connect(remover, &FileRemover::Completed, this, [this, startedFlag]() {
        QMutexLocker locker(&startedLock);
        // A newer run has its own flag, so the comparison fails and that reference stays. The weak
        // pointer keeps this connection from holding the flag alive.
        if (startedCancelled == startedFlag.lock())
            startedCancelled.reset();
    });
    connect(remover, &FileRemover::Completed, this, &FileRemover::Completed);
    connect(remover, &FileRemover::Completed, remover, &QObject::deleteLater);
    thread->start(QThread::InheritPriority);
}

// Tries the plain deletion first and touches the rights only if the entry is still there. An entry
// that is already gone counts as success, so removing twice does not fail.
bool FileRemover::RemoveFile(const QString& path)
{
    LogLine(Log::Info, QStringLiteral("<FileRemover> Removing file '%1'").arg(path));
    if (QFile::remove(path))
    {
        LogLine(Log::Info, QStringLiteral("<FileRemover> File '%1' removed").arg(path));
        return true;
    }
    if (!EntryExists(path))
    {
        LogLine(Log::Warning, QStringLiteral("<FileRemover> File '%1' not found").arg(path));
        return true;
    }
    if (AddOwnerRightsNoFollow(path) && QFile::remove(path))
    {
        LogLine(Log::Info, QStringLiteral("<FileRemover> File '%1' removed").arg(path));
        return true;
    }
    LogLine(Log::Error, QStringLiteral("<FileRemover> File '%1' found, cannot remove").arg(path));
    blocked.append(path);
    return false;
}

bool FileRemover::IsInsideFolder(const QString& path) const
{
    const QString cleanFolder = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QString cleanPath = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (!IsBelow(cleanPath, cleanFolder))
        return false;
    // The folders on the way must not lead out through a symbolic link either.
    const QString canonicalFolder = QFileInfo(cleanFolder).canonicalFilePath();
    // Only the parent is resolved, not the entry, because an entry that is itself a link is
    // deleted as a link. With "link" pointing to /var, "/opt/app/link/a" has the parent /var and
    // is refused.
    const QString canonicalParent =
        QFileInfo(QFileInfo(cleanPath).absolutePath()).canonicalFilePath();
    if (canonicalFolder.isEmpty() || canonicalParent.isEmpty())
        return true; // nothing there to delete: RemoveFile reports it as not found
    return canonicalParent == canonicalFolder || IsBelow(canonicalParent, canonicalFolder);
}

bool FileRemover::RemoveFiles()
{
    bool result = true;
    for (const QString& entry : entries)
    {
        if (IsCancelled())
            return false;
        const QString path = QDir::isAbsolutePath(entry) ? entry : IO::JoinPath(folder, entry);
        bool removed = false;
        if (IsInsideFolder(path))
        {
            removed = RemoveFile(path);
        }
        else
        {
            LogLine(Log::Error,
                QStringLiteral("<FileRemover> File '%1' is outside of '%2', not removed")
                    .arg(path, folder));
            blocked.append(path);
        }
        if (!removed)
        {
            result = false;
            if (!continueOnError)
                return false;
        }
    }
    return result;
}

bool FileRemover::RemoveDir(QDir& dir)
{
    const QString absolutePath = dir.absolutePath();
    LogLine(Log::Info, QStringLiteral("<FileRemover> Removing directory: %1").arg(absolutePath));
    if (!dir.exists())
    {
        LogLine(Log::Warning,
            QStringLiteral("<FileRemover> The '%1' directory does not exist").arg(absolutePath));
        return true;
    }

    // Hidden and System bring in dot files, sockets and broken links; whatever is not listed would
    // stay behind and make rmdir fail. Files come before subfolders.
    const QFileInfoList children =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
            QDir::Name | QDir::DirsLast);
    bool result = true;
    for (const QFileInfo& child : children)
    {
        if (IsCancelled())
            return false;
        bool removed = false;
        if (child.isDir() && !child.isSymLink())
        {
            QDir sub(child.absoluteFilePath());
            removed = RemoveDir(sub);
        }
        else
        {
            removed = RemoveFile(child.absoluteFilePath());
        }
        if (!removed)
            result = false;
        if (!result && !continueOnError)
            return false;
    }
    // The collected result is not needed here: a child left behind keeps the folder non-empty, so
    // rmdir fails and passes the failure upwards.
    return QDir().rmdir(absolutePath);
}

} // namespace Utils
} // namespace Core
} // namespace TarvoInstaller
