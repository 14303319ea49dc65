#pragma once

// Runs an operation list while its packages are collected: each operation starts as soon as
// its own package is reported correct. A failed operation, a bad package or a stop rolls back
// the operations that ran, newest first.

#include "installclient/engine/ISequenceExecutor.h"
#include "installclient/engine/OperationsSequence.h"
#include "installclient/package/UnifiedPackageCollector.h"

#include <QHash>
#include <QMetaObject>

#include <atomic>
#include <list>
#include <memory>

namespace TarvoInstaller {
namespace Core {
namespace DownloadManager {
class IDownloadManager;
}
} // namespace Core
namespace InstallClient {

class StandardSequenceExecutor : public ISequenceExecutor
{
    Q_OBJECT

public:
    StandardSequenceExecutor(std::unique_ptr<OperationsSequence>&& sequence,
        Core::DownloadManager::IDownloadManager* downloadManager);
    ~StandardSequenceExecutor() override;

    void Run() override;
    void Stop() override;
    void Resume() override;

private slots:
    void OperationRollbackFinished(
        TarvoInstaller::InstallClient::Operations::OperationCompletionStatus completionStatus);
    void OperationExecuteFinished(
        TarvoInstaller::InstallClient::Operations::OperationCompletionStatus completionStatus);
    void PackageChecked(QString opId, QString objId,
        TarvoInstaller::InstallClient::UnifiedPackageIntegrityStatus checkStatus);
    void PackageCollectorFinished(TarvoInstaller::InstallClient::ExecutionStatus status);

private:
    using Iterator = std::list<Operations::IOperation*>::iterator;

    std::unique_ptr<IInstallProgressInfo> CreateOperationProgress();
    void TryExecCurrentOperation();
    void RollbackCurrentOperation();
    void StartRun();
    // The current operation, or null when one is running (busyText logged) or the entry is
    // empty; throws past the end of the list.
    Operations::IOperation* StepTarget(const QString& busyText);
    bool AtFirst() const;
    void StepBack();
    // Emits Finished once; every later end of the run is dropped.
    void Finish(ExecutionStatus status);
    // An error escaping a step ends the run: Rollback once an operation ran, else Fail.
    void EndByError(const QString& reason);
    template <class F> void Guarded(F&& step);

    std::unique_ptr<OperationsSequence> sequence;
    Core::DownloadManager::IDownloadManager* downloadManager;
    QHash<QString, Operations::IOperation*> operationsById;
    Iterator current;
    quint32 index = 0;
    bool operationInProgress = false;
    bool rollbackStage = false;
    QMetaObject::Connection executeConnection;
    QMetaObject::Connection rollbackConnection;
    ExecutionStatus result = ExecutionStatus::Success;
    std::unique_ptr<UnifiedPackageCollector> collector;
    std::atomic<bool> stopRequested{ false };
    bool finished = false;
    bool anyExecuted = false;
};

} // namespace InstallClient
} // namespace TarvoInstaller
