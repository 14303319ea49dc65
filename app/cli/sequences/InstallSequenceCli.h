#pragma once

// The install mode of the text interface: splash while the product loads, welcome, licence,
// component choice, location, prerequisites, IDE integration, consent, progress with its
// failures and cancel, and the outcome screens.

#include "ExecutionSequenceCli.h"
#include "ModeLogLines.h"

#include "app/cli/screens/ConfirmationScreenCli.h"
#include "app/cli/screens/DownloadRetryScreenCli.h"
#include "app/cli/screens/EulaScreenCli.h"
#include "app/cli/screens/IDEIntegrationScreenCli.h"
#include "app/cli/screens/LocationDirectoryScreenCli.h"
#include "app/cli/screens/PrerequisitesScreenCli.h"
#include "app/cli/screens/ProgressScreenCli.h"
#include "app/cli/screens/ProxySettingsScreenCli.h"
#include "app/cli/screens/ResultScreens.h"
#include "app/cli/screens/SoftwareImprovementProgramScreenCli.h"
#include "app/cli/screens/SplashScreenCli.h"
#include "app/cli/screens/ToolsDeselectionWarningCli.h"
#include "app/cli/screens/ToolsExpandScreenCli.h"
#include "app/cli/screens/ToolsScreenCli.h"
#include "app/cli/screens/WelcomeScreenCli.h"
#include "installclient/ProductUIModel.h"

#include <QHash>

#include <memory>
#include <string>

namespace TarvoInstaller {
namespace InstallClient {
namespace CLI {

class InstallSequenceCli : public ExecutionSequenceCli
{
    Q_OBJECT

public:
    explicit InstallSequenceCli(IInstaller* installer);
    ~InstallSequenceCli() override;

    void Run() override;
    void ConnectScreenSignals(BaseScreen* screen) override;

    QList<ComponentStruct> FillComponentList();

signals:
    void UpdateRequiredSize(QString sizeString);
    void UpdateComponents();

public slots:
    void CheckPrerequisitesResponse(TarvoInstaller::DataModel::PreRequisiteSequence sequence);
    void LoadProductUnifiedPackagesComplete(bool success);
    void ProceedInstallationCompleteEvent(TarvoInstaller::InstallClient::ExecutionStatus status);
    void ConnectionError();
    void PayloadDownloadFailed(const QString& url);
    void DownloadProgressChanged(qulonglong current, qulonglong total, qulonglong speed);
    void FileIntegrityCheckProgressChanged(QString filePath, int progress);
    void InstallOperationStarted(
        std::shared_ptr<TarvoInstaller::InstallClient::IInstallProgressInfo> progressInfo,
        bool disableRollback);
    void RollbackUnavailable();
    void InstallationSizeChanged();
    void SelectionChanged();
    void ComponentsDeselectionWarning(TarvoInstaller::InstallClient::Index component,
        QList<TarvoInstaller::InstallClient::Index> requiredParents,
        QList<TarvoInstaller::InstallClient::Index> recommendedAndOptionalParents);
    void SelectComponent(TarvoInstaller::InstallClient::Index index,
        QList<TarvoInstaller::InstallClient::Index> parentIndecies);
    void DeselectComponent(TarvoInstaller::InstallClient::Index index);
    void TryDeselectComponent(TarvoInstaller::InstallClient::Index index,
        QList<TarvoInstaller::InstallClient::Index> ignoredParents);
    void EclipsePathProcessedOrChanged();
    void EclipsePathRejected(const QString& message);
    void InstallationLocationChanged(TarvoInstaller::InstallClient::SetLocationStatus status,
        QString previousValue, QString requestedValue);
    void DownloadLocationProcessed(TarvoInstaller::InstallClient::SetLocationStatus status,
        QString requestedValue);

protected:
    // The modify mode runs the same screens from the tools screen on, without welcome,
    // location and consent, and shows one screen for the results of both checks. The
    // download mode goes from the tools screen to the download folder and the download.
    InstallSequenceCli(IInstaller* installer, InstallFlow flow);

private:
    // Writes the mode's line for event, if the mode has one.
    void LogEvent(ModeEvent event);
    // The refusal text of a location request; empty for Changed.
    static QString LocationRefusal(SetLocationStatus status, const QString& previousValue,
        const QString& requestedValue);
    // After the IDE step: the consent screen, or in the modify mode the run itself.
    void AfterIdeStep();

    // Frame, welcome, licence, consent and exit
    void ShowWelcomeScreen();
    void WelcomeScreenAcceptAndInstall();
    void WelcomeScreenAcceptAndConfigure();
    void WelcomeScreenDownload();
    void WelcomeScreenEula();
    void TSIPScreenBeginInstalation();
    void ShowConfirmationScreen();
    void ExitConfirmed();

    // Progress, cancel and outcome
    void ProgressScreenCancel();
    void RollbackConfirmationQuitScreen();
    void ShowFailInstallationScreen();
    void InstallationCompleteScreenGoToDashboard();
    void InstallationCompleteScreenClose();
    void InstallationFailScreenClose();
    void StartInstallationWhenShown(void (IInstaller::*operation)());

    // Components
    void ToolsScreenExpand(Index index);
    void ToolsExpandScreenCollapse(Index index);
    void ToolsScreenNext();
    void ToolsDeselectionWarningRemove(Index index);
    void ToolsDeselectionWarningKeep(Index index);
    QString RequiredSizeText();
    QString AvailableSizeText();

    // Prerequisites
    bool SkipProductPrerequisites();
    bool SkipInstallerPrerequisites();
    void FillProductPrerequisites(PrerequisitesScreenCli& screen);
    void FillInstallerPrerequisites(PrerequisitesScreenCli& screen);
    void PrerequisitesAfterLoadingScreenRecheck();
    void PrerequisitesBeforeInstallScreenRecheck();
    void PrerequisitesBeforeInstallScreenNext();
    // Starts the mode's run with the progress screen.
    void StartRun();

    // Proxy, connection and download failures
    void ProxySettingsScreenCheckConnection();
    void ProxySettingsScreenNext();
    bool ApplyProxySettings();
    // Quit on these screens: the modify mode ends at once with Cancel; the others as before.
    void ToolsScreenQuit();
    void IDEScreenQuit();
    void ProxySettingsScreenQuit();
    void QuitScreen(ModeEvent event, void (InstallSequenceCli::*otherwise)());
    void ResumeDownload();

    // Location and IDE
    void LocationDirScreenNext();
    void ShowIDEScreen();
    void IDEScreenNext();

    // The installation folder, or empty (logged) when the installer cannot tell.
    QString InstallationLocation();
    QString UserLogFile();

    const InstallFlow flow;
    std::unique_ptr<ProductUIModel> productModel;
    std::string productTitle;
    SplashScreenCli splashScreen;
    WelcomeScreenCli welcomeScreen;
    EulaScreenCli eulaScreen;
    SoftwareImprovementProgramScreenCli consentScreen;
    PrerequisitesScreenCli initialPrerequisitesScreen;
    PrerequisitesScreenCli afterLoadingPrerequisitesScreen;
    PrerequisitesScreenCli beforeInstallPrerequisitesScreen;
    FailInstallationScreenCli installationFailScreen;
    ProgressScreenCli progressScreen;
    ConfirmationScreenCli exitConfirmationScreen;
    ConfirmationScreenCli rollbackConfirmationScreen;
    InstallationCompleteScreenCli installationCompleteScreen;
    IDEIntegrationScreenCli ideIntegrationScreen;
    ProxySettingsScreenCli proxySettingsScreen;
    LocationDirectoryScreenCli locationDirectoryScreen;
    ToolsScreenCli toolsScreen;
    ToolsExpandScreenCli toolsExpandScreen;
    ToolsDeselectionWarningCli toolsDeselectionWarningScreen;
    CancelScreenCli cancelScreen;
    DownloadRetryScreenCli downloadRetryScreen;

    // From StartInstallation until installationCompleted: leaving then rolls back first.
    bool installationRunning = false;
    // Modify mode: the results of the check after component selection, shown with those of
    // the check before installation.
    QList<PreRequisiteManager::PreRequisiteResult> afterSelectionCritical;
    QList<PreRequisiteManager::PreRequisiteResult> afterSelectionWarnings;
    bool exitAfterCompletion = false;
    bool confirmationConnected = false;
};

} // namespace CLI
} // namespace InstallClient
} // namespace TarvoInstaller
