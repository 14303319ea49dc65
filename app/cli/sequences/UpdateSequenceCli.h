#pragma once

// The update mode of the text interface: downloads the newer bootstrapper of the active
// product, asks to install it and starts it with the forwarded options.

#include "ExecutionSequenceCli.h"

#include "app/cli/screens/ConfirmationScreenCli.h"
#include "app/cli/screens/ProgressScreenCli.h"
#include "app/cli/screens/ProxySettingsScreenCli.h"
#include "app/cli/screens/ResultScreens.h"
#include "installclient/ProductUIModel.h"

#include <QHash>
#include <QStringList>

#include <memory>
#include <string>

namespace TarvoInstaller {
namespace InstallClient {
namespace CLI {

class UpdateSequenceCli : public ExecutionSequenceCli
{
    Q_OBJECT

public:
    UpdateSequenceCli(IInstaller* installer, QStringList updateModeParameters);
    ~UpdateSequenceCli() override;

    void Run() override;
    void ConnectScreenSignals(BaseScreen* screen) override;

public slots:
    void DownloadProgressChanged(qulonglong current, qulonglong total, qulonglong speed);
    void DownloadCompleted(TarvoInstaller::InstallClient::ExecutionStatus status);
    void ConnectionError();
    void ProxySettingsScreenNext();

private:
    void StartDownload();
    void InstallConfirmationScreenInstall();
    void InstallConfirmationScreenQuit();
    void ProgressScreenCancel();
    void ProxySettingsScreenCheckConnection();
    void ShowFailInstallationScreen();

    const QStringList updateModeParameters;
    std::unique_ptr<ProductUIModel> productModel;
    std::string productTitle;
    ProgressScreenCli progressScreen;
    ProxySettingsScreenCli proxySettingsScreen;
    ConfirmationScreenCli installConfirmationScreen;
    FailInstallationScreenCli installationFailScreen;
};

} // namespace CLI
} // namespace InstallClient
} // namespace TarvoInstaller
