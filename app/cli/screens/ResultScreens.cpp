/*
 * Contains the closing pages of an operation: success, failure and cancellation. Each ShowScreen
 * picks a title and hands ShowPage a builder that adds the buttons and the text. Success places
 * its lines on fixed rows, while the other two let each text start where the previous one ended.
 * The results shown are read from members, so the owner has to set them before the showing.
 */
#include "ResultScreens.h"

#include "CliUserVisibleStrings.h"
#include "ScreenTexts.h"

#include "core/cliwidgets/StaticWidgetsNavigationProcessor.h"
#include "core/cliwidgets/TextNavigationProcessor.h"

namespace TarvoInstaller {
namespace InstallClient {
namespace CLI {

using namespace Core::CliWidgets;
namespace Keys = UserVisibleStrings;

namespace {

// The translated key with its "%1" filled.
std::string filled(const std::string& translated, const std::string& value)
{
    // QString::arg replaces the lowest-numbered place marker, so "%1 complete" with "Removal"
    // gives "Removal complete".
    return QString::fromStdString(translated).arg(QString::fromStdString(value)).toStdString();
}

} // namespace

void InstallationCompleteScreenCli::ShowScreen()
{
    // The title needs the name of the action and the body its finished form, so build makes the
    // same choice with other keys; a flow added here belongs there too.
    const char* titleWord = installFlow == Install ? Keys::CLIInstallation
        : installFlow == Remove                    ? Keys::CLIRemove
                                                   : Keys::CLIOperation;
    ShowPage(ScreenTexts::NoLine, ScreenTexts::NoLine,
        filled(Text(Keys::CLIOperationComplete), Text(titleWord)),
        [this](ScreenPage& page) { build(page); });
    // The pointers refer to widgets of the ended page and must not be kept.
    widgets.clear();
}

void InstallationCompleteScreenCli::build(ScreenPage& page)
{
    const char* resultWord = installFlow == Install ? Keys::CLIInstalled
        : installFlow == Remove                     ? Keys::CLIRemoved
                                                    : Keys::CLIProcessed;
    AddLine(page, 2, 3, filled(Text(Keys::CLIToolsProcessedSuccessfully), Text(resultWord)),
        YellowOnBlack);
    AddLine(page, 4, 5, GetProductName(), WhiteOnBlack);
    if (successWithFail)
    {
        AddLine(page, 2, 7, Text(Keys::CLISuccessWithFailWarning), YellowOnBlack);
        AddLine(page, 4, 9, logFilePath.toStdString(), WhiteOnBlack);
    }
    if (!installationLocation.isEmpty())
    {
        // The warning and the log path take rows 7 and 9, which moves the location from row 9 to
        // 11.
        const uint32_t row = successWithFail ? 11 : 9;
        // AddLine's result is used as the column for the path, which puts it on the same row right
        // behind its heading.
        const uint32_t column =
            AddLine(page, 2, row, Text(Keys::CLIInstallationLocation), YellowOnBlack);
        AddLine(page, column, row, installationLocation.toStdString(), WhiteOnBlack);
    }
    const std::string dashboard = Text(Keys::CLIGoToDashboard);
    // Going to the dashboard is reported as Next and closing as Quit, so the owner tells the two
    // apart by the signal.
    widgets = { AddButton(page, 2, dashboard, &BaseScreen::Next) };
    widgets.push_back(AddButton(page, 2 + static_cast<uint32_t>(dashboard.size()) + buttonsSpacing,
        Text(Keys::CLIClose), &BaseScreen::Quit));
    page.AddProcessor<StaticWidgetsNavigationProcessor>(widgets);
    page.DrawAll();
}

void FailInstallationScreenCli::ShowScreen()
{
    ShowPage(ScreenTexts::NoLine, ScreenTexts::NoLine, Text(Keys::CLIFailInstallationTitle),
        [this](ScreenPage& page) { build(page); });
}

void FailInstallationScreenCli::build(ScreenPage& page)
{
    auto* exit = AddButton(page, 2, Text(Keys::CLIExit), &BaseScreen::Quit);
    page.AddProcessor<StaticWidgetsNavigationProcessor>(std::vector<ActiveCliWidget*>{ exit });
    // The form is posted before any text is printed, because posting it erases the terminal.
    page.DrawAll();
    struct Line
    {
        uint32_t column;
        ColorPair pair;
        QString text;
    };
    auto tr = [](const char* key) { return QString::fromStdString(Text(key)); };
    const std::vector<Line> lines = {
        { 2, WhiteOnBlack, tr(Keys::CLIUnableCompleteInstallation) },
        { 2, WhiteOnBlack, tr(Keys::CLICloseRelaunch) },
        { 2, WhiteOnBlack, QString() },
        { 2, WhiteOnBlack, tr(Keys::CLINeedHelp) },
        { 4, CyanOnBlack, tr(Keys::CLIDeveloperForum) + developerForumLink.toString() },
        { 4, CyanOnBlack, tr(Keys::CLIFAQ) + faqLink.toString() },
        { 4, WhiteOnBlack, tr(Keys::CLIIncludeLogFile) },
        { 4, WhiteOnBlack, QString() },
        { 2, YellowOnBlack, tr(Keys::CLILogFile) },
        { 4, WhiteOnBlack, logFilePath },
        { 2, WhiteOnBlack, QString() },
        { 2, YellowOnBlack, tr(Keys::CLIErrorsOccurred) },
    };
    uint32_t row = 2;
    // Each text starts on the row returned for the one before, so a long text pushes the rest
    // down; empty strings serve as blank lines.
    for (const Line& line : lines)
        row = PrintText({ line.column, row }, line.text, line.pair, ScreenWidth);
    // The 12 lines above, at one row each from row 2, put the list on row 14. A height of
    // buttonsViewLine - 15 then ends it two rows above the buttons, leaving one row free. A line
    // added above needs a smaller height here.
    auto* list = page.AddProcessor<TextNavigationProcessor>(WidgetPosition{ 2, row },
        errors.join(QLatin1Char('\n')), bodyWidth - 2, buttonsViewLine - 15, WhiteOnBlack);
    list->DrawWidget();
}

void CancelScreenCli::ShowScreen()
{
    // Set before ShowPage because the title is built from it.
    currentOperation = GetCurrentOperation(installFlow);
    ShowPage(ScreenTexts::NoLine, ScreenTexts::NoLine,
        Text(Keys::CLICancel) + " " + currentOperation, [this](ScreenPage& page) {
            auto* exit = AddButton(page, 2, Text(Keys::CLIExit), &BaseScreen::Quit);
            page.AddProcessor<StaticWidgetsNavigationProcessor>(
                std::vector<ActiveCliWidget*>{ exit });
            page.DrawAll();
            // Each showing lays its body out from the top again.
            nextRow = 2;
            // The message comes first and may be long: if it takes three rows from row 2, the
            // blank line is on 5, the log heading on 6 and the path on 7.
            const std::vector<std::tuple<uint32_t, ColorPair, QString>> lines = {
                { 2, WhiteOnBlack, resultMessage },
                { 2, WhiteOnBlack, QString() },
                { 2, YellowOnBlack, QString::fromStdString(Text(Keys::CLILogFile)) },
                { 4, WhiteOnBlack, logFilePath },
            };
            for (const auto& [column, pair, text] : lines)
                nextRow = static_cast<int>(
                    PrintText({ column, static_cast<uint32_t>(nextRow) }, text, pair, ScreenWidth));
        });
}

} // namespace CLI
} // namespace InstallClient
} // namespace TarvoInstaller
