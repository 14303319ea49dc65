#pragma once

#include "BaseScreen.h"
#include "ScreenTexts.h"

namespace TarvoInstaller {
namespace InstallClient {
namespace CLI {

// One question and two buttons: the left one emits Next, the right one Back.
class ConfirmationScreenCli : public BaseScreen
{
    Q_OBJECT

public:
    void SetConfirmationText(std::string text);
    void SetConfirmationButtonText(std::string first, std::string second);

public slots:
    void ShowScreen() override;

private:
    std::string confirmationText;
    std::string firstButtonText = ScreenTexts::Yes;
    std::string secondButtonText = ScreenTexts::No;
};

} // namespace CLI
} // namespace InstallClient
} // namespace TarvoInstaller
