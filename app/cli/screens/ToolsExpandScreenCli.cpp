/*
 * Shows one opened component, its description and its sub-components in a scrolling list, and
 * passes toggles on to the owner. The build step looks up the parent by index, stacks the parts
 * downwards and records each row in a map that UpdateComponents later uses to refresh rows in
 * place. Rows belong to a single showing and are forgotten at page end, while the Back button and
 * the hint are members that serve every showing. The terminal lock guards the parent index and the
 * rows.
 */
#include "ToolsExpandScreenCli.h"

#include "CliUserVisibleStrings.h"
#include "EulaScreenCli.h"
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

namespace {

// The last terminal row the list may use, above the empty row before the buttons.
constexpr uint32_t ListLastRow = buttonsViewLine - 2;
// A component row is a field of this many lines.
constexpr uint32_t RowLines = 3;

} // namespace

ToolsExpandScreenCli::ToolsExpandScreenCli()
    : backButton({ 2, buttonsViewLine }, ScreenTexts::ToolsExpandBack, WhiteOnBlue)
    , hintText({ 8, buttonsViewLine }, ScreenTexts::ToolsExpandHint, WhiteOnBlack, ScreenWidth)
{
}

ToolsExpandScreenCli::~ToolsExpandScreenCli() = default;

void ToolsExpandScreenCli::SetParentIndex(const Index& index)
{
    TerminalLock lock(TerminalMutex());
    parentIndex = index;
}

bool ToolsExpandScreenCli::IsInList(std::shared_ptr<ComponentUIModel> component,
    QList<std::shared_ptr<ComponentUIModel>> list)
{
    // A missing component is in no list. Models are matched by index, not by pointer, so two model
    // objects for the same component count as equal.
    if (!component)
        return false;
    for (const auto& model : list)
        if (model && model->GetIndex() == component->GetIndex())
            return true;
    return false;
}

QList<Index> ToolsExpandScreenCli::parentsOf(const Index& index)
{
    TerminalLock lock(TerminalMutex());
    // The opened component has no parent on this page, so toggling it reports an empty list; a
    // toggle on a sub-component reports the opened one.
    if (index == parentIndex)
        return {};
    return { parentIndex };
}

void ToolsExpandScreenCli::OnSelect(Index index)
{
    Core::Log::LogMessage(ScreenTexts::ToolsExpandOnSelect);
    emit Select(index, parentsOf(index));
}

void ToolsExpandScreenCli::OnDeselect(Index index)
{
    Core::Log::LogMessage(ScreenTexts::ToolsExpandOnDeselect);
    emit Deselect(index, parentsOf(index));
}

void ToolsExpandScreenCli::OnCollapse(Index)
{
    Core::Log::LogMessage(ScreenTexts::ToolsExpandOnCollapse);
    Index parent;
    {
        // The inner scope gives up this lock before the signal goes out, so the method does not
        // hold it while connected slots run. The index reported is the opened component's,
        // whichever row asked to collapse.
        TerminalLock lock(TerminalMutex());
        parent = parentIndex;
    }
    emit Collapse(parent);
}

void ToolsExpandScreenCli::UpdateComponents()
{
    Core::Log::LogMessage(ScreenTexts::ToolsExpandUpdateComponents);
    TerminalLock lock(TerminalMutex());
    const ComponentStruct parent = GetComponentByIndex(parentIndex);
    if (!parent.model)
        return;
    const auto required = parent.model->GetDependencyList(DataModel::DependencyType::Required);
    // The map is empty between showings, so a refresh that arrives then changes nothing.
    for (auto entry = rowByIndex.begin(); entry != rowByIndex.end(); ++entry)
    {
        for (const ComponentStruct& record : components)
        {
            if (record.model && record.model->GetIndex() == entry.key())
            {
                Core::Log::LogMessage(ScreenTexts::ToolsExpandUpdating);
                // The mandatory mark belongs to this parent's view, so it is set on a copy and the
                // shared record stays as it was. Build marks rows the same way; without repeating
                // it here, a refresh would lose the mark.
                ComponentStruct copy = record;
                if (IsInList(copy.model, required))
                    copy.mandatory = true;
                entry.value()->Update(copy);
                break;
            }
        }
    }
}

void ToolsExpandScreenCli::ShowScreen()
{
    ShowPage(ScreenTexts::ShowToolsExpand, ScreenTexts::HideToolsExpand,
        Text(Keys::CLICustomizePackage), [this](ScreenPage& page) { build(page); });
}

void ToolsExpandScreenCli::OnPageEnd()
{
    // The pointers are of use for this showing only. Clearing them keeps a later UpdateComponents
    // from reaching rows of a page that has ended.
    rows.clear();
    rowByIndex.clear();
}

// The record must have a model, because its index becomes the map key. Build makes sure of this
// for the parent, and IsInList rejects records without one.
ComponentCliWidget* ToolsExpandScreenCli::addRow(ScreenPage& page, const ComponentStruct& record,
    WidgetPosition position, unsigned width)
{
    auto* row = page.Add<ComponentCliWidget>(record, position, width);
    row->expandedView = true;
    row->downloadMode = downloadMode;
    rowByIndex[record.model->GetIndex()] = row;
    // A direct connection runs the slot at once in the thread that emits. The default type would
    // queue the call if that were not the screen's own thread.
    connect(row, &ComponentCliWidget::Select, this, &ToolsExpandScreenCli::OnSelect,
        Qt::DirectConnection);
    connect(row, &ComponentCliWidget::Deselect, this, &ToolsExpandScreenCli::OnDeselect,
        Qt::DirectConnection);
    connect(row, &ComponentCliWidget::Collapse, this, &ToolsExpandScreenCli::OnCollapse,
        Qt::DirectConnection);
    return row;
}

uint32_t ToolsExpandScreenCli::addDescription(ScreenPage& page, const QString& text, uint32_t row,
    uint32_t maxLines)
{
    uint32_t lines = 0;
    QString rest = text;
    uint32_t column = 2;
    while (!rest.isEmpty() && lines < maxLines)
    {
        // The first line is two cells shorter because it starts at column 2. With a bodyWidth of
        // 80, a text of 100 characters would be cut into 78 and 22; the cut goes by count and may
        // split a word.
        const int width = static_cast<int>(bodyWidth - column);
        AddLine(page, column, row + lines, rest.left(width).toStdString(), WhiteOnBlack);
        rest = rest.mid(width);
        column = 0;
        ++lines;
    }
    return lines;
}

void ToolsExpandScreenCli::build(ScreenPage& page)
{
    rows.clear();
    rowByIndex.clear();
    const ComponentStruct parent = GetComponentByIndex(parentIndex);
    if (!parent.model)
    {
        // Nothing to show: the key loop runs over no widget until the owner hides the screen.
        page.AddProcessor<StaticWidgetsNavigationProcessor>(std::vector<ActiveCliWidget*>{});
        return;
    }
    AddLine(page, 2, 2,
        Text(downloadMode ? Keys::CLISpaceRequiredToDownload : Keys::CLISpaceRequiredToInstall),
        WhiteOnBlack);
    AddLine(page, 2, 3, Text(Keys::CLISpaceAvailableOnMachine), WhiteOnBlack);
    ComponentCliWidget* parentRow = addRow(page, parent, WidgetPosition{ 2, 5 }, bodyWidth - 3);
    parentRow->SetFullReason(true);
    const uint32_t H = parentRow->GetActualHeight();

    // Manifest descriptions are HTML; paragraphs run on as one text. The description keeps
    // at least one list row in view.
    const QString description = HtmlToPlainText(parent.model->GetHtmlDescription()).simplified();
    const uint32_t descriptionRow = 5 + H;
    // Below the description: an empty row, the heading, then the list.
    const uint32_t listStart = descriptionRow + 3;
    // Counts the description lines allowed beyond the first while RowLines rows remain for the
    // list. The comparison comes first because the subtraction is unsigned and would wrap around
    // on a tall parent row.
    const uint32_t room =
        ListLastRow + 1 >= listStart + RowLines ? ListLastRow + 1 - (listStart + RowLines) : 0;
    const uint32_t lines = addDescription(page, description, descriptionRow, room + 1);
    // D counts just the lines after the first, as the layout already has room for one. An empty
    // description therefore leaves the same layout as a single line.
    const uint32_t D = lines > 0 ? lines - 1 : 0;

    const DataModel::DependencyType groups[] = { DataModel::DependencyType::Required,
        DataModel::DependencyType::Recommended, DataModel::DependencyType::Optional };
    // Groups form the outer loop, so required rows come first; within a group the order of the
    // component list is kept.
    for (DataModel::DependencyType group : groups)
    {
        const auto dependencies = parent.model->GetDependencyList(group);
        for (const ComponentStruct& record : components)
        {
            if (!IsInList(record.model, dependencies))
                continue;
            ComponentStruct copy = record;
            if (group == DataModel::DependencyType::Required)
                copy.mandatory = true;
            rows.push_back(addRow(page, copy, WidgetPosition{ 0, 0 }, bodyWidth - 13));
        }
    }
    // Leaves one empty row under the description. With H = 3 the description starts at row 8;
    // three lines give D = 2 and fill rows 8 to 10, so the heading is at row 12 and the list
    // starts at 13.
    const uint32_t headingRow = H + D + 7;
    if (!rows.empty())
        AddLine(page, 10, headingRow, Text(Keys::CLIIncluded), WhiteOnBlack);
    const uint32_t listHeight =
        ListLastRow + 1 > headingRow + 1 ? ListLastRow + 1 - (headingRow + 1) : 0;

    page.AddProcessor<StaticWidgetsNavigationProcessor>(std::vector<ActiveCliWidget*>{ parentRow });
    auto* list = page.AddProcessor<ListWidgetNavigationProcessor>(rows,
        WidgetPosition{ 12, headingRow + 1 }, listHeight);
    page.AddProcessor<StaticWidgetsNavigationProcessor>(
        std::vector<ActiveCliWidget*>{ &backButton });
    backButton.ClickCallback = [this] {
        Index index;
        {
            TerminalLock lock(TerminalMutex());
            index = parentIndex;
        }
        emit Collapse(index);
    };
    page.DrawAll();
    // These texts, the button and the hint are members and were not added to the page, so each is
    // drawn by its own call.
    requiredSizeText.DrawWidget();
    availableSizeText.DrawWidget();
    if (listHeight > 0)
        list->DrawWidget();
    backButton.DrawWidget();
    hintText.DrawWidget();

    // If focusIndex has no row on this page, the lookup yields null and no particular row is named
    // for the initial focus.
    ComponentCliWidget* focus = rowByIndex.value(focusIndex, nullptr);
    ActivateInitialFocus(page.input, focus);
}

} // namespace CLI
} // namespace InstallClient
} // namespace TarvoInstaller
