#pragma once

#include "core/GlobalVariables.h"

#include <QDir>
#include <QMetaType>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>

namespace TarvoInstaller {
namespace Core {
namespace Utils {

// What was done to an entry; registered with the meta-type system as "OperationType".
enum OperationType
{
    CopyFile = 0,
    DeleteFile = 1,
    CreateFolder = 2,
    DeleteEmptyFolder = 3
};

// The file work of BackupManager: copies the listed files and folders of a directory into
// a backup folder, copies them back, and deletes the backup again. Every copied file and
// every created folder is recorded in the owner's lists, so exactly those are removed
// later. A failed or interrupted backup is undone at once. A file that replaces another is
// written beside it first and renamed over it, so the old file stays until the new one is
// complete. Symbolic links are copied as links (to the absolute path of their target).
class BackupWorker : public QObject
{
    Q_OBJECT

public:
    struct Behavior
    {
        bool reportProgress;
        bool reportCompletion;
        bool interruptible;
    };

    // files and folders are relative to the folder copied from; copiedFiles and
    // createdFolders belong to the owner and are updated in place.
    BackupWorker(const QDir& source, QDir& backup, QStringList files, QStringList folders,
        QStringList& copiedFiles, QStringList& createdFolders, bool signalsOn);
    ~BackupWorker() override;

    // Asks the running operation to stop before its next entry. Any thread.
    void Interrupt();
    // The interrupt flag, for an owner that must be able to interrupt after this object is
    // gone without touching it.
    std::shared_ptr<std::atomic<bool>> InterruptFlag() const { return interrupted; }

    // Bytes that an entry counts for progress and estimates: a file's size; 0 for a missing
    // entry and for a symbolic link that does not lead to a file.
    static qint64 EntrySize(const QString& path);

signals:
    void ProgressChanged(QString currentEntry, OperationType operation, qint64 size);
    void Completed(TarvoInstaller::Core::ReturnCode status);

public slots:
    TarvoInstaller::Core::ReturnCode CreateBackup();
    TarvoInstaller::Core::ReturnCode Restore();
    TarvoInstaller::Core::ReturnCode RemoveBackup();

private:
    Behavior overrideBehavior(Behavior behavior);
    void resetProgress();
    void adjustProgress(const QString& entry, OperationType operation, qint64 amount);
    void logOperation(const QString& path, OperationType operation);
    ReturnCode copy(QDir from, QDir to, bool record);
    bool copyEntry(const QString& fromPath, const QString& toPath, QString& failure);
    bool makeSubpath(QDir base, const QString& subpath, bool record);
    ReturnCode copyFailed(const QString& text, bool record);
    ReturnCode copyInterrupted(bool record);
    ReturnCode removalInterrupted(QStringList& walked, int reached, const QStringList& failed,
        bool walkingFolders, const QStringList& failedFiles);
    bool isInterrupted() const;
    ReturnCode error(const QString& text);
    ReturnCode interruption(const QString& text);

    QDir source;
    QDir backup;
    QStringList files;
    QStringList folders;
    Behavior behavior;
    std::shared_ptr<std::atomic<bool>> interrupted;
    qint64 progress = 0;
    QMutex progressLock;
    int undo = 0;
    QStringList& copiedFiles;
    QStringList& createdFolders;
};

} // namespace Utils
} // namespace Core
} // namespace TarvoInstaller

Q_DECLARE_METATYPE(TarvoInstaller::Core::Utils::OperationType)
