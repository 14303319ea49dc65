#include "ConfirmationScreenCli.h"

#include "ScreenTexts.h"

#include "core/Log.h"
#include "core/cliwidgets/StaticWidgetsNavigationProcessor.h"
#include "core/cliwidgets/TerminalLock.h"

namespace TarvoInstaller {
namespace InstallClient {
namespace CLI {

using namespace Core::CliWidgets;

void ConfirmationScreenCli::SetConfirmationText(std::string text)
{
    std::lock_guard<std::mutex> lock(screenMutex);
    confirmationText = std::move(text);
}

void ConfirmationScreenCli::SetConfirmationButtonText(std::string first, std::string second)
{
    std::lock_guard<std::mutex> lock(screenMutex);
    firstButtonText = std::move(first);
    secondButtonText = std::move(second);
}

void ConfirmationScreenCli::ShowScreen()
{
    Core::Log::LogMessage(ScreenTexts::ShowConfirmation);
    std::string question, first, second;
    {
        std::lock_guard<std::mutex> lock(screenMutex);
        question = confirmationText;
        first = firstButtonText;
        second = secondButtonText;
    }
    auto page = std::make_unique<ScreenPage>();
    {
        TerminalLock lock(TerminalMutex());
        if (BeginPage(*page, std::string()))
        {
            auto* left = AddButton(*page, 2, first, &BaseScreen::Next);
            auto* right =
                AddButton(*page, 2 + static_cast<uint32_t>(first.size()) + 2 * buttonsSpacing,
                    second, &BaseScreen::Back);
            page->AddProcessor<StaticWidgetsNavigationProcessor>(
                std::vector<ActiveCliWidget*>{ left, right });
            page->Add<TextCliWidget>(WidgetPosition{ 2, buttonsViewLine / 2 - 2 }, question,
                WhiteOnBlack);
            page->DrawAll();
        }
    }
    RunPage(std::move(page));
    Core::Log::LogMessage(ScreenTexts::HideConfirmation);
}

} // namespace CLI
} // namespace InstallClient
} // namespace TarvoInstaller
