#pragma once

#include "BaseScreen.h"

namespace TarvoInstaller {
namespace InstallClient {
namespace CLI {

// How the product is integrated into the IDE: the embedded one, one of the user's own whose
// folder is typed, or none. The choice and the path are read back on Next.
class IDEIntegrationScreenCli : public BaseScreen
{
    Q_OBJECT

public:
    IDEIntegrationScreenCli();
    ~IDEIntegrationScreenCli() override;

    void SetIsInternalEclipseExistInPackage(bool value);
    void SetIsExternalEclipseSelectedInPreviousInstallation(bool value);
    QString GetEclipsePath();
    bool IsInternalEclipseSelected();
    bool IsExternalEclipseSelected();
    // Shows the message on the open page; ignored once the page has ended.
    void SetEclipseMessageFailed(std::string message);

    // Written by the owner before a showing.
    QString eclipsePath;
    QString supportedEclipseVersions;

public slots:
    void ShowScreen() override;

protected:
    void OnPageEnd() override;

private:
    void build(ScreenPage& page);

    std::vector<Core::CliWidgets::ActiveCliWidget*> focusWidgets;
    bool internalEclipseExistInPackage = false;
    bool externalEclipseSelectedInPreviousInstallation = false;
    bool internalEclipseSelected = false;
    bool externalEclipseSelected = false;
    // The error line of the running page; null outside a showing (terminal lock).
    std::unique_ptr<Core::CliWidgets::TextCliWidget> failMessageLine;
    std::string nextLabel;
    std::string backLabel;
    std::string quitLabel;
};

} // namespace CLI
} // namespace InstallClient
} // namespace TarvoInstaller
