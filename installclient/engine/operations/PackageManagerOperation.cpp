/*
 * Builds the command line for one package-manager run, launches the program and turns its exit
 * into a completion status. Run collects the properties and options and hands them to the
 * launcher; afterwards either StartFailed or ProcessFinished reports the end. The started and
 * reported flags prevent a second launch and a second report. Subclasses supply the texts and log
 * subjects and may add options.
 */
#include "installclient/engine/operations/PackageManagerOperation.h"

#include "core/Log.h"
#include "core/PathFunctions.h"
#include "core/commandline/PackageManagerCommandLineBuilder.h"
#include "installclient/engine/EngineTexts.h"
#include "installclient/engine/operations/PackageManagerLauncher.h"

namespace TarvoInstaller {
namespace InstallClient {
namespace Operations {

PackageManagerOperation::PackageManagerOperation(const QString& id,
    std::shared_ptr<IPreOperationAction> preAction, IPostOperationAction* postAction, Texts texts)
    : UnifiedPackageOperationBase(id, std::move(preAction), postAction)
    , texts(std::move(texts))
{
}

std::unique_ptr<InstallProgressBase> PackageManagerOperation::GetProgressInfo() const
{
    return MakeProgress(texts.progressWord);
}

QString PackageManagerOperation::GetDescription() const
{
    return texts.description.arg(GetObjectId());
}

void PackageManagerOperation::Run()
{
    Core::Log::LogMessage(texts.firstLine.arg(FirstLineSubject()));
    // Has to come before the loop that turns properties into arguments. The action empties the
    // hash first, so values set earlier do not survive this call.
    if (preAction)
        preAction->RetreiveProperties(properties);

    Core::CommandLine::PackageManagerCommandLineBuilder builder;
    builder.SetAction(texts.action);
    AddOwnOptions(builder);
    if (!sessionId.isEmpty())
        builder.SetSession(sessionId);
    if (!productId.isEmpty())
        builder.SetProduct(productId, productVersion, productLanguage);
    if (!componentManifestPath.isEmpty())
        builder.SetComponentManifest(componentManifestPath);
    // QHash has no fixed iteration order, so the properties may be logged and appended in a
    // different order from run to run.
    for (auto it = properties.cbegin(); it != properties.cend(); ++it)
    {
        Core::Log::LogMessage(EngineTexts::PropertyAdded.arg(it.key(), it.value()));
        builder.AppendProperty(it.key(), it.value());
    }
    builder.SetLogDir(logDirectory);

    QStringList const arguments = builder.GetArguments(false);
    // One arg call with all three values keeps percent markers inside a path or argument from
    // being replaced in turn.
    Core::Log::LogMessage(texts.launchLine.arg(LaunchSubject(), packageManagerLocation,
        arguments.join(QLatin1Char(' '))));
    if (started)
    {
        Core::Log::LogWarning(EngineTexts::AlreadyStarted);
        return;
    }
    started = true;
    processOutput.clear();

    LaunchPackageManager(
        this, packageManagerLocation, arguments, &processOutput,
        [this](int exitCode, QProcess::ExitStatus exitStatus) {
            ProcessFinished(exitCode, exitStatus);
        },
        [this](const QString& reason) { StartFailed(reason); });
}

void PackageManagerOperation::StartFailed(const QString& reason)
{
    if (reported)
        return;
    // postAction is not called on this path: the program did not run, so the component's recorded
    // state stays as it is.
    reported = true;
    Core::Log::LogUserInterfaceError(
        EngineTexts::ProgramNotStarted.arg(packageManagerLocation, reason));
    emit Finished(OperationCompletionStatus::Fail);
}

void PackageManagerOperation::ProcessFinished(int exitCode, QProcess::ExitStatus exitStatus)
{
    if (reported)
        return;
    reported = true;
    Core::Log::LogMessage(texts.exitLine.arg(static_cast<int>(exitStatus)).arg(exitCode));
    // After a normal exit, code 3 gives Fail while 0 and -1 give Success; a crash is Fail whatever
    // the code.
    OperationCompletionStatus const status = exitStatus != QProcess::NormalExit || exitCode > 0
        ? OperationCompletionStatus::Fail
        : OperationCompletionStatus::Success;
    // Runs before Finished is emitted, so receivers of the signal find the graph already updated.
    if (postAction)
        postAction->PostComplete(status);
    if (status == OperationCompletionStatus::Fail)
    {
        // processOutput is complete here, because the launcher reads the last output before this
        // call is delivered.
        QString text = texts.failure.arg(ComponentId(), ComponentTitle(), ComponentVersion());
        if (!processOutput.isEmpty())
            text += QLatin1Char('\n') + processOutput;
        Core::Log::LogUserInterfaceError(text);
    }
    emit Finished(status);
}

} // namespace Operations
} // namespace InstallClient
} // namespace TarvoInstaller
