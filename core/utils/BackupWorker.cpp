/*
 * Copies, restores and deletes a backup, with one copy routine serving both directions. Creating a
 * backup copies from source to backup with recording on, so each finished file and new folder
 * enters the owner's lists. Restoring runs the same routine the other way with recording off, then
 * deletes the backup. Deletion walks the recorded lists backwards and leaves in them what it could
 * not remove. Failed or interrupted creation calls that same deletion as its undo, with the
 * behavior switches changed so that the outer operation alone reports completion.
 */
#include "core/utils/BackupWorker.h"

#include "core/Log.h"

#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QTemporaryFile>

#include <cstdio>

namespace TarvoInstaller {
namespace Core {
namespace Utils {

namespace {

// Indexed by the numeric value of OperationType, so the order here must match the enum.
const char* const operationMessage[] = {
    "Copied file: ",
    "Deleted file: ",
    "Created folder: ",
    "Deleted empty folder: ",
};

// The signals spell the type as plain "OperationType", and queued connections look an argument
// type up by that spelling, so it is registered under this name.
const int operationTypeRegistered = qRegisterMetaType<OperationType>("OperationType");

const QString logPrefix = QStringLiteral("<BackupManager>: ");

bool IsSameOrBelow(const QString& path, const QString& folder)
{
    // The slash keeps a sibling with the same beginning out: "/a/bc" is not below "/a/b". A folder
    // that already ends in a slash, such as the root, gets no second one.
    return path == folder
        || path.startsWith(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
}

// A name beside target that nothing uses yet.
QString FreeNameBeside(const QString& target)
{
    // Creating a real temporary file finds a name that is not taken. The file must be gone again
    // before the caller uses the name, because a link cannot be created over an existing entry.
    QTemporaryFile reserve(target + QStringLiteral(".tarvo-XXXXXX"));
    if (!reserve.open())
        return QString();
    return reserve.fileName(); // removed again when reserve goes
}

// Copies content and permissions of from into a fresh file beside to.
QString WriteCopyBeside(const QString& from, const QString& to)
{
    QFile input(from);
    if (!input.open(QIODevice::ReadOnly))
        return QString();
    // The temporary file lies in the target's own folder so that the later rename stays within one
    // file system. Every early return below deletes it through auto-removal, and an empty result
    // tells the caller that the copy failed.
    QTemporaryFile output(to + QStringLiteral(".tarvo-XXXXXX"));
    if (!output.open())
        return QString();
    QByteArray block(1024 * 1024, Qt::Uninitialized);
    for (;;)
    {
        const qint64 count = input.read(block.data(), block.size());
        if (count < 0)
            return QString();
        if (count == 0)
            break;
        if (output.write(block.constData(), count) != count)
            return QString();
    }
    // Flushing here brings out write errors of buffered data while the old target is still
    // untouched.
    if (!output.flush() || !output.setPermissions(input.permissions()))
        return QString();
    // From here on the file belongs to the caller, which must rename it or delete it.
    output.setAutoRemove(false);
    return output.fileName();
}

} // namespace

// The two lists are held by reference, so the owner's lists must outlive the worker. With
// signalsOn false, neither progress nor completion is emitted and the caller relies on the return
// codes.
BackupWorker::BackupWorker(const QDir& source, QDir& backup, QStringList files, QStringList folders,
    QStringList& copiedFiles, QStringList& createdFolders, bool signalsOn)
    : source(source)
    , backup(backup)
    , files(std::move(files))
    , folders(std::move(folders))
    , behavior{ signalsOn, signalsOn, true }
    , interrupted(std::make_shared<std::atomic<bool>>(false))
    , copiedFiles(copiedFiles)
    , createdFolders(createdFolders)
{
    Q_UNUSED(operationTypeRegistered);
    resetProgress();
}

BackupWorker::~BackupWorker() = default;

void BackupWorker::Interrupt()
{
    interrupted->exchange(true);
}

qint64 BackupWorker::EntrySize(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return 0;
    return info.size();
}

// Returns the previous switches. A caller that wraps a nested operation must put them back before
// it reports its own result.
BackupWorker::Behavior BackupWorker::overrideBehavior(Behavior replacement)
{
    const Behavior previous = behavior;
    behavior = replacement;
    return previous;
}

void BackupWorker::resetProgress()
{
    QMutexLocker locker(&progressLock);
    progress = 0;
}

// The signal carries the running total, not the step. While undo is set, amounts are subtracted:
// files of 10 and 20 bytes raise the total to 11 and then 32, and undoing them takes it back to 11
// and then 0.
void BackupWorker::adjustProgress(const QString& entry, OperationType operation, qint64 amount)
{
    QMutexLocker locker(&progressLock);
    progress += undo != 0 ? -amount : amount;
    if (behavior.reportProgress)
        emit ProgressChanged(entry, operation, progress);
}

void BackupWorker::logOperation(const QString& path, OperationType operation)
{
    Log::Instance().Message(Log::Info, false,
        logPrefix + QString::fromLatin1(operationMessage[operation]) + path);
}

// Logs, emits Completed if that is switched on, and returns the code, so a caller can end an
// operation with a single return statement.
ReturnCode BackupWorker::error(const QString& text)
{
    Log::Instance().Message(Log::Error, false, logPrefix + text);
    if (behavior.reportCompletion)
        emit Completed(ReturnCode::Error);
    return ReturnCode::Error;
}

ReturnCode BackupWorker::interruption(const QString& text)
{
    Log::Instance().Message(Log::Info, false, logPrefix + text);
    if (behavior.reportCompletion)
        emit Completed(ReturnCode::Cancel);
    return ReturnCode::Cancel;
}

// With interruptible off, the flag is ignored but stays set; this is how the undo of a backup runs
// to its end.
bool BackupWorker::isInterrupted() const
{
    return behavior.interruptible && interrupted->load();
}

// Creates one level at a time so that each new folder is recorded separately, parents before
// children: "a/b" records "a", then "a/b". Folders that already exist are not recorded and so are
// never deleted with the backup. The path "." of a file at the top level cleans to the base
// itself.
bool BackupWorker::makeSubpath(QDir base, const QString& subpath, bool record)
{
    QString current = base.path();
    const QStringList parts = subpath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& part : parts)
    {
        const QString candidate = QDir::cleanPath(current + QLatin1Char('/') + part);
        const QFileInfo info(candidate);
        if (!info.isDir())
        {
            QDir parent(info.absolutePath());
            if (!parent.exists() || !parent.mkdir(info.fileName()))
                return false;
            logOperation(candidate, CreateFolder);
            if (record)
                createdFolders.append(candidate);
        }
        current = candidate;
    }
    return true;
}

// Puts a copy of fromPath (a link stays a link) at toPath, replacing what is there only
// once the copy is complete.
bool BackupWorker::copyEntry(const QString& fromPath, const QString& toPath, QString& failure)
{
    const QFileInfo target(toPath);
    // A real folder is refused, while a link to a folder passes, since the rename replaces the
    // link itself.
    if (target.isDir() && !target.isSymLink())
    {
        failure = QStringLiteral("Cannot overwrite '%1'").arg(toPath);
        return false;
    }

    const QFileInfo origin(fromPath);
    QString fresh;
    if (origin.isSymLink())
    {
        fresh = FreeNameBeside(target.absoluteFilePath());
        if (fresh.isEmpty() || !QFile::link(origin.symLinkTarget(), fresh))
        {
            failure = QStringLiteral("Cannot copy link '%1'").arg(fromPath);
            return false;
        }
    }
    else
    {
        fresh = WriteCopyBeside(fromPath, toPath);
        if (fresh.isEmpty())
        {
            failure = QStringLiteral("Cannot copy '%1'").arg(fromPath);
            return false;
        }
    }

    // rename() replaces a file or a link at toPath in one step, never what a link points to.
    if (std::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(toPath).constData())
        != 0)
    {
        // The finished copy has no automatic removal any more, so it is deleted here when it
        // cannot take its place.
        QFile::remove(fresh);
        failure = QStringLiteral("Cannot overwrite '%1'").arg(toPath);
        return false;
    }
    return true;
}

ReturnCode BackupWorker::copy(QDir from, QDir to, bool record)
{
    // Folders come first and on their own account, so that listed folders without files are copied
    // as well.
    for (const QString& folder : folders)
    {
        if (isInterrupted())
            return copyInterrupted(record);
        if (!makeSubpath(to, folder, record))
            return copyFailed(QStringLiteral("Cannot backup directory '%1'").arg(folder), record);
    }

    for (const QString& file : files)
    {
        if (isInterrupted())
            return copyInterrupted(record);
        const QString fromPath = QDir::cleanPath(from.path() + QLatin1Char('/') + file);
        const QString toPath = QDir::cleanPath(to.path() + QLatin1Char('/') + file);
        if (!makeSubpath(to, QFileInfo(file).path(), record))
            return copyFailed(QStringLiteral("Cannot create destination for '%1'").arg(toPath),
                record);

        // The folders on the way must not lead out of the destination through a link.
        const QString destination = QFileInfo(to.path()).canonicalFilePath();
        // Canonical paths have their links resolved, which makes the comparison reveal a detour.
        // An empty destination is rejected separately, because with a slash added it would be a
        // prefix of every absolute path.
        const QString parent = QFileInfo(QFileInfo(toPath).absolutePath()).canonicalFilePath();
        if (destination.isEmpty() || !IsSameOrBelow(parent, destination))
            return copyFailed(QStringLiteral("Cannot create destination for '%1'").arg(toPath),
                record);

        const qint64 size = EntrySize(fromPath);
        QString failure;
        if (!copyEntry(fromPath, toPath, failure))
            return copyFailed(failure, record);

        logOperation(fromPath, CopyFile);
        // Recorded only after the copy has succeeded, so a later removal does not touch a file
        // that this backup did not write.
        if (record)
            copiedFiles.append(file);
        // The extra one lets an empty file advance the progress too.
        adjustProgress(file, CopyFile, size + 1);
    }

    if (behavior.reportCompletion)
        emit Completed(ReturnCode::Success);
    return ReturnCode::Success;
}

// With recording on, the partial backup is removed silently, and the switches are restored first
// so that error() can report completion once. During a restore nothing is undone: files already
// put back stay, and the backup and its lists remain.
ReturnCode BackupWorker::copyFailed(const QString& text, bool record)
{
    if (record)
    {
        const Behavior previous = overrideBehavior({ false, false, false });
        RemoveBackup();
        overrideBehavior(previous);
    }
    return error(text);
}

ReturnCode BackupWorker::copyInterrupted(bool record)
{
    // The request is used up here; left set, it would stop the next operation of this worker at
    // its first check.
    interrupted->store(false);
    if (record)
    {
        undo = 1;
        const Behavior previous = overrideBehavior({ true, false, false });
        RemoveBackup();
        overrideBehavior(previous);
        undo = 0;
    }
    return interruption(QStringLiteral("Creating backup is interrupted"));
}

ReturnCode BackupWorker::CreateBackup()
{
    return copy(source, backup, true);
}

ReturnCode BackupWorker::Restore()
{
    if (copiedFiles.isEmpty() && createdFolders.isEmpty())
        return error(QStringLiteral("No backup to restore from"));

    // Completion is muted for both halves and reported once at the end. Progress runs through
    // both: a file of 10 bytes adds 11 when copied back and 11 more when deleted.
    const Behavior previous =
        overrideBehavior({ behavior.reportProgress, false, behavior.interruptible });
    // The result describes the copying back alone. Backup entries that the removal cannot delete
    // stay in the owner's lists.
    const ReturnCode result = copy(backup, source, false);
    if (result == ReturnCode::Success)
        RemoveBackup();
    overrideBehavior(previous);
    if (behavior.reportCompletion)
        emit Completed(result);
    return result;
}

ReturnCode BackupWorker::removalInterrupted(QStringList& walked, int reached,
    const QStringList& failed, bool walkingFolders, const QStringList& failedFiles)
{
    interrupted->store(false);
    // The entry at reached has not been handled yet, so it is kept. With a, b, c, d, where d was
    // removed, c failed and the stop came at index 1, the list becomes a, b, c.
    walked = walked.mid(0, reached + 1) + failed;
    for (const QString& file : failedFiles)
        Log::Instance().Message(Log::Error, false,
            logPrefix + QStringLiteral("Cannot remove file '%1' from backup").arg(file));
    if (walkingFolders)
    {
        for (const QString& folder : failed)
            Log::Instance().Message(Log::Error, false,
                logPrefix + QStringLiteral("Cannot remove dir '%1' from backup").arg(folder));
    }
    return interruption(QStringLiteral("Removing backup is interrupted"));
}

ReturnCode BackupWorker::RemoveBackup()
{
    if (copiedFiles.isEmpty() && createdFolders.isEmpty())
        return error(QStringLiteral("No backup to remove"));

    // Failed entries keep the order of the list they came from.
    QStringList failedFiles;
    // Files go before folders because rmdir deletes empty folders only.
    for (int i = copiedFiles.size() - 1; i >= 0; --i)
    {
        if (isInterrupted())
            return removalInterrupted(copiedFiles, i, failedFiles, false, failedFiles);
        const QString& entry = copiedFiles.at(i);
        const QString path = QDir::cleanPath(backup.path() + QLatin1Char('/') + entry);
        const QFileInfo info(path);
        // Measured before the deletion, since a missing entry counts as 0.
        const qint64 size = EntrySize(path);
        // The link test also admits links to folders and links whose target is gone; the link
        // itself is deleted. An entry no longer present counts as failed and stays listed.
        if ((info.isFile() || info.isSymLink()) && QFile::remove(path))
        {
            logOperation(path, DeleteFile);
            adjustProgress(entry, DeleteFile, size + 1);
        }
        else
        {
            failedFiles.prepend(entry);
        }
    }
    copiedFiles = failedFiles;

    QStringList failedFolders;
    // Backwards means children before their parents, the reverse of the order of creation. A
    // folder that still holds anything cannot be removed and stays listed.
    for (int i = createdFolders.size() - 1; i >= 0; --i)
    {
        if (isInterrupted())
            return removalInterrupted(createdFolders, i, failedFolders, true, copiedFiles);
        const QString& folder = createdFolders.at(i);
        const QFileInfo info(folder);
        if (info.isDir() && !info.isSymLink() && QDir().rmdir(folder))
            logOperation(folder, DeleteEmptyFolder);
        else
            failedFolders.prepend(folder);
    }
    createdFolders = failedFolders;

    const ReturnCode result =
        copiedFiles.isEmpty() && createdFolders.isEmpty() ? ReturnCode::Success : ReturnCode::Error;
    if (behavior.reportCompletion)
        emit Completed(result);
    return result;
}

} // namespace Utils
} // namespace Core
} // namespace TarvoInstaller
