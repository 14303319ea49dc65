/*
 * Builds the page on which the user picks one of up to three Eclipse options and may type a
 * folder. The owner sets the inputs, ShowScreen runs the page, and the getters then return the
 * choice and the path. These values are shared under screenMutex, while the error line belongs to
 * the terminal lock. A click on an option is stored at once, but the typed path is stored when
 * Next is pressed.
 */
#include "IDEIntegrationScreenCli.h"

#include "CliUserVisibleStrings.h"

#include "core/cliwidgets/StaticWidgetsNavigationProcessor.h"
#include "core/cliwidgets/TerminalLock.h"

#include <curses.h>

namespace TarvoInstaller {
namespace InstallClient {
namespace CLI {

using namespace Core::CliWidgets;
namespace Keys = UserVisibleStrings;

IDEIntegrationScreenCli::IDEIntegrationScreenCli()
    : nextLabel(Text(Keys::CLINext))
    , backLabel(Text(Keys::CLIBack))
    , quitLabel(Text(Keys::CLIQuit))
{
}

IDEIntegrationScreenCli::~IDEIntegrationScreenCli() = default;

void IDEIntegrationScreenCli::SetIsInternalEclipseExistInPackage(bool value)
{
    // The value is copied once when the page is built, so a change made during a showing affects
    // the next one.
    std::lock_guard<std::mutex> lock(screenMutex);
    internalEclipseExistInPackage = value;
}

void IDEIntegrationScreenCli::SetIsExternalEclipseSelectedInPreviousInstallation(bool value)
{
    std::lock_guard<std::mutex> lock(screenMutex);
    externalEclipseSelectedInPreviousInstallation = value;
}

QString IDEIntegrationScreenCli::GetEclipsePath()
{
    std::lock_guard<std::mutex> lock(screenMutex);
    return eclipsePath;
}

bool IDEIntegrationScreenCli::IsInternalEclipseSelected()
{
    std::lock_guard<std::mutex> lock(screenMutex);
    return internalEclipseSelected;
}

bool IDEIntegrationScreenCli::IsExternalEclipseSelected()
{
    std::lock_guard<std::mutex> lock(screenMutex);
    return externalEclipseSelected;
}

void IDEIntegrationScreenCli::SetEclipseMessageFailed(std::string message)
{
    TerminalLock lock(TerminalMutex());
    // The check and the use happen under one terminal lock, so the line cannot be reset between
    // them by code holding that lock.
    if (!failMessageLine)
        return;
    failMessageLine->SetText(message);
    refresh();
}

void IDEIntegrationScreenCli::ShowScreen()
{
    ShowPage(nullptr, nullptr, Text(Keys::CLIIDEIntegration),
        [this](ScreenPage& page) { build(page); });
}

void IDEIntegrationScreenCli::OnPageEnd()
{
    // The error line belongs to the screen, not to the page, so it has to be dropped here;
    // SetEclipseMessageFailed then finds null and does nothing. The focus list holds raw pointers
    // to the ended page's widgets and must not outlive it.
    failMessageLine.reset();
    focusWidgets.clear();
}

void IDEIntegrationScreenCli::build(ScreenPage& page)
{
    bool embeddedOffered;
    bool ownBefore;
    QString path;
    QString versions;
    {
        std::lock_guard<std::mutex> lock(screenMutex);
        embeddedOffered = internalEclipseExistInPackage;
        ownBefore = externalEclipseSelectedInPreviousInstallation;
        path = eclipsePath;
        versions = supportedEclipseVersions;
        // Both results are reset to the preselection on each showing, so the getters agree with
        // the checked box even if the user clicks none. A previous own Eclipse wins over the
        // embedded one; with neither, both are false, which means skip.
        internalEclipseSelected = embeddedOffered && !ownBefore;
        externalEclipseSelected = ownBefore;
    }
    // Row of the own-Eclipse option; the rows below are relative to it. With the embedded option
    // on row 5, own is on 8, the path field on 12 and skip on 15; without it they move up to 5, 9
    // and 12.
    const uint32_t r = embeddedOffered ? 8 : 5;
    auto option = [&](uint32_t row, const char* key) {
        return page.Add<CheckBoxCliWidget>(WidgetPosition{ 2, row }, Text(key), WhiteOnBlack, 1,
            ScreenWidth);
    };
    CheckBoxCliWidget* embedded =
        embeddedOffered ? option(5, Keys::CLIUseEmbeddedEclipseOption) : nullptr;
    AddLine(page, 2, 3, Text(Keys::CLISelectIDEIntegrationConfig), YellowOnBlack);
    AddLine(page, 2, r + 1, Text(Keys::CLIOptionDisablesInstallationNote), WhiteOnBlack);
    AddLine(page, 2, r + 2, Text(Keys::CLISupportedEclipseVersions) + versions.toStdString(),
        WhiteOnBlack);
    AddLine(page, 2, r + 3, Text(Keys::CLIPathToEclipseRequest), WhiteOnBlack);
    CheckBoxCliWidget* own = option(r, Keys::CLIUseOwnEclipseIDEOption);
    CheckBoxCliWidget* skip = option(r + 7, Keys::CLISkipEclipseIDEConfigOption);
    AddLine(page, 2, r + 8, FormatText(Text(Keys::CLIOptionDisablesInstallationAndFeaturesNote)),
        WhiteOnBlack);
    failMessageLine = std::make_unique<TextCliWidget>(WidgetPosition{ 2, r + 12 },
        Text(Keys::CLIFailToChangeEclipsePathMessage), YellowOnBlack);

    auto* next = AddButton(page, 2, nextLabel, &BaseScreen::Next);
    const auto backColumn = 2 + static_cast<uint32_t>(nextLabel.size()) + buttonsSpacing;
    auto* back = AddButton(page, backColumn, backLabel, &BaseScreen::Back);
    auto* quit =
        AddButton(page, backColumn + static_cast<uint32_t>(backLabel.size()) + buttonsSpacing,
            quitLabel, &BaseScreen::Quit);
    auto* field = page.Add<EditTextCliWidget>(WidgetPosition{ 2, r + 4 }, path.toStdString(),
        BlackOnWhite, 1, ScreenWidth);

    // A check box toggles itself before its callback: the chosen one is checked again here.
    auto choose = [this, embedded, own, skip, field](CheckBoxCliWidget* chosen) {
        for (CheckBoxCliWidget* box : { embedded, own, skip })
            if (box)
                box->SetChecked(box == chosen);
        // The path can be edited only while the own-Eclipse option is chosen; Next relies on this
        // disabled state to decide whether the text counts.
        field->SetDisabled(chosen != own);
        std::lock_guard<std::mutex> lock(screenMutex);
        // Without an embedded option this pointer is null and never equals the clicked box, so the
        // flag stays false.
        internalEclipseSelected = chosen == embedded;
        externalEclipseSelected = chosen == own;
    };
    for (CheckBoxCliWidget* box : { embedded, own, skip })
        if (box)
            box->ClickCallback = [choose, box] { choose(box); };
    next->ClickCallback = [this, field] {
        {
            std::lock_guard<std::mutex> lock(screenMutex);
            // A disabled field yields an empty path, whatever text it still shows. The inner block
            // frees screenMutex before the signal: a directly connected slot that calls
            // GetEclipsePath would otherwise lock the same mutex twice.
            eclipsePath = field->IsDisabled() ? QString() : ReadFieldText(field->GetField());
        }
        emit Next();
    };
    // Must follow the same precedence as the two flags set at the top of this method.
    CheckBoxCliWidget* checked = ownBefore ? own : embedded ? embedded : skip;
    checked->SetChecked(true);

    focusWidgets.clear();
    if (embedded)
        focusWidgets.push_back(embedded);
    // Focus order follows the screen from top to bottom, with the path field right after the
    // option it belongs to.
    focusWidgets.insert(focusWidgets.end(), { own, field, skip, next, back, quit });
    page.AddProcessor<StaticWidgetsNavigationProcessor>(focusWidgets);
    page.DrawAll();
    if (!ownBefore)
        field->SetDisabled(true);
}

} // namespace CLI
} // namespace InstallClient
} // namespace TarvoInstaller
