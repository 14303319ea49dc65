// The silent mode's answers to the session: prerequisite results, the update check, download
// failures and the end of the run.

#include "app/InstallExecutorSilent.h"

#include "app/RunModeConsole.h"
#include "app/RunModeKeys.h"
#include "core/GlobalVariables.h"
#include "core/Log.h"
#include "installclient/IInstaller.h"
#include "installclient/ProductUIModel.h"

#include <QDir>

namespace TarvoInstaller {
namespace InstallClient {

namespace {

using Results = QList<PreRequisiteManager::PreRequisiteResult>;

} // namespace

// Title and description are optional, so an empty one is skipped rather than printed as a blank
// line; a result with neither prints nothing.
void InstallExecutorSilent::PrintPrerequsitesToConsole(const Results& results)
{
    for (const PreRequisiteManager::PreRequisiteResult& result : results)
    {
        if (!result.title.isEmpty())
            PrintLine(result.title);
        if (!result.description.isEmpty())
            PrintLine(result.description);
    }
}

// Returns whether the run may go on. With critical results it prints them and ends the run itself,
// so a caller that gets false must simply return and not complete the run again. Warnings are
// printed when nothing critical was found and do not hold the run up.
bool InstallExecutorSilent::StopOnCritical(const Results& critical, const Results& warnings)
{
    if (!critical.isEmpty())
    {
        PrintPrerequsitesToConsole(critical);
        // The code has to be in place before InstallationCompleted is emitted, because that signal
        // ends the event loop in Run.
        exitCode = Core::ReturnCode::Error;
        PrintKey(RunModeKeys::FailPrerequisites);
        installer->SendStatistics(ExecutionStatus::Cancel);
        emit InstallationCompleted();
        return false;
    }
    PrintPrerequsitesToConsole(warnings);
    return true;
}

// Both lists are fetched before StopOnCritical looks at them, so the warnings are queried even
// when a critical result then stops the run.
bool InstallExecutorSilent::CheckActiveProductPrerequsites()
{
    return StopOnCritical(installer->GetPrerequisitesForActiveProduct(
                              DataModel::PreRequisiteType::Critical),
        installer->GetPrerequisitesForActiveProduct(DataModel::PreRequisiteType::Warning));
}

bool InstallExecutorSilent::CheckPrerequsites()
{
    return StopOnCritical(installer->GetCriticalPrerequisites(),
        installer->GetWarningPrerequisites());
}

// The prerequisite checks form a chain: a passed AfterComponentSelection answer requests the check
// before installation, and a passed BeforeInstall answer starts the run. A failed check has
// already ended the run in StopOnCritical, so neither branch needs an else.
void InstallExecutorSilent::CheckPrerequisitesResponse(DataModel::PreRequisiteSequence sequence)
{
    if (sequence == DataModel::PreRequisiteSequence::BeforeInstall)
    {
        if (CheckPrerequsites())
        {
            PrintKey(RunModeKeys::StartInstallation);
            StartRun();
        }
    }
    else if (sequence == DataModel::PreRequisiteSequence::AfterComponentSelection)
    {
        if (CheckPrerequsites())
            installer->CheckPrerequisitesBeforeInstall();
    }
}

void InstallExecutorSilent::ProductUpdatesChecked(ExecutionStatus status,
    QMap<Index, DataModel::Display> updatesInfo)
{
    if (status != ExecutionStatus::Success)
    {
        PrintKey(RunModeKeys::CheckUpdateFailed);
        Complete(Core::ReturnCode::Error);
        return;
    }
    const std::unique_ptr<ProductUIModel> active = installer->GetActiveProductModel();
    // No active product, or none of the updates being for it, means there is nothing to download.
    // That ends the run with Cancel, replacing the Success stored before the check was requested.
    if (!active || !updatesInfo.contains(active->GetIndex()))
    {
        Complete(Core::ReturnCode::Cancel);
        return;
    }
    PrintKey(RunModeKeys::DownloadUpdate);
    // Set before the download begins, so that a connection failure during it goes through the
    // rollback in StopRun instead of ending the run at once.
    runStarted = true;
    installer->StartProductUpdateDownload(active->GetIndex());
}

void InstallExecutorSilent::ConnectionError()
{
    PrintKey(RunModeKeys::ConnectionError);
    StopRun();
}

void InstallExecutorSilent::PayloadDownloadFailed(QString url)
{
    PrintKey(RunModeKeys::RetryDownloadConfirmation);
    PrintLine(url);
    StopRun();
}

void InstallExecutorSilent::StartRun()
{
    runStarted = true;
    installer->StartInstallation();
}

// Two ways out: before the run has started there is nothing to undo and the run ends here;
// afterwards it ends in ProceedInstallationCompleteEvent, once the rollback has finished.
void InstallExecutorSilent::StopRun()
{
    exitCode = Core::ReturnCode::Error;
    installer->SendStatistics(ExecutionStatus::Cancel);
    if (!runStarted)
    {
        emit InstallationCompleted();
        return;
    }
    // The run waits for an answer: roll back what it did and end with its completion.
    if (!stopping)
    {
        // Further failures while the rollback is under way must not start a second one. The flag
        // is set before the call so that a completion arriving from within StartRollback is
        // already seen as that of a stopped run.
        stopping = true;
        installer->StartRollback();
    }
}

void InstallExecutorSilent::Complete(int code)
{
    exitCode = code;
    emit InstallationCompleted();
}

// Sets the final exit code and, in update mode, hands over to the newer installer before the loop
// ends.
void InstallExecutorSilent::ProceedInstallationCompleteEvent(ExecutionStatus status)
{
    runStarted = false;
    const bool succeeded =
        status == ExecutionStatus::Success || status == ExecutionStatus::SuccessWithFail;
    // A rollback may itself report Success, so stopping is tested too; otherwise a failed run
    // would end with a success code.
    if (!succeeded || stopping)
    {
        Complete(Core::ReturnCode::Error);
        return;
    }
    exitCode = Core::ReturnCode::Success;
    if (installMode == Core::InstallMode::Install)
    {
        PrintKey(RunModeKeys::InstalledLocation,
            { QDir::toNativeSeparators(installer->GetActiveProductInstallationLocation()) });
    }
    else if (installMode == Core::InstallMode::Update)
    {
        QStringList arguments = parser->GetUpdateModeParametersList();
        if (!parser->IsSet(Parser::Eula))
        {
            arguments << QStringLiteral("--%1").arg(Parser::Eula) << QStringLiteral("accept");
            Core::Log::LogMessage(QStringLiteral("Fill update acceptance"));
        }
        // Proxy credentials reach the newer installer through its environment, which it
        // inherits from this process, never through its command line.
        const QMap<QString, QString> environment = parser->GetUpdateModeEnvironment();
        // The variables must be set before InstallProductUpdate, since a child process gets its
        // copy of the environment when it starts.
        for (auto it = environment.cbegin(); it != environment.cend(); ++it)
            qputenv(it.key().toLocal8Bit().constData(), it.value().toLocal8Bit());
        Core::Log::LogMessage(QStringLiteral("Installer: silent mode: Begin product update"));
        // Complete already emits InstallationCompleted, so the return keeps the signal from being
        // sent twice.
        if (installer->InstallProductUpdate(arguments, false) != ExecutionStatus::Success)
        {
            Complete(Core::ReturnCode::Error);
            return;
        }
    }
    emit InstallationCompleted();
}

} // namespace InstallClient
} // namespace TarvoInstaller
