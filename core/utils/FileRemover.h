#pragma once

#include "core/GlobalVariables.h"

#include <QDir>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>

namespace TarvoInstaller {
namespace Core {
namespace Utils {

// Deletes the listed files of a folder, or (with no entries) the whole folder tree or the
// single file at the folder path, and reports every file it could not delete. Relative
// entries are taken relative to the folder; an entry that does not resolve inside the
// folder (absolute elsewhere, climbing out with "..", or through a symbolic link that
// leads out) is never deleted and goes to the blocked list. Symbolic links are deleted as
// links, never followed.
class FileRemover : public QObject
{
    Q_OBJECT

public:
    FileRemover(const QString& folder, const QStringList& entries, const bool& continueOnError);
    ~FileRemover() override;

    // Runs in the calling thread, emits Completed and then returns.
    void Execute();
    // Runs the same work on a new thread; Completed arrives later, in this object's
    // thread. The blocked list of that run stays with the worker and is not copied here.
    void ExecuteAsync();
    // Asks the running work (this one's, or the one ExecuteAsync started) to stop before
    // its next entry. Any thread.
    void Cancel();

    // The paths that existed but were not deleted in the last run of this object, as
    // attempted (joined to the folder), in the order they failed.
    QStringList GetBlockedFiles() const;

signals:
    void Completed(TarvoInstaller::Core::ReturnCode code);

private:
    bool RemoveFile(const QString& path);
    bool RemoveFiles();
    bool RemoveDir(QDir& dir);
    bool IsInsideFolder(const QString& path) const;
    bool IsCancelled() const;

    bool continueOnError;
    // False for the remover that ExecuteAsync starts: a Cancel that comes before its thread
    // runs must not be forgotten.
    bool resetCancelOnExecute = true;
    QStringList entries;
    // Shared with the remover that ExecuteAsync started, so Cancel never touches a deleted
    // object.
    std::shared_ptr<std::atomic<bool>> cancelled;
    std::shared_ptr<std::atomic<bool>> startedCancelled;
    mutable QMutex startedLock;
    QString folder;
    QStringList blocked;
};

} // namespace Utils
} // namespace Core
} // namespace TarvoInstaller
