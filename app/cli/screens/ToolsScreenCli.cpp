/*
 * Lists the top-level components with the size lines above and the navigation buttons below. Each
 * showing builds new rows from the component list and connects their signals to slots here, which
 * log and pass the request to the owner. The owner's changes come back through UpdateComponents,
 * which refreshes the existing rows instead of rebuilding the page. Rows last for one showing,
 * whereas buttons and hint are members that last as long as the screen.
 */
#include "ToolsScreenCli.h"

#include "CliUserVisibleStrings.h"
#include "ScreenTexts.h"

#include "core/Log.h"
#include "core/cliwidgets/ListWidgetNavigationProcessor.h"
#include "core/cliwidgets/StaticWidgetsNavigationProcessor.h"
#include "core/cliwidgets/TerminalLock.h"

namespace TarvoInstaller {
namespace InstallClient {
namespace CLI {

using namespace Core::CliWidgets;
namespace Keys = UserVisibleStrings;

// The widgets start six columns apart, so a label of more than six characters would run into its
// neighbour. The callbacks are set once here because the buttons outlive the pages.
ToolsScreenCli::ToolsScreenCli()
    : nextButton({ 2, buttonsViewLine }, Text(Keys::CLINext), WhiteOnBlue)
    , backButton({ 8, buttonsViewLine }, Text(Keys::CLIBack), WhiteOnBlue)
    , quitButton({ 14, buttonsViewLine }, Text(Keys::CLIQuit), WhiteOnBlue)
    , hintText({ 20, buttonsViewLine }, Text(Keys::CLIPressSpaceToSelect), WhiteOnBlack)
{
    nextButton.ClickCallback = [this] { emit Next(); };
    backButton.ClickCallback = [this] { emit Back(); };
    quitButton.ClickCallback = [this] { emit Quit(); };
}

ToolsScreenCli::~ToolsScreenCli() = default;

void ToolsScreenCli::SetNextDisabled(bool disabled)
{
    // The button is a member, so its state can be set before a showing and carries over to the
    // next one.
    TerminalLock lock(TerminalMutex());
    nextButton.SetDisabled(disabled);
}

void ToolsScreenCli::OnSelect(Index index)
{
    Core::Log::LogMessage(ScreenTexts::ToolsOnSelect);
    // The parent list is empty because rows on this page are top-level and are not toggled on
    // behalf of an opened component.
    emit Select(index, QList<Index>());
}

void ToolsScreenCli::OnDeselect(Index index)
{
    Core::Log::LogMessage(ScreenTexts::ToolsOnDeselect);
    emit Deselect(index, QList<Index>());
}

void ToolsScreenCli::OnExpand(Index index)
{
    Core::Log::LogMessage(ScreenTexts::ToolsOnExpand);
    emit Expand(index);
}

void ToolsScreenCli::UpdateComponents()
{
    Core::Log::LogMessage(ScreenTexts::ToolsUpdateComponents);
    TerminalLock lock(TerminalMutex());
    // Each row takes the first record with its index; a row whose component is no longer listed
    // keeps its last content.
    for (ComponentCliWidget* row : rowByIndex)
    {
        for (const ComponentStruct& record : components)
        {
            if (record.model && record.model->GetIndex() == row->GetIndex())
            {
                Core::Log::LogMessage(ScreenTexts::ToolsUpdating);
                row->Update(record);
                break;
            }
        }
    }
}

void ToolsScreenCli::ShowScreen()
{
    ShowPage(ScreenTexts::ShowTools, ScreenTexts::HideTools, Text(Keys::CLICustomizePackage),
        [this](ScreenPage& page) { build(page); });
}

void ToolsScreenCli::OnPageEnd()
{
    // Both containers point to the same rows and must be emptied together, or UpdateComponents
    // would still reach rows of the ended page.
    rows.clear();
    rowByIndex.clear();
}

void ToolsScreenCli::build(ScreenPage& page)
{
    rows.clear();
    rowByIndex.clear();
    for (const ComponentStruct& record : components)
    {
        if (!record.topLevelVisible)
            continue;
        // The position is a placeholder, since the list processor below is given the place where
        // the rows go.
        auto* row = page.Add<ComponentCliWidget>(record, WidgetPosition{ 0, 0 }, bodyWidth - 3);
        row->expandedView = false;
        row->downloadMode = downloadMode;
        rows.push_back(row);
        // Holds the rows in display order with their concrete type; despite the name, finding one
        // by index takes a search.
        rowByIndex.push_back(row);
        connect(row, &ComponentCliWidget::Select, this, &ToolsScreenCli::OnSelect,
            Qt::DirectConnection);
        connect(row, &ComponentCliWidget::Deselect, this, &ToolsScreenCli::OnDeselect,
            Qt::DirectConnection);
        connect(row, &ComponentCliWidget::Expand, this, &ToolsScreenCli::OnExpand,
            Qt::DirectConnection);
    }
    AddLine(page, 2, 2,
        Text(downloadMode ? Keys::CLISpaceRequiredToDownload : Keys::CLISpaceRequiredToInstall),
        WhiteOnBlack);
    AddLine(page, 2, 3, Text(Keys::CLISpaceAvailableOnMachine), WhiteOnBlack);
    // Starting at row 5 with a height of buttonsViewLine - 6, the list ends at buttonsViewLine - 2
    // and leaves one row empty above the buttons.
    auto* list = page.AddProcessor<ListWidgetNavigationProcessor>(rows, WidgetPosition{ 2, 5 },
        buttonsViewLine - 6);
    page.AddProcessor<StaticWidgetsNavigationProcessor>(
        std::vector<ActiveCliWidget*>{ &nextButton, &backButton, &quitButton });
    page.DrawAll();
    requiredSizeText.DrawWidget();
    availableSizeText.DrawWidget();
    list->DrawWidget();
    nextButton.DrawWidget();
    backButton.DrawWidget();
    quitButton.DrawWidget();
    hintText.DrawWidget();

    // Focus stays null when focusIndex matches no visible row, for instance when that component is
    // not top-level.
    ComponentCliWidget* focus = nullptr;
    for (ComponentCliWidget* row : rowByIndex)
        if (row->GetIndex() == focusIndex)
        {
            focus = row;
            break;
        }
    ActivateInitialFocus(page.input, focus);
}

} // namespace CLI
} // namespace InstallClient
} // namespace TarvoInstaller
