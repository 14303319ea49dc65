/*
 * Drives a list of operations as a state machine fed by signals from the package collector and
 * from the operation at work. Run creates the collector and tries the current operation; later
 * steps start from the slots, which run their bodies through Guarded so that an exception ends the
 * run. A package report makes its operation executable, a finished operation moves the position
 * forward, and trouble sets rollbackStage, after which the position moves back to the first entry.
 * The iterator and index must move together, and operationInProgress keeps execution and rollback
 * from overlapping.
 */
#include "installclient/engine/StandardSequenceExecutor.h"

#include "core/Core.h"
#include "core/CoreException.h"
#include "core/Log.h"
#include "installclient/engine/ExecutorTexts.h"
#include "installclient/engine/StatusNames.h"

#include <exception>

namespace TarvoInstaller {
namespace InstallClient {

namespace Texts = ExecutorTexts;
using Operations::IOperation;
using Operations::OperationCompletionStatus;

namespace {

// Both names: the short ones for explicit lookups, the qualified ones that signal
// signatures carry across threads.
void RegisterExecutorTypes()
{
    // The initializer of a local static runs once, so repeated calls cost nothing.
    static const bool registered = [] {
        qRegisterMetaType<ExecutionStatus>("ExecutionStatus");
        qRegisterMetaType<ExecutionStatus>("TarvoInstaller::InstallClient::ExecutionStatus");
        qRegisterMetaType<std::shared_ptr<IInstallProgressInfo>>(
            "std::shared_ptr<IInstallProgressInfo>");
        qRegisterMetaType<std::shared_ptr<IInstallProgressInfo>>(
            "std::shared_ptr<TarvoInstaller::InstallClient::IInstallProgressInfo>");
        qRegisterMetaType<UnifiedPackageIntegrityStatus>(
            "TarvoInstaller::InstallClient::UnifiedPackageIntegrityStatus");
        Operations::RegisterOperationCompletionStatus();
        return true;
    }();
    Q_UNUSED(registered);
}

// Registers the types while static objects are initialized; the constructor calls the function
// again, so an executor built before this line has run is covered too.
const bool typesRegisteredAtStart = (RegisterExecutorTypes(), true);

// A value missing from the map makes EnumToString throw; both callers are inside Guarded, so that
// ends the run instead of escaping from a slot.
QString StatusName(OperationCompletionStatus status)
{
    return Core::EnumToString(status, Operations::operationStatusMap);
}

} // namespace

StandardSequenceExecutor::StandardSequenceExecutor(std::unique_ptr<OperationsSequence>&& sequence,
    Core::DownloadManager::IDownloadManager* downloadManager)
    : sequence(std::move(sequence))
    , downloadManager(downloadManager)
{
    Q_UNUSED(typesRegisteredAtStart);
    RegisterExecutorTypes();
    // The parameter hides the member and has been moved from, hence this->. A null sequence
    // becomes an empty list, for which Run reports Success at once.
    if (!this->sequence)
        this->sequence = std::make_unique<OperationsSequence>();
    for (IOperation* operation : this->sequence->operations)
    {
        // Entries skipped here stay in the list but cannot be matched to a package report, which
        // looks operations up by id.
        if (operation == nullptr || operation->GetId().isEmpty())
            continue;
        // With a duplicate id the later operation replaces the earlier one in the hash, so package
        // reports reach only the later one.
        operationsById.insert(operation->GetId(), operation);
        Core::Log::Instance().Message(Core::Log::Debug, false,
            Texts::OperationIdMapped.arg(operation->GetId(), operation->GetObjectId()));
    }
    current = this->sequence->operations.begin();
}

// Members are destroyed in reverse order of declaration, so the collector goes before the sequence
// whose assemblyData it was given.
StandardSequenceExecutor::~StandardSequenceExecutor() = default;

// Slots can nest: an operation that finishes inside Execute enters a second Guarded below the
// first. The inner one handles its own exception, and the outer step then continues with finished
// set, so steps check that flag after calls that may end the run.
template <class F> void StandardSequenceExecutor::Guarded(F&& step)
{
    if (finished)
        return;
    try
    {
        step();
    }
    catch (const Core::CoreException& e)
    {
        EndByError(e.GetReason());
    }
    catch (const std::exception& e)
    {
        EndByError(QString::fromUtf8(e.what()));
    }
}

void StandardSequenceExecutor::EndByError(const QString& reason)
{
    Core::Log::LogError(Texts::ExecutorThrew.arg(reason));
    // anyExecuted is set just before Execute is called, so an exception thrown by the very first
    // Execute already counts as Rollback, while one thrown earlier gives Fail.
    Finish(anyExecuted ? ExecutionStatus::Rollback : ExecutionStatus::Fail);
}

void StandardSequenceExecutor::Finish(ExecutionStatus status)
{
    if (finished)
        return;
    // Set before the signal, so a listener that calls back into this object finds the run ended,
    // and a Run called from there is not overwritten afterwards.
    finished = true;
    emit Finished(status);
}

void StandardSequenceExecutor::Run()
{
    // A new run may follow an ended one (it then only reports the list complete).
    finished = false;
    Guarded([this] { StartRun(); });
}

void StandardSequenceExecutor::StartRun()
{
    Core::Log::LogMessage(Texts::StartSequence);
    // Destroying the earlier collector also removes its connections, so it emits nothing more into
    // this run.
    collector.reset();
    if (current == sequence->operations.end())
    {
        Core::Log::LogWarning(Texts::AlreadyCompleted);
        Finish(ExecutionStatus::Success);
        return;
    }
    // The ids are announced in execution order before any operation starts; null entries and those
    // without an object id are left out.
    QStringList objectIds;
    for (IOperation* operation : sequence->operations)
        if (operation != nullptr && !operation->GetObjectId().isEmpty())
            objectIds << operation->GetObjectId();
    emit SequenceReadyRun(objectIds);

    // The connections are made before Start because the collector may report packages, or finish,
    // inside that call.
    collector = std::make_unique<UnifiedPackageCollector>(downloadManager);
    UnifiedPackageCollector* c = collector.get();
    connect(c, &UnifiedPackageCollector::UnifiedPackageProcessed, this,
        &StandardSequenceExecutor::PackageChecked, Qt::UniqueConnection);
    connect(c, &UnifiedPackageCollector::Finished, this,
        &StandardSequenceExecutor::PackageCollectorFinished, Qt::UniqueConnection);
    // This signal and the three after it are passed straight on to the listeners and change no
    // state here.
    connect(c, &UnifiedPackageCollector::DownloadProgress, this,
        &ISequenceExecutor::DownloadProgress, Qt::UniqueConnection);
    connect(c, &UnifiedPackageCollector::FileIntegrityCheckProgress, this,
        &ISequenceExecutor::FileIntegrityCheckProgress, Qt::UniqueConnection);
    connect(c, &UnifiedPackageCollector::ConnectionError, this, &ISequenceExecutor::ConnectionError,
        Qt::UniqueConnection);
    connect(c, &UnifiedPackageCollector::PayloadDownloadFailed, this,
        &ISequenceExecutor::PayloadDownloadFailed, Qt::UniqueConnection);
    c->Start(sequence->assemblyData);
    // The collector may have ended the run already (no files, or all reported at once).
    if (!finished)
        TryExecCurrentOperation();
}

// May be called from another thread, hence the atomic flag. A running operation is not
// interrupted: its Finished slot sees the request and begins the rollback with that same
// operation. If none is running, the collector's Finished(Cancel) starts the rollback.
void StandardSequenceExecutor::Stop()
{
    stopRequested.exchange(true);
    // The collector belongs to this object's thread: the call is handed there.
    QMetaObject::invokeMethod(this, [this] {
        if (collector && !finished)
            Guarded([this] { collector->Stop(); });
    });
}

// Withdraws the stop request but not a rollback already decided, since rollbackStage stays set.
// Such a rollback then ends as Rollback rather than Cancel, because the flag is read again at the
// end.
void StandardSequenceExecutor::Resume()
{
    stopRequested.exchange(false);
    QMetaObject::invokeMethod(this, [this] {
        if (collector && !finished)
            Guarded([this] { collector->Resume(); });
    });
}

// Needs a current entry that exists and is not null; its caller has just obtained that entry from
// StepTarget.
std::unique_ptr<IInstallProgressInfo> StandardSequenceExecutor::CreateOperationProgress()
{
    std::unique_ptr<InstallProgressBase> progress = (*current)->GetProgressInfo();
    progress->SetProgress(OperationPercentage(static_cast<int>(index),
        static_cast<int>(sequence->operations.size())));
    return progress;
}

bool StandardSequenceExecutor::AtFirst() const
{
    return current == sequence->operations.begin();
}

// Callers must rule out AtFirst before this: at the first entry the iterator would leave the list
// and the unsigned index would wrap around from 0.
void StandardSequenceExecutor::StepBack()
{
    --current;
    --index;
}

IOperation* StandardSequenceExecutor::StepTarget(const QString& busyText)
{
    // One flag covers both execution and rollback. Returning null loses nothing, because the
    // Finished slot of the running operation picks the next step.
    if (operationInProgress)
    {
        Core::Log::LogMessage(busyText);
        return nullptr;
    }
    if (current == sequence->operations.end())
        throw Core::InvalidOperationException(Texts::OutOfBounds);
    return *current;
}

// Looks only at the current operation, whichever package was just reported. If the package of the
// third operation arrives first, the first one is still not ready and this returns; the third
// starts when the position reaches it.
void StandardSequenceExecutor::TryExecCurrentOperation()
{
    IOperation* operation = StepTarget(Texts::SkipExecution);
    if (operation == nullptr)
        return;
    if (!operation->CanExecute())
    {
        Core::Log::LogMessage(Texts::NotReady.arg(operation->GetObjectId()));
        return;
    }
    if (executeConnection)
        disconnect(executeConnection);
    executeConnection = connect(operation, &IOperation::Finished, this,
        &StandardSequenceExecutor::OperationExecuteFinished, Qt::UniqueConnection);
    Core::Log::LogUserMessage(Texts::StartingExecution.arg(operation->GetObjectId()));
    std::shared_ptr<IInstallProgressInfo> progress = CreateOperationProgress();
    emit OperationStarted(progress, operation->DisableRollback());
    // Both flags must be set before Execute, because a Finished arriving inside it clears
    // operationInProgress and may already start the next operation.
    operationInProgress = true;
    anyExecuted = true;
    // Finished may arrive inside this call; nothing after it touches the state.
    operation->Execute();
}

void StandardSequenceExecutor::OperationExecuteFinished(OperationCompletionStatus completionStatus)
{
    Guarded([this, completionStatus] {
        // An operation emits the same Finished signal after Execute and after Rollback, so this
        // connection has to go before a rollback, or its result would be taken for an execution
        // result.
        if (executeConnection)
            disconnect(executeConnection);
        IOperation* operation = *current;
        Core::Log::LogUserMessage(
            Texts::ExecutionFinished.arg(operation->GetObjectId(), StatusName(completionStatus)));
        // Cleared before the next step is chosen, as StepTarget refuses to hand out an operation
        // while it is set.
        operationInProgress = false;
        // Plain success leaves result alone, so one SuccessWithFail stays the outcome however many
        // operations succeed after it.
        if (completionStatus == OperationCompletionStatus::SuccessWithFail)
            result = ExecutionStatus::SuccessWithFail;
        else if (completionStatus == OperationCompletionStatus::Fail)
        {
            Core::Log::LogError(Texts::ExecutionFailed.arg(operation->GetObjectId()));
            result = ExecutionStatus::Rollback;
            rollbackStage = true;
            // The failed operation is not rolled back itself. If the one at index 2 fails, the
            // position drops to 1 and the rollback covers 1 and then 0; if the one at index 0
            // fails, nothing is left to undo.
            if (AtFirst())
            {
                Core::Log::LogMessage(Texts::FirstFailed);
                Finish(result);
                return;
            }
            StepBack();
        }
        if (rollbackStage || stopRequested.load())
        {
            // Must be set before the collector is stopped: its Finished(Cancel) then returns early
            // in PackageCollectorFinished instead of stepping back a second time.
            rollbackStage = true;
            Core::Log::LogMessage(Texts::StartRollback);
            if (collector)
                collector->Stop();
            RollbackCurrentOperation();
            return;
        }
        ++index;
        ++current;
        if (current != sequence->operations.end())
            TryExecCurrentOperation();
        else
        {
            Core::Log::LogMessage(Texts::AllSucceeded);
            Finish(result);
        }
    });
}

void StandardSequenceExecutor::RollbackCurrentOperation()
{
    // PackageChecked calls this after stopping the collector, which may already have ended the
    // run.
    if (finished)
        return;
    IOperation* operation = StepTarget(Texts::SkipRollback);
    if (operation == nullptr)
        return;
    if (rollbackConnection)
        disconnect(rollbackConnection);
    rollbackConnection = connect(operation, &IOperation::Finished, this,
        &StandardSequenceExecutor::OperationRollbackFinished, Qt::UniqueConnection);
    auto progress = std::make_shared<InstallProgressBase>(Texts::RollingBack);
    progress->SetProgress(OperationPercentage(static_cast<int>(index),
        static_cast<int>(sequence->operations.size())));
    Core::Log::LogUserMessage(Texts::StartingRollback.arg(operation->GetObjectId()));
    // True stands where an executing operation passes its DisableRollback() value.
    emit OperationStarted(progress, true);
    operationInProgress = true;
    operation->Rollback();
}

void StandardSequenceExecutor::OperationRollbackFinished(OperationCompletionStatus completionStatus)
{
    Guarded([this, completionStatus] {
        if (rollbackConnection)
            disconnect(rollbackConnection);
        Core::Log::LogUserMessage(
            Texts::RollbackFinished.arg((*current)->GetObjectId(), StatusName(completionStatus)));
        operationInProgress = false;
        // A failed rollback does not stop the others: the remaining operations are still rolled
        // back, and the Fail recorded here outlives their successes.
        if (completionStatus == OperationCompletionStatus::Fail)
            result = ExecutionStatus::Fail;
        if (AtFirst())
        {
            if (result != ExecutionStatus::Fail)
                result = stopRequested.load() ? ExecutionStatus::Cancel : ExecutionStatus::Rollback;
            Finish(result);
            return;
        }
        StepBack();
        RollbackCurrentOperation();
    });
}

void StandardSequenceExecutor::PackageChecked(QString opId, QString objId,
    UnifiedPackageIntegrityStatus checkStatus)
{
    Guarded([&] {
        const bool correct = checkStatus == UnifiedPackageIntegrityStatus::Correct;
        Core::Log::LogMessage(
            Texts::PackageChecked.arg(objId, opId, correct ? Texts::Correct : Texts::Incorrect));
        if (rollbackStage)
        {
            Core::Log::LogMessage(Texts::CheckIgnored);
            return;
        }
        // A report for an unknown id is only logged, and the run goes on.
        IOperation* operation = operationsById.value(opId, nullptr);
        if (operation == nullptr)
        {
            Core::Log::LogWarning(Texts::NoSuchOperation.arg(opId));
            return;
        }
        // A mismatched object id is treated like a bad package: both fall through to the refusal
        // and rollback below.
        if (operation->GetObjectId() != objId)
            Core::Log::LogError(Texts::ObjectIdMismatch.arg(operation->GetObjectId(), opId, objId));
        else if (correct)
        {
            Core::Log::LogMessage(Texts::IntegrityOk.arg(objId));
            operation->SetCanExecute(true);
            TryExecCurrentOperation();
            return;
        }
        else
        {
            Core::Log::LogMessage(Texts::IntegrityIncorrect.arg(objId));
            Core::Log::LogUserInterfaceError(Texts::IntegrityCheckFailed);
        }
        operation->SetCanExecute(false);
        // Answers at once with Finished(Cancel), which may start or even end the rollback.
        if (collector)
            collector->Stop();
        // If an operation is still running, the call below only logs that it is busy;
        // OperationExecuteFinished sees this flag and starts the rollback later.
        rollbackStage = true;
        RollbackCurrentOperation();
    });
}

void StandardSequenceExecutor::PackageCollectorFinished(ExecutionStatus status)
{
    Guarded([this, status] {
        Core::Log::LogMessage(Texts::CollectorFinished.arg(ExecutionStatusName(status)));
        if (current == sequence->operations.end())
            return;
        IOperation* operation = *current;
        // When the collector ends without a cancel, an executable current operation is running or
        // can be started by the other steps, so nothing is done here.
        const bool canExecute = operation == nullptr || operation->CanExecute();
        if (status == ExecutionStatus::Cancel)
        {
            // This is the answer to a Stop made by the rollback itself, which is already under
            // way.
            if (rollbackStage)
                return;
            Core::Log::LogMessage(Texts::SequenceFailed);
        }
        else if (canExecute || rollbackStage)
            return;
        if (!canExecute)
            Core::Log::LogMessage(Texts::CannotExecute);
        rollbackStage = true;
        if (operationInProgress)
            return;
        if (AtFirst())
        {
            // Nothing ran: a stop while the first operation waits is the user's cancel.
            Finish(stopRequested.load() ? ExecutionStatus::Cancel : ExecutionStatus::Rollback);
            return;
        }
        // The current operation was still waiting and has nothing to undo. With index 2 waiting,
        // the rollback begins at 1.
        StepBack();
        RollbackCurrentOperation();
    });
}

} // namespace InstallClient
} // namespace TarvoInstaller
