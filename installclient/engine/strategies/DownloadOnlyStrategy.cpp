/*
 * Downloads a package into a new folder and completes it with the data needed to install from
 * there. The package should be set before the download location, because its object id names the
 * result folder, and the location must be set before Execute. Execute points both caches into that
 * folder, plans the downloads and starts an executor that Stop and Resume reach through the slot.
 * After a successful download the data model and a configuration manifest are written, and only
 * then is the run reported as successful.
 */
#include "installclient/engine/strategies/DownloadOnlyStrategy.h"

#include "core/CoreException.h"
#include "core/GlobalVariables.h"
#include "core/Log.h"
#include "core/PathFunctions.h"
#include "installclient/engine/StandardSequenceExecutor.h"
#include "installclient/engine/strategies/StrategyTexts.h"
#include "installclient/graph/GraphDump.h"
#include "installclient/package/Package.h"
#include "installclient/product/PackageContent.h"

namespace TarvoInstaller {
namespace InstallClient {
namespace InstallerState {

using namespace StrategyTexts;

namespace {

constexpr int uniqueNameAttempts = 1024;

}

// The unused name is chosen here and not in Execute, and the signal tells listeners the result,
// which can differ from the location they passed. Without a package the location itself is the
// base name.
void DownloadOnlyStrategy::SetDownloadLocation(const QString& location)
{
    downloadLocation = location;
    if (package != nullptr)
        resultLocation = Core::IO::GetUserFriendlyNonExistingFileName(Core::IO::JoinPath(location,
                                                                          package->GetObjectId()),
            uniqueNameAttempts);
    else
    {
        Core::Log::LogWarning(PackageUnset);
        resultLocation = Core::IO::GetUserFriendlyNonExistingFileName(location, uniqueNameAttempts);
    }
    emit DownloadLocationResultAssigned(resultLocation);
}

QString DownloadOnlyStrategy::GetPackagesLocation() const
{
    return Core::IO::JoinPath(resultLocation, PackagesFolder);
}

void DownloadOnlyStrategy::Execute()
{
    Guarded([this] {
        // Must come first, since RootSelected dereferences the graph.
        if (graph == nullptr)
            throw Core::InvalidOperationException(UninitializedGraph);
        DumpGraphState(graph, true);
        Core::Log::LogMessage(DownloadStart);
        // Both caches become the packages folder of the result, so the planned operations and the
        // manifest written by WriteDataModel use the same place.
        SetCacheLocations(GetPackagesLocation(), GetPackagesLocation());
        if (!RootSelected())
        {
            Core::Log::LogError(DownloadRootDeselected);
            emit ExecutionCompleted(ExecutionStatus::Fail);
            return;
        }
        Core::Log::LogMessage(DownloadGenerate);
        ResetCreator();
        auto sequence = std::make_unique<OperationsSequence>();
        try
        {
            sequenceCreator->CreateDownloadSequence(*sequence, graph, package, resultLocation,
                downloadManager);
        }
        catch (const Core::CoreException& e)
        {
            Core::Log::LogError(DownloadGenerateFailed.arg(e.GetReason()));
            emit ExecutionCompleted(ExecutionStatus::Fail);
            return;
        }
        auto* started = new StandardSequenceExecutor(std::move(sequence), downloadManager);
        // Stored before Start, because a sequence that finishes within Run calls DownloadCompleted
        // at once, and that clears the slot. Storing it later would leave a pointer to an executor
        // due for deletion.
        executor.Store(started, stopRequested, false);
        Core::Log::LogUserMessage(DownloadStartSequence);
        ForwardExecutorSignals(started);
        Start(started, &DownloadOnlyStrategy::DownloadCompleted);
    });
}

void DownloadOnlyStrategy::Stop()
{
    executor.Stop(stopRequested);
}

void DownloadOnlyStrategy::Resume()
{
    executor.Resume(stopRequested);
}

void DownloadOnlyStrategy::DownloadCompleted(ExecutionStatus status)
{
    // The same Finished signal schedules the executor's deletion, so the slot must let go of it
    // first.
    executor.Clear();
    ExecutionStatus result = status;
    if (ReportEnd(status, DownloadFinished, DownloadSucceeded.arg(resultLocation), DownloadStatus))
    {
        try
        {
            WriteDataModel();
            // Comes after WriteDataModel, so the 100 percent progress is not sent when writing
            // throws.
            EmitProcessCompleted();
        }
        catch (const Core::CoreException& e)
        {
            // Without its data model the folder is no installation source: the run failed.
            Core::Log::LogUserError(ExecutionError.arg(e.GetReason()));
            result = ExecutionStatus::Fail;
        }
    }
    emit ExecutionCompleted(result);
}

void DownloadOnlyStrategy::WriteDataModel()
{
    if (package == nullptr)
        throw Core::InvalidOperationException(PackageUnset);
    PackageContent& content = PackageContent::Of(*package);
    content.CopyDataModel(GetPackagesLocation());
    QString const manifest =
        Core::IO::JoinPath(downloadCacheLocation, Core::downloadConfigurationManifestFileName());
    // The return code is turned into an exception so that DownloadCompleted handles it like other
    // errors and changes the result to Fail.
    if (content.WriteDownloadConfigurationManifest(manifest, graph) != Core::ReturnCode::Success)
        throw Core::CoreException(DownloadConfigNotWritten.arg(manifest));
}

} // namespace InstallerState
} // namespace InstallClient
} // namespace TarvoInstaller
