/*
 * Clears the way for a package-manager session and later closes it: the first operation deletes a
 * stale session file from the log folder, the second starts an external process to complete the
 * session. Results go out through the Finished signal, directly from Run for the deletion and
 * normally from a process callback for the completion. The last class is built from an existing
 * removal, takes over its configuration and differs in action, texts and log subjects.
 */
#include "installclient/engine/operations/SessionOperations.h"

#include "core/Log.h"
#include "core/PathFunctions.h"
#include "core/commandline/PackageManagerCommandLineBuilder.h"
#include "installclient/engine/EngineTexts.h"
#include "installclient/engine/operations/PackageManagerLauncher.h"
#include "packagemanagercommon/Session.h"

#include <QFile>

namespace TarvoInstaller {
namespace InstallClient {
namespace Operations {

using namespace EngineTexts;

PrepareOperation::PrepareOperation(const QString& id, const QString& description)
    : IOperation(id)
    , description(description)
{
}

// Built from the session id on each call, so the id given to the constructor is not the one
// returned here.
QString PrepareOperation::GetId() const
{
    return PrepareOperationId.arg(sessionId);
}

std::unique_ptr<InstallProgressBase> PrepareOperation::GetProgressInfo() const
{
    return std::make_unique<InstallProgressBase>(description);
}

QString PrepareOperation::GetDescription() const
{
    return description;
}

void PrepareOperation::Run()
{
    QString const sessionObjectId =
        PackageManagerCommon::Session::GenerateSessionObjectId(sessionId);
    Core::Log::LogMessage(PrepareLaunched.arg(sessionId));
    QString const path = Core::IO::JoinPath(logDirectory, SessionFileName.arg(sessionObjectId));
    // A missing file is only logged and still counts as success; the operation fails only when an
    // existing file cannot be removed.
    if (QFile::exists(path))
    {
        if (!QFile::remove(path))
        {
            emit Finished(OperationCompletionStatus::Fail);
            Core::Log::LogMessage(SessionFileNotDeleted.arg(path));
            return;
        }
    }
    else
    {
        Core::Log::LogMessage(SessionFileMissing.arg(path));
    }
    emit Finished(OperationCompletionStatus::Success);
}

CompleteOperation::CompleteOperation(const QString& id, const QString& description)
    : IOperation(id)
    , description(description)
{
    rollbackDisabled = true;
}

std::unique_ptr<InstallProgressBase> CompleteOperation::GetProgressInfo() const
{
    return std::make_unique<InstallProgressBase>(description);
}

QString CompleteOperation::GetDescription() const
{
    return description;
}

void CompleteOperation::Run()
{
    Core::Log::LogMessage(CompleteFirstLine.arg(GetId()));
    Core::CommandLine::PackageManagerCommandLineBuilder builder;
    builder.SetAction(CompleteSessionAction);
    if (!sessionId.isEmpty())
        builder.SetSession(sessionId);
    builder.SetLogDir(logDirectory);
    QStringList const arguments = builder.GetArguments(false);
    Core::Log::LogMessage(
        CompleteLaunch.arg(PackageManagerCommon::Session::GenerateSessionObjectId(sessionId),
            packageManagerLocation, arguments.join(QLatin1Char(' '))));
    // A second Run stops here without emitting Finished, because the report belongs to the first
    // launch.
    if (started)
    {
        Core::Log::LogWarning(AlreadyStarted);
        return;
    }
    started = true;
    // Cleared before the launch: the launcher gets a pointer to this buffer, and ProcessFinished
    // adds its content to the warning.
    processOutput.clear();
    LaunchPackageManager(
        this, packageManagerLocation, arguments, &processOutput,
        [this](int exitCode, QProcess::ExitStatus exitStatus) {
            ProcessFinished(exitCode, exitStatus);
        },
        [this](const QString& reason) {
            // This callback and ProcessFinished share the flag, so Finished is emitted once even
            // if a process reports both an error and an end.
            if (reported)
                return;
            reported = true;
            Core::Log::LogUserInterfaceError(ProgramNotStarted.arg(packageManagerLocation, reason));
            emit Finished(OperationCompletionStatus::Fail);
        });
}

void CompleteOperation::ProcessFinished(int exitCode, QProcess::ExitStatus exitStatus)
{
    if (reported)
        return;
    reported = true;
    Core::Log::LogMessage(CompleteExit.arg(static_cast<int>(exitStatus)).arg(exitCode));
    // Exit code 0 after a normal exit is a success; exit code 1, or a crash with any code, goes on
    // to the warning and SuccessWithFail.
    if (exitStatus == QProcess::NormalExit && exitCode <= 0)
    {
        emit Finished(OperationCompletionStatus::Success);
        return;
    }
    QString text = CompleteFailed;
    if (!processOutput.isEmpty())
        text += CompleteDetails + processOutput;
    Core::Log::Instance().Message(Core::Log::Warning, true, text);
    Core::Log::Instance().Message(Core::Log::Warning, false, text);
    emit Finished(OperationCompletionStatus::SuccessWithFail);
}

// The removal must not be null. The base starts with null actions; TakeOver then brings in those
// of the removal and leaves it without its post action.
UnregisterOperation::UnregisterOperation(RemoveOperation* removal)
    : PackageManagerOperation(removal->GetId(), nullptr, nullptr,
        { UnregisterAction, UnregisterFirstLine, UnregisterLaunch, RemoveExit, UnregisterFailure,
            Unregistering, UnregisterDescription })
{
    TakeOver(*removal);
}

QString UnregisterOperation::FirstLineSubject() const
{
    return GetObjectId();
}

QString UnregisterOperation::LaunchSubject() const
{
    return GetObjectId();
}

} // namespace Operations
} // namespace InstallClient
} // namespace TarvoInstaller
