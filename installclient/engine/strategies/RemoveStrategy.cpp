/*
 * Plans a removal directly from the graph and builds its own executor, without PrepareRun or an
 * executor slot, since Stop and Resume do nothing in this mode. The completion handler logs the
 * end, clears the package's cache folder if ReportEnd returns true, and emits ExecutionCompleted
 * last.
 */
#include "installclient/engine/strategies/RemoveStrategy.h"

#include "core/CoreException.h"
#include "core/GlobalVariables.h"
#include "core/Log.h"
#include "core/PathFunctions.h"
#include "installclient/engine/CacheFolderRemoval.h"
#include "installclient/engine/StandardSequenceExecutor.h"
#include "installclient/engine/strategies/StrategyTexts.h"
#include "installclient/graph/GraphDump.h"
#include "installclient/package/Package.h"
#include "packagemanagercommon/Session.h"

#include <QDir>

namespace TarvoInstaller {
namespace InstallClient {
namespace InstallerState {

using namespace StrategyTexts;

void RemoveStrategy::Execute()
{
    Guarded([this] {
        // The planner needs a graph: a removal without one ends like the other modes.
        if (graph == nullptr)
            throw Core::InvalidOperationException(UninitializedGraph);
        DumpGraphAsDot(graph, RemoveSuffix);
        DumpGraphState(graph, true);
        Core::Log::LogMessage(RemoveStart);
        ResetCreator();
        auto sequence = std::make_unique<OperationsSequence>();
        sequenceCreator->removeSessionId = PackageManagerCommon::Session::GenerateSessionId();
        try
        {
            sequenceCreator->CreateRemoveSequence(*sequence, graph);
        }
        catch (const Core::CoreException& e)
        {
            // A planning failure ends the run here: the return leaves the lambda before an
            // executor exists, so RemoveCompleted does not report a second end.
            Core::Log::LogError(RemoveGenerateFailed.arg(e.GetReason()));
            emit ExecutionCompleted(ExecutionStatus::Fail);
            return;
        }
        // The executor takes over the sequence; the local pointer is null from here on.
        auto* executor = new StandardSequenceExecutor(std::move(sequence), downloadManager);
        Core::Log::LogUserMessage(RemoveStartSequence);
        // Both progress signals are forwarded before Start, so those of the first operation are
        // not missed.
        connect(executor, &ISequenceExecutor::DownloadProgress, this,
            &IInstallStrategy::DownloadProgress, Qt::UniqueConnection);
        connect(executor, &ISequenceExecutor::OperationStarted, this,
            &IInstallStrategy::OperationStarted, Qt::UniqueConnection);
        Start(executor, &RemoveStrategy::RemoveCompleted, Qt::DirectConnection);
    });
}

void RemoveStrategy::RemoveCompleted(ExecutionStatus status)
{
    if (ReportEnd(status, RemoveFinished, RemoveSucceeded, RemoveStatus))
    {
        // The object id becomes a folder name below the cache root. Without a package, or with an
        // id that fails the name check, the deletion is skipped, and the run still ends as
        // completed.
        if (package != nullptr && IsSafeFolderName(package->GetObjectId()))
        {
            QString const folder =
                Core::IO::JoinPath(installerCacheLocation, package->GetObjectId());
            Core::Log::LogMessage(RemovingCacheDir.arg(QDir(folder).absolutePath()));
            RemoveCacheFolder(folder, installerCacheLocation, Core::packageManifestFileName());
        }
        EmitProcessCompleted();
    }
    emit ExecutionCompleted(status);
}

} // namespace InstallerState
} // namespace InstallClient
} // namespace TarvoInstaller
