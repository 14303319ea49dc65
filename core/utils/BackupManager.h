#pragma once

#include "core/GlobalVariables.h"
#include "core/utils/BackupWorker.h"

#include <QDir>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>

namespace TarvoInstaller {
namespace Core {
namespace Utils {

// A safety copy of selected files of a directory (relative entries; none selects every
// visible file) in a backup folder, restored or removed later through the same object.
// Entries outside the directory, links and non-files are skipped with a warning; a
// symbolic link met in the whole-directory selection is copied as a link, never followed.
//
// One operation at a time; while an asynchronous one runs, call nothing but Cancel until
// AsyncOperationCompleted, and keep the manager alive until then.
class BackupManager : public QObject
{
    Q_OBJECT

public:
    BackupManager(const QString& directory, const QStringList& contentEntries);
    ~BackupManager() override;

    QStringList GetBackupFileList() const;

    // An empty name gives the sibling folder "<directory>_backup". The backup folder must
    // lie apart from the directory (neither inside the other).
    void CreateBackupAsync(const QString& backupFolderName);
    // Puts the backed-up files (and the folders the backup created) back; a successful
    // restore then removes the backup.
    void RestoreAsync();
    void RemoveBackupAsync();

    ReturnCode CreateBackup(const QString& backupFolderName);
    ReturnCode Restore();
    ReturnCode RemoveBackup();

    // Bytes of work: the selected files, the files in the backup, twice those for a
    // restore (copy back, then delete).
    qint64 EstimateCreateBackupTask() const;
    qint64 EstimateRemoveBackupTask() const;
    qint64 EstimateRestoreTask() const;

public slots:
    void Cancel();

signals:
    void ProgressChanged(QString currentEntry, OperationType operation, qint64 size);
    void AsyncOperationCompleted(TarvoInstaller::Core::ReturnCode status);
    void Interrupted();

private:
    QString makeBackupDirName(const QString& name) const;
    int fetchContent(QStringList& files, QStringList& folders, const QStringList& entries) const;
    void fetchWholeDir(const QString& root, const QString& subfolder, QStringList& files,
        QStringList& folders) const;
    bool isOutOfDirectory(const QString& entry) const;
    bool prepareBackup(const QString& name, QStringList& folders);
    QStringList restoreFolders() const;
    void startWorker(const QStringList& files, const QStringList& folders,
        ReturnCode (BackupWorker::*operation)());

    QStringList contentEntries;
    QDir directory;
    QDir backupFolder;
    // The interrupt flag of the running asynchronous worker; the flag outlives the worker.
    std::shared_ptr<std::atomic<bool>> runningInterrupt;
    QStringList copiedFiles;
    QStringList createdFolders;
    QStringList backupFileList;
};

} // namespace Utils
} // namespace Core
} // namespace TarvoInstaller
