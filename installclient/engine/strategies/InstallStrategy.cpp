/*
 * Describes an install or modify run as a PlannedRun, a set of texts plus a planning callback, and
 * starts the executor that PrepareRun hands back. The slot given to PrepareRun is the one that
 * Stop and Resume act on, and completion empties it before the result is reported.
 */
#include "installclient/engine/strategies/InstallStrategy.h"

#include "installclient/engine/strategies/StrategyTexts.h"
#include "packagemanagercommon/Session.h"

namespace TarvoInstaller {
namespace InstallClient {
namespace InstallerState {

using namespace StrategyTexts;

void InstallStrategy::Execute()
{
    Guarded([this] {
        PlannedRun run{ Core::Install, InstallStart, InstallSuffix, InstallRootDeselected,
            InstallGenerate, InstallGenerateFailed, InstallStartSequence,
            [this](OperationsSequence& sequence) {
                // Both session ids and the cache database are set on the creator first, because
                // the planning call receives only the sequence, graph and package.
                sequenceCreator->installSessionId =
                    PackageManagerCommon::Session::GenerateSessionId();
                sequenceCreator->removeSessionId =
                    PackageManagerCommon::Session::GenerateSessionId();
                sequenceCreator->SetCacheDb(cacheDatabase);
                sequenceCreator->CreateModifySequence(sequence, graph, package);
            } };
        if (ISequenceExecutor* started = PrepareRun(run, executor))
            Start(started, &InstallStrategy::InstallationCompleted);
    });
}

void InstallStrategy::Stop()
{
    executor.Stop(stopRequested);
}

void InstallStrategy::Resume()
{
    executor.Resume(stopRequested);
}

void InstallStrategy::InstallationCompleted(ExecutionStatus status)
{
    executor.Clear();
    if (ReportEnd(status, InstallFinished, InstallSucceeded, InstallStatus))
        EmitProcessCompleted();
    // Emitted for each status, unlike the process message above.
    emit ExecutionCompleted(status);
}

} // namespace InstallerState
} // namespace InstallClient
} // namespace TarvoInstaller
