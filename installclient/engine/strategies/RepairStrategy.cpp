/*
 * Describes a repair run as a PlannedRun and starts the executor that PrepareRun returns, or
 * nothing if it returns null. Stop and Resume reach that executor through the slot, which
 * completion empties first.
 */
#include "installclient/engine/strategies/RepairStrategy.h"

#include "installclient/engine/strategies/StrategyTexts.h"
#include "packagemanagercommon/Session.h"

namespace TarvoInstaller {
namespace InstallClient {
namespace InstallerState {

using namespace StrategyTexts;

void RepairStrategy::Execute()
{
    Guarded([this] {
        PlannedRun run{ Core::Repair, RepairStart, RepairSuffix, RepairRootDeselected,
            RepairGenerate, RepairGenerateFailed, RepairStartSequence,
            [this](OperationsSequence& sequence) {
                // A repair plan gets one session id, set before the planning call that has no
                // argument for it.
                sequenceCreator->repairSessionId =
                    PackageManagerCommon::Session::GenerateSessionId();
                sequenceCreator->CreateRepairSequence(sequence, graph, package);
            } };
        if (ISequenceExecutor* started = PrepareRun(run, executor))
            Start(started, &RepairStrategy::RepairCompleted);
    });
}

void RepairStrategy::Stop()
{
    executor.Stop(stopRequested);
}

void RepairStrategy::Resume()
{
    executor.Resume(stopRequested);
}

void RepairStrategy::RepairCompleted(ExecutionStatus status)
{
    executor.Clear();
    // The process message depends on ReportEnd's result, while ExecutionCompleted follows for each
    // status.
    if (ReportEnd(status, RepairFinished, RepairSucceeded, RepairStatus))
        EmitProcessCompleted();
    emit ExecutionCompleted(status);
}

} // namespace InstallerState
} // namespace InstallClient
} // namespace TarvoInstaller
