// The install sequence while the installation runs: progress, cancel, connection and
// download failures, and the outcome screens.

#include "InstallSequenceCli.h"

#include "SequenceHelpers.h"
#include "SequenceTexts.h"

#include "app/cli/screens/CliUserVisibleStrings.h"

#include <QFileInfo>

namespace TarvoInstaller {
namespace InstallClient {
namespace CLI {

namespace Keys = UserVisibleStrings;

// Takes a run from its start to its outcome: installer events update the progress screen, a lost
// connection or failed download leads to a screen from which the run is resumed, and the
// completion event chooses the success, cancel or failure screen. A start, or a resume after the
// proxy settings, is tied to the progress screen being shown, so callers register the operation
// first and switch screens second. installationRunning spans the time from that registration to
// the completion event. The close handlers of the outcome screens end the sequence by emitting
// ExecutionComplete.
void InstallSequenceCli::StartInstallationWhenShown(void (IInstaller::*operation)())
{
    CallWhenShown(progressScreen, operation);
    installationRunning = true;
}

void InstallSequenceCli::DownloadProgressChanged(qulonglong current, qulonglong total, qulonglong)
{
    // Events that arrive under another screen, such as the rollback question, are dropped. Each
    // one carries absolute figures, so the next one drawn after the return catches up.
    if (activeScreen != &progressScreen)
        return;
    progressScreen.UpdateDownloadProgress(Tr(SequenceKeys::CLIDownloading), current, total);
}

void InstallSequenceCli::FileIntegrityCheckProgressChanged(QString filePath, int progress)
{
    if (activeScreen != &progressScreen)
        return;
    // The download bar serves as a percentage bar here, with 100 as the total. A negative progress
    // is raised to 0 first, because -1 cast to the unsigned type would become an enormous value.
    progressScreen.UpdateDownloadProgress(Tr(SequenceKeys::CLICheckingIntegrity)
            + QFileInfo(filePath).fileName(),
        static_cast<qulonglong>(std::max(progress, 0)), 100);
}

void InstallSequenceCli::InstallOperationStarted(std::shared_ptr<IInstallProgressInfo> progressInfo,
    bool disableRollback)
{
    if (activeScreen == &progressScreen)
        ShowOperation(progressScreen, progressInfo, disableRollback || exitAfterCompletion);
}

void InstallSequenceCli::RollbackUnavailable()
{
    if (activeScreen == &progressScreen)
        progressScreen.SetCancelDisabled(true);
}

void InstallSequenceCli::ProgressScreenCancel()
{
    LogEvent(ModeEvent::ProgressCancel);
    ShowRollbackQuestion(rollbackConfirmationScreen);
}

void InstallSequenceCli::RollbackConfirmationQuitScreen()
{
    installer->StartRollback();
    // Cancel is switched off before the progress screen returns, so the user is not offered a
    // second rollback on top of the one just started.
    progressScreen.SetCancelDisabled(true);
    NextScreen(&progressScreen);
}

void InstallSequenceCli::ProceedInstallationCompleteEvent(ExecutionStatus status)
{
    LogInfo(SequenceLog::InstallCompleteEvent);
    installationRunning = false;
    // Once leaving has been requested during the run, the process finishes without an outcome
    // screen, whatever the status.
    if (exitAfterCompletion)
    {
        FinishInstallerProcess();
        return;
    }
    switch (status)
    {
    case ExecutionStatus::Success:
    case ExecutionStatus::SuccessWithFail:
        installationCompleteScreen.installFlow = flow;
        installationCompleteScreen.successWithFail = status == ExecutionStatus::SuccessWithFail;
        installationCompleteScreen.logFilePath = UserLogFile();
        // A download installs nothing, so the screen names the download folder instead.
        installationCompleteScreen.installationLocation =
            flow == Download ? installer->GetDownloadLocation() : InstallationLocation();
        NextScreen(&installationCompleteScreen);
        break;
    case ExecutionStatus::Cancel:
        cancelScreen.installFlow = flow;
        cancelScreen.resultMessage = Tr(SequenceKeys::CLIInstallationProcessCancelledSuccessfully);
        cancelScreen.logFilePath = UserLogFile();
        NextScreen(&cancelScreen);
        break;
    default:
        ShowFailInstallationScreen();
        break;
    }
}

void InstallSequenceCli::ShowFailInstallationScreen()
{
    const Index product = productModel ? productModel->GetIndex() : Index();
    ShowFailScreen(installationFailScreen, productModel ? &product : nullptr);
}

void InstallSequenceCli::InstallationCompleteScreenGoToDashboard()
{
    LogEvent(ModeEvent::GoToDashboard);
    CloseActiveScreen();
    installer->Reload();
    emit ExecutionComplete(ExecutionStatus::Success, Dashboard);
}

void InstallSequenceCli::InstallationCompleteScreenClose()
{
    LogEvent(ModeEvent::CompleteExit);
    CloseActiveScreen();
    emit ExecutionComplete(ExecutionStatus::Success, None);
}

void InstallSequenceCli::InstallationFailScreenClose()
{
    LogEvent(ModeEvent::CloseFailure);
    CloseActiveScreen();
    emit ExecutionComplete(ExecutionStatus::Fail, None);
}

void InstallSequenceCli::ConnectionError()
{
    LogEvent(ModeEvent::ConnectionError);
    NextScreen(&proxySettingsScreen);
}

void InstallSequenceCli::ProxySettingsScreenCheckConnection()
{
    if (activeScreen != &proxySettingsScreen)
        return;
    proxySettingsScreen.StopHanging();
    LogInfo(SequenceLog::ProxyCheckSetting);
    // The typed settings are applied before the check, so the check tests them; if they cannot be
    // applied, the user stays on this screen.
    if (!ApplyProxySettings())
    {
        Core::Log::LogError(QString::fromUtf8(SequenceLog::ProxyCheckFailed));
        return;
    }
    installer->CheckInternetConnection(QString());
}

void InstallSequenceCli::ProxySettingsScreenNext()
{
    // connectionOk also answers checks made by others; only the proxy screen goes on here.
    if (activeScreen != &proxySettingsScreen)
        return;
    LogInfo(SequenceLog::ProxyNextSetting);
    if (!ApplyProxySettings())
    {
        Core::Log::LogError(QString::fromUtf8(SequenceLog::ProxyNextFailed));
        return;
    }
    // Registered before PreviousScreen, so that the return to the progress screen is what triggers
    // the resume.
    StartInstallationWhenShown(&IInstaller::ResumeInstallation);
    PreviousScreen();
}

bool InstallSequenceCli::ApplyProxySettings()
{
    LogEvent(ModeEvent::SetProxy);
    return SetProxy(proxySettingsScreen);
}

void InstallSequenceCli::ToolsScreenQuit()
{
    QuitScreen(ModeEvent::ToolsQuit, &InstallSequenceCli::FinishInstallerProcess);
}

void InstallSequenceCli::IDEScreenQuit()
{
    QuitScreen(ModeEvent::IdeQuit, &InstallSequenceCli::ShowConfirmationScreen);
}

void InstallSequenceCli::ProxySettingsScreenQuit()
{
    QuitScreen(ModeEvent::ProxyQuit, &InstallSequenceCli::FinishInstallerProcess);
}

void InstallSequenceCli::QuitScreen(ModeEvent event, void (InstallSequenceCli::*otherwise)())
{
    // For example, quitting the IDE screen opens the exit confirmation in the install flow, but
    // ends the modify flow at once with Cancel.
    if (flow != Modify)
    {
        (this->*otherwise)();
        return;
    }
    // No confirmation and no usage statistics: the installed product stays as it was.
    LogEvent(event);
    CloseActiveScreen();
    emit ExecutionComplete(ExecutionStatus::Cancel, None);
}

void InstallSequenceCli::PayloadDownloadFailed(const QString& url)
{
    Core::Log::LogWarning(QString::fromUtf8(SequenceLog::PayloadFailed).arg(url));
    downloadRetryScreen.SetFailedFileURl(url);
    NextScreen(&downloadRetryScreen);
}

void InstallSequenceCli::ResumeDownload()
{
    // The failed download did not end the run, so installationRunning is left as it is.
    installer->ResumeInstallation();
    NextScreen(&progressScreen);
}

} // namespace CLI
} // namespace InstallClient
} // namespace TarvoInstaller
