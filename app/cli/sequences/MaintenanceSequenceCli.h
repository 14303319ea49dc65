#pragma once

// The common frame of the remove and repair modes: a confirmation once the product has
// loaded, the prerequisites after loading and of both later checks (merged on one screen),
// the progress with its rollback confirmation and the outcome screens.

#include "ExecutionSequenceCli.h"

#include "app/cli/screens/ConfirmationScreenCli.h"
#include "app/cli/screens/DownloadRetryScreenCli.h"
#include "app/cli/screens/PrerequisitesScreenCli.h"
#include "app/cli/screens/ProgressScreenCli.h"
#include "app/cli/screens/ResultScreens.h"
#include "installclient/ProductUIModel.h"

#include <QHash>

#include <memory>
#include <string>

namespace TarvoInstaller {
namespace InstallClient {
namespace CLI {

class MaintenanceSequenceCli : public ExecutionSequenceCli
{
    Q_OBJECT

public:
    // What differs between the modes.
    struct Mode
    {
        InstallFlow flow;
        const char* runLine;
        const char* confirmationKey;
        const char* actionKey;
        const char* cancelledKey;
        // Repair downloads payloads again: download bar, integrity checks, retry screen.
        bool downloads;
        const char* screenName; // "remove" or "repair", in the connect lines
    };

    MaintenanceSequenceCli(IInstaller* installer, Mode mode);
    ~MaintenanceSequenceCli() override;

    void Run() override;
    void ConnectScreenSignals(BaseScreen* screen) override;

public slots:
    void LoadProductUnifiedPackagesComplete(bool success);
    void CheckPrerequisitesResponse(TarvoInstaller::DataModel::PreRequisiteSequence sequence);
    void ProceedInstallationCompleteEvent(TarvoInstaller::InstallClient::ExecutionStatus status);
    void InstallOperationStarted(
        std::shared_ptr<TarvoInstaller::InstallClient::IInstallProgressInfo> progressInfo,
        bool disableRollback);
    void DownloadProgressChanged(qulonglong current, qulonglong total, qulonglong speed);
    void FileIntegrityCheckProgressChanged(QString filePath, int progress);
    void PayloadDownloadFailed(const QString& url);

private:
    void CheckAfterLoadingPrerequsites();
    void BeforeInstallPrerequisitesScreenRecheck();
    void Start();
    void ProgressScreenCancel();
    void RollbackConfirmationQuitScreen();
    void ResumeDownload();
    void ShowFailInstallationScreen();
    void CompleteScreenGoToDashboard();
    void CompleteScreenClose();
    void InstallationFailScreenClose();
    QString UserLogFile();

    const Mode mode;
    std::unique_ptr<ProductUIModel> productModel;
    std::string productTitle;
    ConfirmationScreenCli confirmationScreen;
    PrerequisitesScreenCli afterLoadingPrerequisitesScreen;
    PrerequisitesScreenCli beforeInstallPrerequisitesScreen;
    ProgressScreenCli progressScreen;
    ConfirmationScreenCli rollbackConfirmationScreen;
    InstallationCompleteScreenCli completeScreen;
    FailInstallationScreenCli installationFailScreen;
    CancelScreenCli cancelScreen;
    DownloadRetryScreenCli downloadRetryScreen;
    QList<PreRequisiteManager::PreRequisiteResult> selectionCriticalResults;
    QList<PreRequisiteManager::PreRequisiteResult> selectionWarningResults;
};

} // namespace CLI
} // namespace InstallClient
} // namespace TarvoInstaller
