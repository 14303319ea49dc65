#pragma once

// What every strategy shares: the locations, the package and graph of the active product, the
// download manager, the cache database, the stop flag and the one sequence creator.

#include "core/GlobalVariables.h"
#include "installclient/engine/SequenceCreator.h"
#include "installclient/engine/strategies/ExecutorSlot.h"
#include "installclient/engine/strategies/IInstallStrategy.h"
#include "installclient/graph/CacheDatabaseFwd.h"

#include <atomic>
#include <functional>
#include <memory>

namespace TarvoInstaller {
namespace InstallClient {
namespace InstallerState {

class BaseStrategy : public IInstallStrategy
{
    Q_OBJECT

public:
    BaseStrategy();
    ~BaseStrategy() override;

    void SetDownloadManager(Core::DownloadManager::IDownloadManager* manager) override;
    void SetCacheLocations(const QString& installerCacheLocation,
        const QString& downloadCacheLocation) override;
    void SetPackage(Package* package) override;
    void SetGraph(ComponentGraph* graph) override;

    void SetPackageManagerLocation(const QString& path);
    void SetLogDir(const QString& path);
    void SetInstallerId(const QString& id);
    void SetCacheDatabase(PackageManagerCommon::DB::CacheDatabase* database);

protected:
    // What differs between the runs that plan, cache the package and then execute.
    struct PlannedRun
    {
        Core::InstallMode filterMode = Core::Install;
        QString start;
        QString dotSuffix;
        QString rootDeselected;
        QString generate;
        QString generateFailed;
        QString startSequence;
        // Gives the creator its session ids and fills the sequence; throws on failure.
        std::function<void(OperationsSequence&)> plan;
    };

    // Runs a slot's body: an error leaving it is logged and ends the run with Fail.
    void Guarded(const std::function<void()>& body);
    // A planner of its own for every run, configured as the last one was.
    void ResetCreator();
    bool RootSelected() const;
    // Filters, dumps and plans the graph, creates the executor, caches the package and
    // forwards every executor signal. Null when the run already ended (ExecutionCompleted
    // emitted); the caller connects Finished and calls Run.
    ISequenceExecutor* PrepareRun(const PlannedRun& run, ExecutorSlot& slot);
    void ForwardExecutorSignals(ISequenceExecutor* executor);
    // Connects Finished to the handler, then to the executor's deferred deletion, and runs.
    template <class Derived>
    void Start(ISequenceExecutor* executor, void (Derived::*handler)(ExecutionStatus),
        Qt::ConnectionType type = Qt::AutoConnection)
    {
        connect(executor, &ISequenceExecutor::Finished, static_cast<Derived*>(this), handler,
            static_cast<Qt::ConnectionType>(type | Qt::UniqueConnection));
        connect(executor, &ISequenceExecutor::Finished, executor, &QObject::deleteLater,
            Qt::UniqueConnection);
        executor->Run();
    }
    // The log lines of a run's end; true for a success.
    bool ReportEnd(ExecutionStatus status, const QString& finished, const QString& succeeded,
        const QString& statusFormat);
    void EmitProcessCompleted();

    QString downloadCacheLocation;
    QString installerCacheLocation;
    QString installerId;
    Core::DownloadManager::IDownloadManager* downloadManager = nullptr;
    Package* package = nullptr;
    ComponentGraph* graph = nullptr;
    std::unique_ptr<SequenceCreator> sequenceCreator;
    std::atomic<bool> stopRequested{ false };
    PackageManagerCommon::DB::CacheDatabase* cacheDatabase = nullptr;
};

} // namespace InstallerState
} // namespace InstallClient
} // namespace TarvoInstaller
