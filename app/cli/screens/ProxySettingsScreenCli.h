#pragma once

#include "BaseScreen.h"

namespace TarvoInstaller {
namespace InstallClient {
namespace CLI {

// How the installer reaches the network: system proxy, no proxy or a given proxy server.
// The owner reads the members holding screenMutex.
class ProxySettingsScreenCli : public BaseScreen
{
    Q_OBJECT

public:
    enum ProxyConfiguration : int
    {
        SystemProxy = 0,
        NoProxy = 1,
        CustomProxy = 2
    };

    int proxyConfiguration = SystemProxy;
    QString proxyServer;
    int proxyPortNumber = 0;
    QString proxyUser;
    QString proxyUserPassword;

    std::mutex& ScreenMutex() { return screenMutex; }

signals:
    void CheckConnection();

public slots:
    void ShowScreen() override;

private:
    void build(ScreenPage& page);

    std::vector<Core::CliWidgets::ActiveCliWidget*> focusWidgets;
};

} // namespace CLI
} // namespace InstallClient
} // namespace TarvoInstaller
