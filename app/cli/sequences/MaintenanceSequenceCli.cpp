/*
 * Takes a remove or repair run from the confirmation to its outcome screen as a chain of answers:
 * each step asks the installer for something or shows a screen, and the next step runs when a
 * signal comes back. Run subscribes to the installer and requests the packages; the confirmation
 * then leads through the prerequisite checks to Start, and the completion status picks the last
 * screen. ConnectScreenSignals ties each screen's buttons to the handlers. The screens are members
 * reused for the whole run, so their fields are filled before NextScreen shows them. The Mode
 * value holds what differs between the two runs.
 */
#include "MaintenanceSequenceCli.h"

#include "SequenceHelpers.h"
#include "SequenceTexts.h"

#include "app/cli/screens/CliUserVisibleStrings.h"

namespace TarvoInstaller {
namespace InstallClient {
namespace CLI {

namespace Keys = UserVisibleStrings;

MaintenanceSequenceCli::MaintenanceSequenceCli(IInstaller* installer, Mode mode)
    : ExecutionSequenceCli(installer)
    , mode(mode)
{
}

MaintenanceSequenceCli::~MaintenanceSequenceCli()
{
    // The screens are members of this class and are destroyed right after this body, before the
    // base destructor runs. Leaving this call to the base would come too late for them.
    StopScreenThreads();
}

void MaintenanceSequenceCli::Run()
{
    LogInfo(mode.runLine);
    using I = IInstaller;
    using S = MaintenanceSequenceCli;
    // Queued handlers run later from the event loop of this object's thread, not inside the
    // installer's emit, so they may show screens and call the installer again.
    const auto queued = Qt::QueuedConnection;
    connect(installer, &I::PrerequisitesChecked, this, &S::CheckPrerequisitesResponse, queued);
    connect(installer, &I::LoadProductUnifiedPackagesComplete, this,
        &S::LoadProductUnifiedPackagesComplete, queued);
    // Without downloads these signals stay unconnected, so a remove run gets neither the download
    // bar updates nor the retry screen from them.
    if (mode.downloads)
    {
        connect(installer, &I::DownloadProgress, this, &S::DownloadProgressChanged, queued);
        connect(installer, &I::FileIntegrityCheckProgress, this,
            &S::FileIntegrityCheckProgressChanged, queued);
        connect(installer, &I::PayloadDownloadFailed, this, &S::PayloadDownloadFailed, queued);
    }
    connect(installer, &I::installationCompleted, this, &S::ProceedInstallationCompleteEvent,
        queued);
    // This one uses the default connection type: emitted on this object's thread it runs inside
    // the emit, from another thread it is queued.
    connect(installer, &I::installOperationStarted, this, &S::InstallOperationStarted);
    // The model may be null. The title is then empty, and later uses of productModel test it
    // again.
    productModel = installer->GetActiveProductModel();
    productTitle = productModel
        ? Utf8(productModel->GetName()) + " " + Utf8(productModel->GetVersion())
        : std::string();
    BaseScreen::SetProductName(productTitle);
    afterLoadingPrerequisitesScreen.skipOnBack = true;
    beforeInstallPrerequisitesScreen.skipOnBack = true;
    afterLoadingPrerequisitesScreen.installFlow = mode.flow;
    beforeInstallPrerequisitesScreen.installFlow = mode.flow;
    // Without an active product the run ends on the fail screen and no packages are requested.
    if (!productModel)
    {
        ShowFailInstallationScreen();
        return;
    }
    // The answer arrives in LoadProductUnifiedPackagesComplete, so the connections above have to
    // exist before this request.
    installer->LoadProductUnifiedPackages();
}

void MaintenanceSequenceCli::ConnectScreenSignals(BaseScreen* screen)
{
    LogInfo(SequenceLog::ConnectScreenSignals);
    using S = MaintenanceSequenceCli;
    // Connections are collected under the screen's pointer so they can be found again per screen.
    // The list is appended to, so connecting a screen twice without dropping the old connections
    // would run each handler twice.
    QVector<QMetaObject::Connection>& made = screenConnections[screen];
    // Accepts a member function or a lambda as handler. Passing this as the receiver also ends the
    // connection when the sequence is destroyed.
    auto on = [&](auto* sender, auto signal, auto handler) {
        made.push_back(connect(sender, signal, this, handler));
    };
    const QString name = QString::fromUtf8(mode.screenName);
    QString line;
    // Screens are told apart by address, so only this object's own members match; for another
    // pointer nothing is connected and line stays empty.
    if (screen == &confirmationScreen)
    {
        line = QStringLiteral("Connect %1 confirmation screen signals").arg(name);
        on(&confirmationScreen, &BaseScreen::Next, &S::CheckAfterLoadingPrerequsites);
        on(&confirmationScreen, &BaseScreen::Back, &S::PreviousScreen);
    }
    else if (screen == &progressScreen)
    {
        line = QStringLiteral("Connect progress screen signals");
        on(&progressScreen, &ProgressScreenCli::Cancel, &S::ProgressScreenCancel);
    }
    else if (screen == &completeScreen)
    {
        line = QStringLiteral("Connect %1 complete screen signals").arg(name);
        on(&completeScreen, &BaseScreen::Next, &S::CompleteScreenGoToDashboard);
        on(&completeScreen, &BaseScreen::Quit, &S::CompleteScreenClose);
    }
    else if (screen == &afterLoadingPrerequisitesScreen)
    {
        line = QStringLiteral("Connect after loading prerequisites screen signals");
        on(&afterLoadingPrerequisitesScreen, &BaseScreen::Next,
            [this] { installer->CheckPrerequisitesAfterComponentSelection(); });
        on(&afterLoadingPrerequisitesScreen, &BaseScreen::Quit, &S::FinishInstallerProcess);
    }
    else if (screen == &beforeInstallPrerequisitesScreen)
    {
        line = QStringLiteral("Connect before install prerequisites screen signals");
        on(&beforeInstallPrerequisitesScreen, &PrerequisitesScreenCli::Recheck,
            &S::BeforeInstallPrerequisitesScreenRecheck);
        on(&beforeInstallPrerequisitesScreen, &BaseScreen::Next, &S::Start);
        on(&beforeInstallPrerequisitesScreen, &BaseScreen::Back, &S::PreviousScreen);
        on(&beforeInstallPrerequisitesScreen, &BaseScreen::Quit, &S::FinishInstallerProcess);
    }
    else if (screen == &installationFailScreen)
    {
        line = QStringLiteral("Connect %1 fail screen signals").arg(name);
        on(&installationFailScreen, &BaseScreen::Quit, &S::InstallationFailScreenClose);
    }
    else if (screen == &cancelScreen)
    {
        line = QStringLiteral("Connect cancel screen signals");
        on(&cancelScreen, &BaseScreen::Quit, &S::FinishInstallerProcess);
    }
    else if (screen == &rollbackConfirmationScreen)
    {
        line = QStringLiteral("Connect rollback confirmation screen signals");
        on(&rollbackConfirmationScreen, &BaseScreen::Back, &S::PreviousScreen);
        on(&rollbackConfirmationScreen, &BaseScreen::Next, &S::RollbackConfirmationQuitScreen);
    }
    else if (screen == &downloadRetryScreen)
    {
        line = QStringLiteral("Connect download retry screen signals");
        on(&downloadRetryScreen, &BaseScreen::Next, &S::ResumeDownload);
        // Quitting after a failed download does not end the process directly: it asks the same
        // rollback question as Cancel on the progress screen.
        on(&downloadRetryScreen, &BaseScreen::Quit, &S::ProgressScreenCancel);
    }
    if (!line.isEmpty())
        LogInfo(line);
}

QString MaintenanceSequenceCli::UserLogFile()
{
    return productModel ? installer->GetUserLogFileLocation(productModel->GetIndex()) : QString();
}

void MaintenanceSequenceCli::LoadProductUnifiedPackagesComplete(bool success)
{
    LogInfo(SequenceLog::LoadCompleted);
    if (!success)
    {
        Core::Log::LogError(QString::fromUtf8(SequenceLog::LoadFailed));
        ShowFailInstallationScreen();
        return;
    }
    // The title follows the translated text with nothing in between, so any separator has to be
    // part of the translation.
    confirmationScreen.SetConfirmationText(TrUtf8(mode.confirmationKey) + productTitle);
    confirmationScreen.SetConfirmationButtonText(TrUtf8(mode.actionKey), TrUtf8(Keys::CLIExit));
    NextScreen(&confirmationScreen);
}

void MaintenanceSequenceCli::CheckAfterLoadingPrerequsites()
{
    using T = DataModel::PreRequisiteType;
    // One critical result is enough to need the screen, so warnings are asked for here only when
    // there are none. The screen itself is then given both lists.
    const auto critical = installer->GetPrerequisitesForActiveProduct(T::Critical);
    const auto warnings = critical.isEmpty()
        ? installer->GetPrerequisitesForActiveProduct(T::Warning)
        : QList<PreRequisiteManager::PreRequisiteResult>();
    if (critical.isEmpty() && warnings.isEmpty())
    {
        // With nothing to show, this makes the same call as Next on the skipped screen, and
        // CheckPrerequisitesResponse carries on.
        installer->CheckPrerequisitesAfterComponentSelection();
        return;
    }
    FillPrerequisites(afterLoadingPrerequisitesScreen,
        installer->GetPrerequisitesForActiveProduct(T::Critical),
        installer->GetPrerequisitesForActiveProduct(T::Warning));
    NextScreen(&afterLoadingPrerequisitesScreen);
}

void MaintenanceSequenceCli::BeforeInstallPrerequisitesScreenRecheck()
{
    // Both checks again, since the screen lists the results of both; the lists are
    // replaced in place when the answer comes.
    beforeInstallPrerequisitesScreen.RecheckState(true);
    beforeInstallPrerequisitesScreen.StartHanging(std::string());
    // This restarts the chain at the first check, whose answer requests the second. The recheck
    // flag therefore stays set until the BeforeInstall answer reads and clears it.
    installer->CheckPrerequisitesAfterComponentSelection();
}

// Receives the answers of both later checks. The first one only stores its results and requests
// the second; the second merges them and either starts the run or shows the list.
void MaintenanceSequenceCli::CheckPrerequisitesResponse(DataModel::PreRequisiteSequence sequence)
{
    if (sequence == DataModel::PreRequisiteSequence::AfterComponentSelection)
    {
        // The same getters are read again after the second check, so the first results are kept
        // aside. Assigning rather than appending keeps a recheck from piling up old entries.
        selectionCriticalResults = installer->GetCriticalPrerequisites();
        selectionWarningResults = installer->GetWarningPrerequisites();
        installer->CheckPrerequisitesBeforeInstall();
        return;
    }
    if (sequence != DataModel::PreRequisiteSequence::BeforeInstall)
        return;
    beforeInstallPrerequisitesScreen.StopHanging();
    // The flag is read before it is cleared, since it decides below between refreshing the screen
    // and moving to it.
    const bool rechecked = beforeInstallPrerequisitesScreen.RecheckState();
    beforeInstallPrerequisitesScreen.RecheckState(false);
    // Results of the second check come first: one critical result from it and two from the first
    // check give a list of three.
    const auto critical = installer->GetCriticalPrerequisites() + selectionCriticalResults;
    const auto warnings = installer->GetWarningPrerequisites() + selectionWarningResults;
    // This also applies to a recheck: once both lists are empty the run begins without waiting for
    // Next.
    if (critical.isEmpty() && warnings.isEmpty())
    {
        Start();
        return;
    }
    FillPrerequisites(beforeInstallPrerequisitesScreen, critical, warnings);
    // Moving to a screen that is already active would enter it a second time, so a recheck redraws
    // it in place.
    if (rechecked && activeScreen == &beforeInstallPrerequisitesScreen)
        RefreshCurrentScreen();
    else
        NextScreen(&beforeInstallPrerequisitesScreen);
}

void MaintenanceSequenceCli::Start()
{
    // Started once the progress screen has drawn, so that no answer overtakes its showing.
    CallWhenShown(progressScreen, &IInstaller::StartInstallation);
    // These fields are set before NextScreen so that the first drawing already uses them.
    progressScreen.showDownloadProgress = mode.downloads;
    progressScreen.showComponentStatus = false;
    progressScreen.installFlow = mode.flow;
    NextScreen(&progressScreen);
}

void MaintenanceSequenceCli::InstallOperationStarted(
    std::shared_ptr<IInstallProgressInfo> progressInfo, bool disableRollback)
{
    // Operations may be reported while another screen is up, such as the rollback question; those
    // reports are dropped.
    if (activeScreen == &progressScreen)
        ShowOperation(progressScreen, progressInfo, disableRollback);
}

void MaintenanceSequenceCli::DownloadProgressChanged(qulonglong current, qulonglong total,
    qulonglong)
{
    if (activeScreen == &progressScreen)
        progressScreen.UpdateDownloadProgress(Tr(SequenceKeys::CLIDownloading), current, total);
}

void MaintenanceSequenceCli::FileIntegrityCheckProgressChanged(QString filePath, int progress)
{
    // Progress counts out of 100. A negative value is raised to 0 first, because -1 cast to
    // qulonglong would become 18446744073709551615.
    if (activeScreen == &progressScreen)
        progressScreen.UpdateDownloadProgress(Tr(SequenceKeys::CLICheckingIntegrity) + filePath,
            static_cast<qulonglong>(std::max(progress, 0)), 100);
}

void MaintenanceSequenceCli::PayloadDownloadFailed(const QString& url)
{
    Core::Log::LogWarning(QString::fromUtf8(SequenceLog::PayloadFailed).arg(url));
    downloadRetryScreen.SetFailedFileURl(url);
    NextScreen(&downloadRetryScreen);
}

void MaintenanceSequenceCli::ResumeDownload()
{
    // The progress screen keeps the settings Start gave it, so only the installer has to be told
    // to go on.
    installer->ResumeInstallation();
    NextScreen(&progressScreen);
}

void MaintenanceSequenceCli::ProgressScreenCancel()
{
    // Nothing is cancelled yet: the rollback begins on Next of the question, and Back returns to
    // the previous screen.
    ShowRollbackQuestion(rollbackConfirmationScreen);
}

void MaintenanceSequenceCli::RollbackConfirmationQuitScreen()
{
    installer->StartRollback();
    // Cancel is disabled before the screen returns, so a rollback under way cannot be cancelled
    // again from it. Its end is reported through the completion event.
    progressScreen.SetCancelDisabled(true);
    NextScreen(&progressScreen);
}

void MaintenanceSequenceCli::ProceedInstallationCompleteEvent(ExecutionStatus status)
{
    LogInfo(SequenceLog::InstallCompleteEvent);
    switch (status)
    {
    case ExecutionStatus::Success:
    case ExecutionStatus::SuccessWithFail:
        completeScreen.installFlow = mode.flow;
        completeScreen.successWithFail = status == ExecutionStatus::SuccessWithFail;
        completeScreen.logFilePath = UserLogFile();
        // Only a repair shows the location. If the lookup throws a standard or core exception,
        // Guarded logs it and yields an empty string, so the complete screen still appears.
        if (mode.flow == Repair)
            completeScreen.installationLocation = Guarded<QString>(
                "Installation location",
                [this] { return installer->GetActiveProductInstallationLocation(); }, QString());
        NextScreen(&completeScreen);
        break;
    case ExecutionStatus::Cancel:
        cancelScreen.resultMessage = Tr(mode.cancelledKey);
        cancelScreen.logFilePath = UserLogFile();
        cancelScreen.installFlow = mode.flow;
        NextScreen(&cancelScreen);
        break;
    // Any status not listed above, a plain failure included, ends on the fail screen.
    default:
        ShowFailInstallationScreen();
        break;
    }
}

void MaintenanceSequenceCli::ShowFailInstallationScreen()
{
    // The pointer refers to a local and is valid only during the call; null stands for a run
    // without a product.
    const Index product = productModel ? productModel->GetIndex() : Index();
    ShowFailScreen(installationFailScreen, productModel ? &product : nullptr);
}

void MaintenanceSequenceCli::CompleteScreenGoToDashboard()
{
    // The screen is closed and the reload requested before the signal, since a listener may move
    // on to the dashboard as soon as it is emitted.
    CloseActiveScreen();
    installer->Reload();
    emit ExecutionComplete(ExecutionStatus::Success, Dashboard);
}

void MaintenanceSequenceCli::CompleteScreenClose()
{
    // Success is reported for SuccessWithFail too, because both statuses share the complete screen
    // and its handlers.
    CloseActiveScreen();
    emit ExecutionComplete(ExecutionStatus::Success, None);
}

void MaintenanceSequenceCli::InstallationFailScreenClose()
{
    CloseActiveScreen();
    emit ExecutionComplete(ExecutionStatus::Fail, None);
}

} // namespace CLI
} // namespace InstallClient
} // namespace TarvoInstaller
