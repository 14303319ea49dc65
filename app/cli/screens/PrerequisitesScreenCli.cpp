/*
 * Presents the results of a prerequisite check: buttons at the bottom, a summary at the top and a
 * list of failed checks between them. The owner fills the result lists and labels before
 * ShowScreen, and build turns them into widgets and text lines. Critical results block the Next
 * button, while warnings leave it enabled. The list's text lines are collected in ShowScreen and
 * released after the page has ended.
 */
#include "PrerequisitesScreenCli.h"

#include "CliUserVisibleStrings.h"
#include "ScreenTexts.h"

#include "core/cliwidgets/StaticWidgetsNavigationProcessor.h"
#include "core/cliwidgets/TextNavigationProcessor.h"

#include <algorithm>

namespace TarvoInstaller {
namespace InstallClient {
namespace CLI {

using namespace Core::CliWidgets;
namespace Keys = UserVisibleStrings;

PrerequisitesScreenCli::PrerequisitesScreenCli()
    : recheckLabel(QString::fromStdString(Text(Keys::CLIRecheck)))
    , backLabel(QString::fromStdString(Text(Keys::CLIBack)))
    , nextLabel(QString::fromStdString(Text(Keys::CLIBeginInstallation)))
    , quitLabel(QString::fromStdString(Text(Keys::CLIQuit)))
{
}

// An empty label removes that button from the page. The labels are copied when the page is built,
// so a call during a showing counts from the next one.
void PrerequisitesScreenCli::SetButtons(QString recheck, QString back, QString next, QString quit)
{
    std::lock_guard<std::mutex> lock(screenMutex);
    recheckLabel = std::move(recheck);
    backLabel = std::move(back);
    nextLabel = std::move(next);
    quitLabel = std::move(quit);
}

void PrerequisitesScreenCli::ShowScreen()
{
    std::vector<TextCliWidget*> lines;
    ShowPage(ScreenTexts::NoLine, ScreenTexts::NoLine, Text(Keys::CLISoftwarePrereqCheck),
        [&](ScreenPage& page) { build(page, lines); });
    // The page's text view works on these raw pointers, so they are released after ShowPage has
    // returned, not inside build.
    ReleaseText(lines);
}

void PrerequisitesScreenCli::build(ScreenPage& page, std::vector<TextCliWidget*>& lines)
{
    const bool critical = !criticalPrerequisites.isEmpty();
    const bool warning = !warningPrerequisites.isEmpty();
    operation = GetCurrentOperation(installFlow);
    const QString word = QString::fromStdString(operation);
    auto tr = [](const char* key) { return QString::fromStdString(Text(key)); };

    QString recheck, back, next, quit;
    {
        std::lock_guard<std::mutex> lock(screenMutex);
        recheck = recheckLabel;
        back = backLabel;
        next = nextLabel;
        quit = quitLabel;
    }
    const uint32_t g = buttonsSpacing;
    const auto R = static_cast<uint32_t>(recheck.size());
    const auto N = static_cast<uint32_t>(next.size());
    const auto K = static_cast<uint32_t>(back.size());
    struct Button
    {
        QString label;
        uint32_t column;
        // Null marks the recheck button, since Recheck is a signal of this class and not of
        // BaseScreen.
        void (BaseScreen::*signal)();
    };
    // Columns add up the labels and gaps to the left. With label lengths 7, 5 and 4 and a gap of
    // 2, the buttons start at 2, 11, 18 and 24. An empty label still leaves its gap: without
    // recheck, next starts at 4.
    const std::vector<Button> buttons = {
        { recheck, 2, nullptr },
        { next, 2 + R + g, &BaseScreen::Next },
        { back, 2 + R + N + 2 * g, &BaseScreen::Back },
        { quit, 2 + R + N + K + 3 * g, &BaseScreen::Quit },
    };
    std::vector<ActiveCliWidget*> focus;
    for (const Button& button : buttons)
    {
        if (button.label.isEmpty())
            continue;
        // AddButton needs a BaseScreen signal, so recheck is given Next for a moment; the callback
        // set below replaces it, and without that a recheck would go on to the next page.
        auto* widget = AddButton(page, button.column, button.label.toStdString(),
            button.signal ? button.signal : &BaseScreen::Next);
        if (!button.signal)
            widget->ClickCallback = [this] { emit Recheck(); };
        // Installation cannot go on while a critical check fails; recheck, back and quit stay
        // usable.
        if (button.signal == &BaseScreen::Next)
            widget->SetDisabled(critical);
        focus.push_back(widget);
    }
    // Posting a form erases the terminal: the buttons' form goes first, the texts after it.
    page.AddProcessor<StaticWidgetsNavigationProcessor>(focus);
    page.DrawAll();

    // Each PrintText call returns the row for the next text, so the summary may take any number of
    // rows and the list starts below it.
    uint32_t row = 2;
    const bool issues = critical || warning;
    row = PrintText({ 2, row }, tr(issues ? Keys::CLIUnresolvedIssues : Keys::CLIAllIssuesResolved),
        WhiteOnBlack, ScreenWidth);
    row = PrintText({ 2, row }, QString(), WhiteOnBlack, ScreenWidth);
    row = PrintText({ 2, row },
        issues ? tr(Keys::CLIResolveIssues).arg(word) : tr(Keys::CLIContinueInstallation),
        WhiteOnBlack, ScreenWidth);

    // Rows in the list start again at 0, because the view gets its own screen position further
    // down.
    uint32_t listRow = 0;
    auto section = [&](const char* heading, const char* description,
                       const QVector<QPair<QString, QString>>& results) {
        listRow = PushText(lines, { 4, listRow }, QString(), WhiteOnBlack, ScreenWidth - 2);
        listRow = PushText(lines, { 4, listRow }, tr(heading), YellowOnBlack, ScreenWidth - 2);
        listRow = PushText(lines, { 4, listRow }, tr(description).arg(word), YellowOnBlack,
            ScreenWidth - 2);
        for (const auto& result : results)
        {
            listRow = PushText(lines, { 6, listRow }, result.first, WhiteOnBlack, ScreenWidth - 2);
            listRow = PushText(lines, { 6, listRow }, result.second, WhiteOnBlack, ScreenWidth - 2);
        }
    };
    if (critical)
        section(Keys::CLICriticalPrereqs, Keys::CLICriticalPrereqsDesc, criticalPrerequisites);
    if (warning)
        section(Keys::CLIWarnings, Keys::CLIWarningsDesc, warningPrerequisites);

    // The height leaves one row free above the buttons: with row 6 and buttons on row 22, the list
    // gets 15 rows, 6 to 20. The view is added after the buttons because of the drawing order,
    // which is why the processors are reversed next.
    auto* view = page.AddProcessor<TextWidgetNavigationProcessor>(lines, WidgetPosition{ 0, row },
        buttonsViewLine - row - 1);
    // The list takes the focus first, the buttons after it.
    std::reverse(page.input.processors.begin(), page.input.processors.end());
    view->DrawWidget();
}

} // namespace CLI
} // namespace InstallClient
} // namespace TarvoInstaller
