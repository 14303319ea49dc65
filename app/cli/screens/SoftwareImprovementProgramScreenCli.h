#pragma once

#include "BaseScreen.h"

namespace TarvoInstaller {
namespace InstallClient {
namespace CLI {

// The usage-data programme's text and the consent answer; the owner reads the answer on Next.
class SoftwareImprovementProgramScreenCli : public BaseScreen
{
    Q_OBJECT

public:
    void SetConsentText(std::string text);

    std::atomic<bool> consentGiven{ false };
    std::atomic<bool> choiceMade{ false };

public slots:
    void ShowScreen() override;

private:
    void build(ScreenPage& page);

    std::vector<Core::CliWidgets::ActiveCliWidget*> widgets;
    std::string consentText;
};

} // namespace CLI
} // namespace InstallClient
} // namespace TarvoInstaller
