#pragma once

#include "BaseScreen.h"

namespace TarvoInstaller {
namespace InstallClient {
namespace CLI {

// The folder to install or download into: typed by the user, read back on Next.
class LocationDirectoryScreenCli : public BaseScreen
{
    Q_OBJECT

public:
    ~LocationDirectoryScreenCli() override;

    void SetCurrentDirValue(QString dir);
    void SetInstallFlow(InstallFlow flow);
    QString GetLocationDir();
    // Shows the message on the open page; ignored once the page has ended.
    void SetLocationFailed(std::string message);

public slots:
    void ShowScreen() override;

private:
    void build(ScreenPage& page);

    QString currentDirValue;
    // The error line of the running page; null outside a showing (terminal lock).
    std::unique_ptr<Core::CliWidgets::TextCliWidget> failMessageLine;
    InstallFlow installFlow = Install;
};

} // namespace CLI
} // namespace InstallClient
} // namespace TarvoInstaller
