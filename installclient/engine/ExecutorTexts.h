/*
 * Words the course of a run in the log: start, execution of single operations, package checks and,
 * after a failure, the rollback. The executor name in angle brackets is plain text within the
 * message, not something the logger adds, so log searches depend on it. Lines about one operation
 * carry its id as %1, with the status or a further id behind it, except where a text below says
 * otherwise.
 */
#pragma once

// Log lines and the user-visible error of the sequence executor.

#include <QString>

namespace TarvoInstaller {
namespace InstallClient {
namespace ExecutorTexts {

inline const QString OperationIdMapped = QStringLiteral("Operation id '%1' -> Object id '%2'");
inline const QString StartSequence =
    QStringLiteral("<StandardSequenceExecutor>: Start sequence execution.");
// A refusal to run a finished sequence again, unlike SkipExecution, which is about an operation
// still in progress.
inline const QString AlreadyCompleted = QStringLiteral(
    "<StandardSequenceExecutor>: Sequence will not be executed, because it's already completed.");
inline const QString SkipExecution = QStringLiteral(
    "<StandardOperationsExecutor>: skip execution, another operation is already in progress.");
inline const QString OutOfBounds =
    QStringLiteral("<StandardOperationsExecutor>: operation iterator is out of bounds.");
inline const QString NotReady =
    QStringLiteral("<StandardOperationsExecutor>: operation '%1' is not ready for execution.");
inline const QString StartingExecution = QStringLiteral("Starting execution of operation '%1'.");
// Status is %2 here and in RollbackFinished, so both can be filled in the same way.
inline const QString ExecutionFinished =
    QStringLiteral("Operation '%1' execution is finished with status %2.");
inline const QString ExecutionFailed = QStringLiteral(
    "<StandardSequenceExecutor>: '%1' execution is failed. Rolling back all previous operations.");
// The counterpart of ExecutionFailed: when the first operation fails, no earlier operation exists
// to be rolled back.
inline const QString FirstFailed =
    QStringLiteral("First operation is failed, no need to rollback.");
inline const QString StartRollback =
    QStringLiteral("<StandardSequenceExecutor::OperationExecuteFinished>: start rollback.");
inline const QString AllSucceeded =
    QStringLiteral("<StandardSequenceExecutor>: All operations are succeeded.");
inline const QString SkipRollback = QStringLiteral(
    "StandardOperationsExecutor>: skip rollback, another operation is already in progress.");
inline const QString RollingBack = QStringLiteral("Rolling back changes...");
inline const QString StartingRollback = QStringLiteral("Starting rollback of operation '%1'.");
inline const QString RollbackFinished =
    QStringLiteral("Operation '%1' rollback is finished with status %2.");
// Here %1 is the package and %2 the operation. %3 takes Correct or Incorrect, as in "Package 'a'
// of operation 'b' is checked. Status: Correct."
inline const QString PackageChecked = QStringLiteral(
    "<StandardOperationsExecutor>: Package '%1' of operation '%2' is checked. Status: %3.");
inline const QString Correct = QStringLiteral("Correct");
inline const QString Incorrect = QStringLiteral("Incorrect");
// For a check result that arrives once rollback has begun, when it can no longer clear an
// operation for execution.
inline const QString CheckIgnored = QStringLiteral(
    "<StandardOperationsExecutor>: Package check is ignored, because we are in rollback stage.");
inline const QString NoSuchOperation = QStringLiteral("No such operation id '%1'");
// The order is object id, the operation it is assigned to, then the id received; mixing up the
// last two reverses the meaning.
inline const QString ObjectIdMismatch = QStringLiteral(
    "Object id '%1' is assigned to '%2', but '%3' is received from package collector.");
// A good check lets the waiting operation execute; a bad one, worded next, leads to rollback
// instead.
inline const QString IntegrityOk = QStringLiteral(
    "<StandardOperationsExecutor>: integrity of '%1' is ok. Setting CanExecute to true.");
inline const QString IntegrityIncorrect = QStringLiteral(
    "<StandardOperationsExecutor>: integrity of '%1' is incorrect. Enable rollback.");
// Meant for the user, unlike the lines around it: no executor name, and a headline parted from the
// advice by a line break.
inline const QString IntegrityCheckFailed =
    QStringLiteral("Integrity check failed.\nThere are corrupted or missing file in the package. "
                   "Try to download full installer package from remote source again and re-start "
                   "installation");
inline const QString CollectorFinished =
    QStringLiteral("<StandardOperationsExecutor>: package collector finished. Status: %1.");
inline const QString SequenceFailed =
    QStringLiteral("<StandardOperationsExecutor>: sequence execution is failed.");
// Covers the case where collecting has ended but the operation is still not cleared, so waiting
// longer would not help.
inline const QString CannotExecute =
    QStringLiteral("<StandardOperationsExecutor>: payloads collector is finished, but current "
                   "operation cannot be executed. Need to rollback.");
inline const QString ExecutorThrew =
    QStringLiteral("<StandardSequenceExecutor>: the run is ended by an error: %1");

} // namespace ExecutorTexts
} // namespace InstallClient
} // namespace TarvoInstaller
