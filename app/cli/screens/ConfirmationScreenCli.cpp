/*
 * Shows a question above two buttons. The setters store texts under screenMutex, and ShowScreen
 * copies them before it builds the page, so a text set later appears at the next ShowScreen.
 */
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
    // Both labels change under one lock, so ShowScreen can't pick up a new first label with an old
    // second one.
    std::lock_guard<std::mutex> lock(screenMutex);
    firstButtonText = std::move(first);
    secondButtonText = std::move(second);
}

void ConfirmationScreenCli::ShowScreen()
{
    std::string question, first, second;
    {
        std::lock_guard<std::mutex> lock(screenMutex);
        question = confirmationText;
        first = firstButtonText;
        second = secondButtonText;
    }
    // The page builder captures the local copies by reference, so it must run before ShowScreen
    // returns. The mutex is already released here.
    ShowPage(ScreenTexts::ShowConfirmation, ScreenTexts::HideConfirmation, std::string(),
        [&](ScreenPage& page) {
            auto* left = AddButton(page, 2, first, &BaseScreen::Next);
            // The second button starts after the first label plus a double gap: a three-letter
            // label puts it at 5 + 2 * buttonsSpacing.
            const auto column = 2 + static_cast<uint32_t>(first.size()) + 2 * buttonsSpacing;
            auto* right = AddButton(page, column, second, &BaseScreen::Back);
            page.AddProcessor<StaticWidgetsNavigationProcessor>(
                std::vector<ActiveCliWidget*>{ left, right });
            AddLine(page, 2, buttonsViewLine / 2 - 2, question, WhiteOnBlack);
            page.DrawAll();
        });
}

} // namespace CLI
} // namespace InstallClient
} // namespace TarvoInstaller
