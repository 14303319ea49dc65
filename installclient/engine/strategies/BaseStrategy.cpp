/*
 * Carries the settings and steps that concrete strategies share when they plan and execute a run.
 * Setters store values here, in the sequence creator or in both, and each run gets a fresh creator
 * configured from them. PrepareRun filters the graph, plans the operations, registers an executor
 * in the slot and caches the package; Start then connects the end handler and runs it. Errors and
 * early ends reach the listener as ExecutionCompleted. The package, graph, download manager and
 * database are plain pointers that are not deleted here, so they must stay valid throughout a run.
 */
#include "installclient/engine/strategies/BaseStrategy.h"

#include "core/CoreException.h"
#include "core/Log.h"
#include "core/PathFunctions.h"
#include "installclient/engine/CacheFolderRemoval.h"
#include "installclient/engine/StandardSequenceExecutor.h"
#include "installclient/engine/StatusNames.h"
#include "installclient/engine/strategies/StrategyTexts.h"
#include "installclient/graph/ComponentData.h"
#include "installclient/graph/GraphDump.h"
#include "installclient/graph/PreRequisitesFilter.h"
#include "installclient/package/Package.h"
#include "installclient/product/PackageContent.h"
#include "metavariables/MetaVariablesManager.h"

#include <QFileInfo>

namespace TarvoInstaller {
namespace InstallClient {
namespace InstallerState {

using namespace StrategyTexts;

// Qt needs these types registered before queued signals can carry them. The creator exists from
// the start because the setters write into it.
BaseStrategy::BaseStrategy()
    : sequenceCreator(std::make_unique<SequenceCreator>())
{
    qRegisterMetaType<ExecutionStatus>();
    qRegisterMetaType<std::shared_ptr<IInstallProgressInfo>>();
}

BaseStrategy::~BaseStrategy() = default;

void BaseStrategy::SetDownloadManager(Core::DownloadManager::IDownloadManager* manager)
{
    downloadManager = manager;
}

void BaseStrategy::SetCacheLocations(const QString& installerCache, const QString& downloadCache)
{
    installerCacheLocation = installerCache;
    downloadCacheLocation = downloadCache;
    sequenceCreator->SetCacheLocations(installerCache, downloadCache);
}

void BaseStrategy::SetPackage(Package* value)
{
    package = value;
    // The manifest pointer is read once, at this call; a null package clears it.
    sequenceCreator->packageManifest = value != nullptr ? value->GetManifest() : nullptr;
}

void BaseStrategy::SetGraph(ComponentGraph* value)
{
    graph = value;
}

void BaseStrategy::SetPackageManagerLocation(const QString& path)
{
    sequenceCreator->packageManagerLocation = path;
}

void BaseStrategy::SetLogDir(const QString& path)
{
    sequenceCreator->logDir = path;
}

void BaseStrategy::SetInstallerId(const QString& id)
{
    installerId = id;
    sequenceCreator->installerId = id;
}

void BaseStrategy::SetCacheDatabase(PackageManagerCommon::DB::CacheDatabase* database)
{
    cacheDatabase = database;
}

// Exceptions must not escape from a slot into Qt's event loop. CoreException and std::exception
// become a logged error and a Fail; other types pass through. A body that ends the run itself must
// return normally, or ExecutionCompleted is emitted twice.
void BaseStrategy::Guarded(const std::function<void()>& body)
{
    QString reason;
    try
    {
        body();
        return;
    }
    catch (const Core::CoreException& e)
    {
        reason = e.GetReason();
    }
    catch (const std::exception& e)
    {
        reason = QString::fromLocal8Bit(e.what());
    }
    Core::Log::LogUserError(ExecutionError.arg(reason));
    emit ExecutionCompleted(ExecutionStatus::Fail);
}

// Only the values copied here survive into the next run. Session ids are not among them, so each
// plan has to set its own. The manifest, package manager path and log folder have no other copy in
// this class and must be read before the old creator is replaced.
void BaseStrategy::ResetCreator()
{
    auto fresh = std::make_unique<SequenceCreator>();
    fresh->SetCacheLocations(installerCacheLocation, downloadCacheLocation);
    fresh->installerId = installerId;
    fresh->packageManifest = sequenceCreator->packageManifest;
    fresh->packageManagerLocation = sequenceCreator->packageManagerLocation;
    fresh->logDir = sequenceCreator->logDir;
    sequenceCreator = std::move(fresh);
}

// Callers must have checked graph for null. Only the value 1 counts as selected.
bool BaseStrategy::RootSelected() const
{
    return graph->root != nullptr && graph->root->data.selected == 1;
}

QString BaseStrategy::PackageFolderName() const
{
    QString const id = package->GetObjectId();
    if (!IsSafeFolderName(id))
        throw Core::CoreException(UnsafePackageId.arg(id));
    return id;
}

// Planning errors of type CoreException end the run here with Fail and a null result; other
// exceptions go to the caller, which is expected to run this inside Guarded.
ISequenceExecutor* BaseStrategy::PrepareRun(const PlannedRun& run, ExecutorSlot& slot)
{
    if (graph == nullptr)
        throw Core::InvalidOperationException(UninitializedGraph);
    Core::Log::LogMessage(run.start);
    PreRequisitesFilter(graph, run.filterMode,
        DataModel::PreRequisiteSequence::InstallationCondition, nullptr)
        .Execute();
    DumpGraphAsDot(graph, run.dotSuffix);
    DumpGraphState(graph, true);
    // Checked after the filter has run, so any change it makes to the root's selection counts.
    if (!RootSelected())
    {
        Core::Log::LogError(run.rootDeselected);
        emit ExecutionCompleted(ExecutionStatus::Fail);
        return nullptr;
    }
    Core::Log::LogMessage(run.generate);
    ResetCreator();
    auto sequence = std::make_unique<OperationsSequence>();
    try
    {
        run.plan(*sequence);
    }
    catch (const Core::CoreException& e)
    {
        Core::Log::LogError(run.generateFailed.arg(e.GetReason()));
        emit ExecutionCompleted(ExecutionStatus::Fail);
        return nullptr;
    }
    auto executor =
        std::make_unique<StandardSequenceExecutor>(std::move(sequence), downloadManager);
    // Registered before the caching below, so a refused run ends with Cancel without writing to
    // the cache. The executor is then freed by its unique_ptr.
    if (!slot.Store(executor.get(), stopRequested, true))
    {
        emit ExecutionCompleted(ExecutionStatus::Cancel);
        return nullptr;
    }
    try
    {
        Core::Log::LogMessage(CreateCache.arg(installerCacheLocation));
        RemoveAbandonedSetAsideFolders(installerCacheLocation);
        if (package != nullptr)
        {
            // Called for its check alone: an unsafe package id throws before anything is cached
            // under the installer cache.
            PackageFolderName();
            PackageContent::Of(*package).CacheTo(installerCacheLocation);
        }
        // Only the file name is kept and placed under the logs folder of the install directory: a
        // user log "/tmp/a.log" is recorded as "a.log" there. The root is known to be non-null
        // since RootSelected.
        QString const userLog = QFileInfo(Core::Log::GetLogFilePath(true)).fileName();
        if (package != nullptr && !userLog.isEmpty() && graph->root->data.metaVariables)
            package->SetUserLogFileLocation(
                Core::IO::JoinPath(graph->root->data.metaVariables
                                       ->GetValue(Core::installDirVariableName())
                                       .toString(),
                    LogsFolder, userLog));
    }
    catch (...)
    {
        // The executor never ran: it goes with this run.
        slot.Clear();
        throw;
    }
    Core::Log::LogUserMessage(run.startSequence);
    ForwardExecutorSignals(executor.get());
    // Ownership passes to the caller, and Start arranges the deletion once Finished is emitted.
    return executor.release();
}

// Finished is left out because Start connects it to the strategy's own handler. Unique connections
// keep a repeated call from delivering a signal twice.
void BaseStrategy::ForwardExecutorSignals(ISequenceExecutor* executor)
{
    connect(executor, &ISequenceExecutor::DownloadProgress, this,
        &IInstallStrategy::DownloadProgress, Qt::UniqueConnection);
    connect(executor, &ISequenceExecutor::FileIntegrityCheckProgress, this,
        &IInstallStrategy::FileIntegrityCheckProgress, Qt::UniqueConnection);
    connect(executor, &ISequenceExecutor::ConnectionError, this, &IInstallStrategy::ConnectionError,
        Qt::UniqueConnection);
    connect(executor, &ISequenceExecutor::PayloadDownloadFailed, this,
        &IInstallStrategy::PayloadDownloadFailed, Qt::UniqueConnection);
    connect(executor, &ISequenceExecutor::OperationStarted, this,
        &IInstallStrategy::OperationStarted, Qt::UniqueConnection);
    connect(executor, &ISequenceExecutor::SequenceReadyRun, this, &IInstallStrategy::ReadyToStart,
        Qt::UniqueConnection);
}

// Only logs; the caller still has to emit ExecutionCompleted. Every status other than Success is
// logged as an error and returns false.
bool BaseStrategy::ReportEnd(ExecutionStatus status, const QString& finished,
    const QString& succeeded, const QString& statusFormat)
{
    Core::Log::LogMessage(finished);
    if (status == ExecutionStatus::Success)
    {
        Core::Log::LogUserMessage(succeeded);
        return true;
    }
    QString name;
    try
    {
        name = ExecutionStatusName(status);
    }
    catch (const Core::CoreException& e)
    {
        // An unnamed status still ends the run; the log says why it has no name.
        name = e.GetReason();
    }
    Core::Log::LogUserError(statusFormat.arg(name));
    return false;
}

void BaseStrategy::EmitProcessCompleted()
{
    auto progress = std::make_shared<InstallProgressBase>(ProcessCompleted);
    progress->SetProgress(100);
    emit OperationStarted(progress, true);
}

} // namespace InstallerState
} // namespace InstallClient
} // namespace TarvoInstaller
