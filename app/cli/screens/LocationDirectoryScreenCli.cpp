/*
 * Shows a page with one editable folder field and stores the text when Next is pressed. The owner
 * sets the folder and the flow, calls ShowScreen, and reads the folder back with GetLocationDir.
 * The folder and flow are guarded by screenMutex; the error line, which exists during a showing,
 * is guarded by the terminal lock.
 */
#include "LocationDirectoryScreenCli.h"

#include "CliUserVisibleStrings.h"
#include "ScreenTexts.h"

#include "core/cliwidgets/StaticWidgetsNavigationProcessor.h"
#include "core/cliwidgets/TerminalLock.h"

#include <curses.h>

namespace TarvoInstaller {
namespace InstallClient {
namespace CLI {

using namespace Core::CliWidgets;
namespace Keys = UserVisibleStrings;

LocationDirectoryScreenCli::~LocationDirectoryScreenCli() = default;

void LocationDirectoryScreenCli::SetCurrentDirValue(QString dir)
{
    std::lock_guard<std::mutex> lock(screenMutex);
    currentDirValue = std::move(dir);
}

void LocationDirectoryScreenCli::SetInstallFlow(InstallFlow flow)
{
    std::lock_guard<std::mutex> lock(screenMutex);
    installFlow = flow;
}

QString LocationDirectoryScreenCli::GetLocationDir()
{
    std::lock_guard<std::mutex> lock(screenMutex);
    return currentDirValue;
}

void LocationDirectoryScreenCli::SetLocationFailed(std::string message)
{
    TerminalLock lock(TerminalMutex());
    // Null before the first page is built and after ShowScreen has reset the line, so a late
    // message is dropped.
    if (!failMessageLine)
        return;
    failMessageLine->SetText(message);
    refresh();
}

void LocationDirectoryScreenCli::ShowScreen()
{
    ShowPage(ScreenTexts::ShowLocation, ScreenTexts::HideLocation,
        Text(Keys::CLIInstallationDirectory), [this](ScreenPage& page) { build(page); });
    // Reached once ShowPage has returned. The reset takes the lock that SetLocationFailed holds,
    // so the line is not destroyed while a message is being written to it.
    TerminalLock lock(TerminalMutex());
    failMessageLine.reset();
}

void LocationDirectoryScreenCli::build(ScreenPage& page)
{
    QString dir;
    InstallFlow flow;
    {
        // Copied under the lock, so the page is laid out from one consistent pair of values.
        std::lock_guard<std::mutex> lock(screenMutex);
        dir = currentDirValue;
        flow = installFlow;
    }
    // Install and Download have their own word in the prompt; any other flow gets the general one.
    const char* word = flow == Install ? Keys::CLIInstallation
        : flow == Download             ? Keys::CLIDownload
                                       : Keys::CLIOperation;
    AddLine(page, 2, 3,
        QString::fromStdString(Text(Keys::CLIChangeDirectory))
            .arg(QString::fromStdString(Text(word)))
            .toStdString(),
        WhiteOnBlack);
    auto* field = page.Add<EditTextCliWidget>(WidgetPosition{ 2, 5 }, dir.toStdString(),
        BlackOnWhite, 1, ScreenWidth);
    failMessageLine = std::make_unique<TextCliWidget>(WidgetPosition{ 2, 9 },
        Text(Keys::CLIFailToChangeInstallDir), YellowOnBlack);
    const std::string nextLabel = Text(Keys::CLINext);
    const std::string backLabel = Text(Keys::CLIBack);
    auto* next = AddButton(page, 2, nextLabel, &BaseScreen::Next);
    next->ClickCallback = [this, field] {
        {
            // The lock ends before the signal is emitted, because a directly connected slot may
            // call GetLocationDir, which locks the same non-recursive mutex. Back and Quit leave
            // the stored folder as it was.
            std::lock_guard<std::mutex> lock(screenMutex);
            currentDirValue = ReadFieldText(field->GetField());
        }
        emit Next();
    };
    // Each button starts after the previous label plus the spacing: a label of 8 characters puts
    // Back at column 10 + buttonsSpacing.
    const auto backColumn = 2 + static_cast<uint32_t>(nextLabel.size()) + buttonsSpacing;
    auto* back = AddButton(page, backColumn, backLabel, &BaseScreen::Back);
    auto* quit =
        AddButton(page, backColumn + static_cast<uint32_t>(backLabel.size()) + buttonsSpacing,
            Text(Keys::CLIQuit), &BaseScreen::Quit);
    page.AddProcessor<StaticWidgetsNavigationProcessor>(
        std::vector<ActiveCliWidget*>{ field, next, back, quit });
    page.DrawAll();
}

} // namespace CLI
} // namespace InstallClient
} // namespace TarvoInstaller
