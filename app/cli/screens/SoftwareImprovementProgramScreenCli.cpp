/*
 * Shows the programme's text with two check boxes that act as one either-or choice, and keeps the
 * Begin button disabled until one of them is clicked. The text is set beforehand under the screen
 * mutex and copied when the page is built. The answer lives in two atomics on the screen, not in
 * the page, so a later showing starts from the earlier choice.
 */
#include "SoftwareImprovementProgramScreenCli.h"

#include "CliUserVisibleStrings.h"
#include "ScreenTexts.h"

#include "core/Log.h"
#include "core/cliwidgets/StaticWidgetsNavigationProcessor.h"
#include "core/cliwidgets/TerminalLock.h"

namespace TarvoInstaller {
namespace InstallClient {
namespace CLI {

using namespace Core::CliWidgets;
namespace Keys = UserVisibleStrings;

void SoftwareImprovementProgramScreenCli::SetConsentText(std::string text)
{
    std::lock_guard<std::mutex> lock(screenMutex);
    consentText = std::move(text);
}

void SoftwareImprovementProgramScreenCli::ShowScreen()
{
    ShowPage(ScreenTexts::ShowTsip, ScreenTexts::HideTsip, Text(Keys::CLITarvoImprovementProgram),
        [this](ScreenPage& page) { build(page); });
    // These are bare pointers to the widgets of the showing that has just ended, so they are
    // dropped as soon as ShowPage returns.
    widgets.clear();
}

void SoftwareImprovementProgramScreenCli::build(ScreenPage& page)
{
    const uint32_t B = buttonsViewLine;
    std::string text;
    {
        // The mutex is held just for the copy, so formatting and drawing do not block a concurrent
        // SetConsentText.
        std::lock_guard<std::mutex> members(screenMutex);
        text = consentText;
    }
    AddLine(page, 2, 2, Text(Keys::CLITarvoImprovementProgram), YellowOnBlack);
    AddLine(page, 0, 3, FormatText(text), WhiteOnBlack);
    page.Add<SeparatorCliWidget>(B - 4);
    auto* consent = page.Add<CheckBoxCliWidget>(WidgetPosition{ 2, B - 3 },
        Text(Keys::CLIIConsentToInformationCollection), WhiteOnBlack, 1,
        Core::CliWidgets::ScreenWidth);
    auto* refusal = page.Add<CheckBoxCliWidget>(WidgetPosition{ 2, B - 2 },
        Text(Keys::CLIIDoNotConsentToInformationCollection), WhiteOnBlack, 1,
        Core::CliWidgets::ScreenWidth);
    const std::string beginLabel = Text(Keys::CLIBeginInstallation);
    const std::string backLabel = Text(Keys::CLIBack);
    auto* begin = AddButton(page, 2, beginLabel, &BaseScreen::Next);
    const auto backColumn = 2 + static_cast<uint32_t>(beginLabel.size()) + buttonsSpacing;
    auto* back = AddButton(page, backColumn, backLabel, &BaseScreen::Back);
    auto* quit =
        AddButton(page, backColumn + static_cast<uint32_t>(backLabel.size()) + buttonsSpacing,
            Text(Keys::CLIQuit), &BaseScreen::Quit);
    // With an earlier answer the boxes are restored and Begin stays enabled; otherwise both boxes
    // stay as created and Begin waits for a click.
    if (choiceMade)
    {
        consent->SetChecked(consentGiven);
        refusal->SetChecked(!consentGiven);
    }
    else
    {
        begin->SetDisabled(true);
    }
    auto choose = [this, consent, refusal, begin](bool given) {
        consent->SetChecked(given);
        refusal->SetChecked(!given);
        // The answer is stored before choiceMade, so code that sees choiceMade turn true also
        // finds the answer that goes with it.
        consentGiven = given;
        choiceMade = true;
        begin->SetDisabled(false);
    };
    consent->ClickCallback = [choose] { choose(true); };
    refusal->ClickCallback = [choose] { choose(false); };
    widgets = { consent, refusal, begin, back, quit };
    page.AddProcessor<StaticWidgetsNavigationProcessor>(widgets);
    page.DrawAll();
}

} // namespace CLI
} // namespace InstallClient
} // namespace TarvoInstaller
