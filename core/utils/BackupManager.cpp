/*
 * Backs up the content of a directory into a separate folder and restores or removes that backup,
 * leaving the file work to BackupWorker. A creation first collects the entries, with paths
 * relative to the directory, and then settles the backup folder. Restoring and removing rely on
 * that folder, and a restore also on the lists of copied files and created folders, so they belong
 * after a creation on the same object. Each operation has a form that runs on the calling thread
 * and returns its result, and one that runs on a new thread and reports through
 * AsyncOperationCompleted.
 */
#include "core/utils/BackupManager.h"

#include "core/Log.h"
#include "core/utils/MetaTypes.h"

#include <QFileInfo>
#include <QThread>

namespace TarvoInstaller {
namespace Core {
namespace Utils {

namespace {

void LogEntry(Log::MessageType type, const char* format, const QString& entry)
{
    Log::Instance().Message(type, false, QString::fromLatin1(format), entry.toStdString());
}

// The slash is added before the comparison so that "/opt/app2" does not count as lying below
// "/opt/app"; the root folder "/" already ends in one. The comparison is purely textual, so both
// paths have to be cleaned beforehand.
bool IsSameOrBelow(const QString& path, const QString& folder)
{
    return path == folder
        || path.startsWith(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
}

} // namespace

// The directory is made absolute at once, so a later change of the working directory does not move
// it.
BackupManager::BackupManager(const QString& directory, const QStringList& contentEntries)
    : contentEntries(contentEntries)
    , directory(QFileInfo(directory).absoluteFilePath())
{
}

BackupManager::~BackupManager() = default;

QStringList BackupManager::GetBackupFileList() const
{
    return backupFileList;
}

// Without a name the backup goes next to the directory: "/opt/app" gives "/opt/app_backup".
QString BackupManager::makeBackupDirName(const QString& name) const
{
    return name.isEmpty() ? directory.path() + QStringLiteral("_backup") : name;
}

bool BackupManager::isOutOfDirectory(const QString& entry) const
{
    if (entry.startsWith(QLatin1String("..")) || QDir::isAbsolutePath(entry))
        return true;
    // Cleaning brings out entries that climb out midway: "a/../../b" becomes "../b".
    const QString clean = QDir::cleanPath(entry);
    if (clean == QLatin1String("..") || clean.startsWith(QLatin1String("../")))
        return true;
    // Folders on the way that are links leading out count as outside too.
    const QString root = QFileInfo(directory.path()).canonicalFilePath();
    // If "logs" in the directory is a link to "/var/log", the entry "logs/a.txt" has the real
    // parent "/var/log" and is outside. Only the parent is resolved here, since fetchContent turns
    // away an entry that is itself a link. A path that does not exist has an empty canonical form,
    // and then the textual checks alone decide.
    const QString parent =
        QFileInfo(QFileInfo(directory.filePath(clean)).absolutePath()).canonicalFilePath();
    return !root.isEmpty() && !parent.isEmpty() && !IsSameOrBelow(parent, root);
}

// Returns 1 only when the directory is missing. Unsuitable entries are logged and skipped, and the
// result is still 0 even if none is left.
int BackupManager::fetchContent(QStringList& files, QStringList& folders,
    const QStringList& entries) const
{
    if (!directory.exists())
    {
        LogEntry(Log::Error, "<BackupManager>: Directory '{}' does not exist",
            directory.absolutePath());
        return 1;
    }
    // An empty entry list selects the whole directory, not nothing.
    if (entries.isEmpty())
    {
        Log::Instance().Message(Log::Warning, false,
            QStringLiteral("<BackupManager>: Backup File List is Empty"));
        fetchWholeDir(directory.path(), QString(), files, folders);
        return 0;
    }

    for (const QString& entry : entries)
    {
        const QFileInfo info(directory.filePath(entry));
        if (isOutOfDirectory(entry))
        {
            LogEntry(Log::Warning,
                "<BackupManager>: Content entry '{}' out of directory, skipping backup", entry);
        }
        else if (!info.isFile() || info.isSymLink())
        {
            LogEntry(Log::Warning, "<BackupManager>: Entry '{}' is not a file, skipping backup",
                entry);
        }
        else if (files.contains(entry))
        {
            LogEntry(Log::Warning,
                "<BackupManager>: Duplicated content entry '{}', skipping backup", entry);
        }
        else
        {
            files.append(entry);
            // Only the direct parent is noted: "a/b/c.txt" adds "a/b" but not "a". A file at the
            // top has the parent "." and adds nothing, because prepareBackup puts "." into the
            // list.
            const QString parent = QFileInfo(entry).path();
            if (parent != QLatin1String(".") && !folders.contains(parent))
                folders.append(parent);
        }
    }
    return 0;
}

void BackupManager::fetchWholeDir(const QString& root, const QString& subfolder, QStringList& files,
    QStringList& folders) const
{
    const QDir dir(subfolder.isEmpty() ? root : root + QLatin1Char('/') + subfolder);
    const QFileInfoList listing = dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
        QDir::Name | QDir::IgnoreCase);
    // Only a subfolder with an empty listing is noted by itself, as no file path would reveal it.
    // The top folder is left to prepareBackup.
    if (listing.isEmpty() && !subfolder.isEmpty() && !folders.contains(subfolder))
        folders.append(subfolder);

    for (const QFileInfo& entry : listing)
    {
        const QString relative = subfolder.isEmpty()
            ? entry.fileName()
            : subfolder + QLatin1Char('/') + entry.fileName();
        // A link (to a file or a folder) is kept as a link: never followed.
        if (entry.isFile() || entry.isSymLink())
        {
            if (files.contains(relative))
                LogEntry(Log::Warning,
                    "<BackupManager>: Duplicated content entry '{}', skipping backup", relative);
            else
                files.append(relative);
        }
        else if (entry.isDir())
        {
            // Only real folders get here, so a link that points back up the tree cannot make the
            // recursion endless.
            fetchWholeDir(root, relative, files, folders);
        }
        else
        {
            LogEntry(Log::Warning, "<BackupManager>: Unrecognized entity '{}', skipping backup",
                entry.absoluteFilePath());
        }
    }
}

// Names the backup folder and refuses one that overlaps the directory: copying into the
// directory itself and then removing "the backup" would delete the originals.
bool BackupManager::prepareBackup(const QString& name, QStringList& folders)
{
    // A relative name is resolved against the working directory, not against the directory being
    // backed up.
    backupFolder = QDir(QFileInfo(makeBackupDirName(name)).absoluteFilePath());
    const QString source = QDir::cleanPath(directory.absolutePath());
    const QString target = QDir::cleanPath(backupFolder.absolutePath());
    const QString canonicalSource = QFileInfo(source).canonicalFilePath();
    const QString canonicalTarget = QFileInfo(target).canonicalFilePath();
    // For the directory "/opt/app", both "/opt/app/bak" and "/opt" are refused, while
    // "/opt/app_backup" is accepted. The canonical paths extend the test to nesting through links;
    // they count only for a target that already exists, because the canonical path is empty
    // otherwise.
    const bool overlaps = IsSameOrBelow(target, source) || IsSameOrBelow(source, target)
        || (!canonicalTarget.isEmpty()
            && (IsSameOrBelow(canonicalTarget, canonicalSource)
                || IsSameOrBelow(canonicalSource, canonicalTarget)));
    if (overlaps)
    {
        Log::Instance().Message(Log::Error, false,
            QStringLiteral("<BackupManager>: Backup folder '%1' overlaps directory '%2'")
                .arg(target, source));
        return false;
    }
    folders.prepend(QStringLiteral("."));
    return true;
}

// Progress, the result and the thread's quit come from the worker's thread as queued calls, so the
// calling thread needs a running event loop. Run one operation at a time: starting another
// replaces the interrupt flag, and Cancel then no longer reaches the first.
void BackupManager::startWorker(const QStringList& files, const QStringList& folders,
    ReturnCode (BackupWorker::*operation)())
{
    // Qt can pass a ReturnCode through a queued signal only once its type is registered.
    RegisterReturnCodeMetaType();
    auto* thread = new QThread();
    // moveToThread works only for an object without a parent, so the worker's deletion rests on
    // the deleteLater connection below.
    auto* worker = new BackupWorker(directory, backupFolder, files, folders, copiedFiles,
        createdFolders, true);
    // Taken before the thread starts, so that Cancel can reach the worker from the beginning.
    runningInterrupt = worker->InterruptFlag();
    worker->moveToThread(thread);

    connect(thread, &QThread::started, worker, operation);
    connect(worker, &BackupWorker::ProgressChanged, this, &BackupManager::ProgressChanged);
    // Queued into this thread ahead of the forwarded result: Cancel after the result is a no-op.
    connect(worker, &BackupWorker::Completed, this, [this]() { runningInterrupt.reset(); });
    connect(worker, &BackupWorker::Completed, this, &BackupManager::AsyncOperationCompleted);
    connect(worker, &BackupWorker::Completed, worker, &QObject::deleteLater);
    connect(worker, &BackupWorker::Completed, thread, &QThread::quit);
    // The thread object may be deleted only after it has finished, because destroying a running
    // QThread aborts the program.
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start(QThread::InheritPriority);
}

void BackupManager::CreateBackupAsync(const QString& backupFolderName)
{
    QStringList folders;
    if (fetchContent(backupFileList, folders, contentEntries) == 1
        || !prepareBackup(backupFolderName, folders))
    {
        Log::Instance().Message(Log::Error, false,
            QStringLiteral("<BackupManager>: Cannot start creating backup"));
        // Emitted before this method returns, so a receiver has to be connected before the call.
        emit AsyncOperationCompleted(ReturnCode::Error);
        return;
    }
    startWorker(backupFileList, folders, &BackupWorker::CreateBackup);
}

// The folders the backup created, relative to it: a restore re-creates them in the
// directory, so empty folders come back too.
QStringList BackupManager::restoreFolders() const
{
    QStringList folders;
    const QString root = QDir::cleanPath(backupFolder.absolutePath());
    for (const QString& folder : createdFolders)
    {
        const QString clean = QDir::cleanPath(folder);
        // With the backup in "/opt/app_backup", the created folder "/opt/app_backup/a/b" gives
        // "a/b", the extra 1 dropping the slash, and the backup folder itself gives ".". Created
        // folders outside it are left out.
        if (IsSameOrBelow(clean, root))
            folders.append(clean == root ? QStringLiteral(".") : clean.mid(root.size() + 1));
    }
    return folders;
}

void BackupManager::RestoreAsync()
{
    // Works from copiedFiles and not from backupFileList, so an entry that was selected but not
    // recorded as copied is not restored.
    startWorker(copiedFiles, restoreFolders(), &BackupWorker::Restore);
}

void BackupManager::RemoveBackupAsync()
{
    // Checked before a thread is started; the failure is signalled from within this call.
    if (!backupFolder.exists())
    {
        Log::Instance().Message(Log::Error, false,
            QStringLiteral("<BackupManager>: Cannot remove backup: directory '%1' does not exist")
                .arg(backupFolder.absolutePath()));
        emit AsyncOperationCompleted(ReturnCode::Error);
        return;
    }
    startWorker(QStringList(), QStringList(), &BackupWorker::RemoveBackup);
}

ReturnCode BackupManager::CreateBackup(const QString& backupFolderName)
{
    QStringList folders;
    if (fetchContent(backupFileList, folders, contentEntries) == 1
        || !prepareBackup(backupFolderName, folders))
        return ReturnCode::Error;
    // This worker is connected to nothing and its interrupt flag is not kept, so the synchronous
    // form forwards no progress and Cancel does not reach it.
    BackupWorker worker(directory, backupFolder, backupFileList, folders, copiedFiles,
        createdFolders, false);
    return worker.CreateBackup();
}

ReturnCode BackupManager::Restore()
{
    BackupWorker worker(directory, backupFolder, copiedFiles, restoreFolders(), copiedFiles,
        createdFolders, false);
    return worker.Restore();
}

ReturnCode BackupManager::RemoveBackup()
{
    BackupWorker worker(directory, backupFolder, QStringList(), QStringList(), copiedFiles,
        createdFolders, false);
    return worker.RemoveBackup();
}

qint64 BackupManager::EstimateCreateBackupTask() const
{
    // Local lists keep the estimate from changing backupFileList, which a creation fills.
    QStringList files;
    QStringList folders;
    if (fetchContent(files, folders, contentEntries) == 1)
        return 0;
    qint64 total = 0;
    for (const QString& file : files)
        total += BackupWorker::EntrySize(directory.filePath(file));
    return total;
}

// Counts the files recorded as copied, at their size in the backup folder; with none recorded the
// result is 0.
qint64 BackupManager::EstimateRemoveBackupTask() const
{
    qint64 total = 0;
    for (const QString& file : copiedFiles)
        total += BackupWorker::EntrySize(backupFolder.filePath(file));
    return total;
}

qint64 BackupManager::EstimateRestoreTask() const
{
    // Each copied file counts twice: sizes of 10 and 20 give 2 * 30 = 60.
    return 2 * EstimateRemoveBackupTask();
}

void BackupManager::Cancel()
{
    // Only raises the flag and does not wait for the worker to stop. Without a running
    // asynchronous operation there is no flag and the call does nothing.
    if (runningInterrupt)
        runningInterrupt->exchange(true);
}

} // namespace Utils
} // namespace Core
} // namespace TarvoInstaller
