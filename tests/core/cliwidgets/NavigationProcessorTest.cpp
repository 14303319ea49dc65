// Qt headers go before the curses ones, whose macros clash with Qt names.
#include <QSignalSpy>

#include "HeadlessTerminal.h"

#include "core/cliwidgets/BasicWidgets.h"
#include "core/cliwidgets/KeyCodes.h"
#include "core/cliwidgets/ListWidgetNavigationProcessor.h"
#include "core/cliwidgets/StaticWidgetsNavigationProcessor.h"

#include <gtest/gtest.h>

#include <form.h>
#include <memory>

using namespace TarvoInstaller::Core::CliWidgets;
using TarvoInstaller::Test::HeadlessTerminal;

namespace {

class NavigationProcessorTest : public ::testing::Test
{
protected:
    // All tests share one terminal, so highlights, the cursor and unread keys from an earlier test
    // have to be removed first.
    void SetUp() override { terminal.Clear(); }

    HeadlessTerminal& terminal = HeadlessTerminal::Instance();
};

// Places the buttons six columns apart, at 2, 8, 14 and so on, labelled B0, B1, B2; the screen
// checks rely on these columns. Each button is held by pointer, so its address stays the same when
// the vector grows or is returned.
std::vector<std::unique_ptr<ButtonCliWidget>> makeButtons(int count, unsigned row)
{
    std::vector<std::unique_ptr<ButtonCliWidget>> buttons;
    for (int i = 0; i < count; ++i)
        buttons.push_back(
            std::make_unique<ButtonCliWidget>(WidgetPosition{ static_cast<uint32_t>(2 + 6 * i),
                                                  row },
                "B" + std::to_string(i), WhiteOnBlue));
    return buttons;
}

// The result does not own the widgets, so the vector passed in must live as long as the pointers
// are used.
template <typename T> std::vector<ActiveCliWidget*> pointers(const std::vector<T>& owned)
{
    std::vector<ActiveCliWidget*> result;
    for (const auto& widget : owned)
        result.push_back(widget.get());
    return result;
}

} // namespace

TEST_F(NavigationProcessorTest, StaticFocusMovesOverEnabledButtonsAndLeavesAtTheEnds)
{
    // One sequence of keys with the result expected for each key, and the index that is current
    // afterwards.
    struct Case
    {
        const char* name;
        int disabled; // index of a disabled button, or -1
        std::vector<int> keys;
        std::vector<int> results;
        uint32_t finalCurrent;
    };
    // In the results 1 means the key was handled, 2 that focus left past the last button and 3
    // that it left before the first. Nothing has focus at the start, so the first Tab only reaches
    // button 0 and the fourth one leaves. After leaving, the current index is the end that was
    // passed, even if that button is disabled: with button 0 disabled, Tab focuses button 1, then
    // KEY_BTAB gives 3 and the index is 0.
    const std::vector<Case> cases = {
        { "tab through three", -1, { Key::Tab, Key::Tab, Key::Tab, Key::Tab }, { 1, 1, 1, 2 }, 2 },
        { "down and right move forward", -1, { KEY_DOWN, KEY_RIGHT, Key::CtrlD }, { 1, 1, 1 }, 2 },
        { "back from the start leaves backward", -1, { Key::Tab, KEY_BTAB }, { 1, 3 }, 0 },
        { "first inactive up takes the last", -1, { KEY_UP, KEY_LEFT, Key::CtrlU }, { 1, 1, 1 },
            0 },
        { "disabled middle is skipped", 1, { Key::Tab, Key::Tab }, { 1, 1 }, 2 },
        { "disabled first ends backward", 0, { Key::Tab, KEY_BTAB }, { 1, 3 }, 0 },
        { "disabled last ends forward", 2, { Key::Tab, Key::Tab, Key::Tab }, { 1, 1, 2 }, 2 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // New buttons and a new processor for each case, because focus and the disabled state
        // would otherwise carry over.
        auto buttons = makeButtons(3, 20);
        if (c.disabled >= 0)
            buttons[static_cast<size_t>(c.disabled)]->SetDisabled(true);
        StaticWidgetsNavigationProcessor processor(pointers(buttons));
        std::vector<int> results;
        for (int key : c.keys)
            results.push_back(processor.ProcessInput(key));
        EXPECT_EQ(results, c.results);
        EXPECT_EQ(processor.GetCurrent(), c.finalCurrent);
    }
}

TEST_F(NavigationProcessorTest, ActivationHighlightsOnlyTheFocusedEnabledWidget)
{
    auto buttons = makeButtons(3, 20);
    buttons[0]->SetDisabled(true);
    StaticWidgetsNavigationProcessor processor(pointers(buttons));
    EXPECT_EQ(processor.ActivateFirstField(), Handled);
    // Column 8 belongs to button 1, the first enabled one; button 0 at column 2 is passed over.
    EXPECT_TRUE(terminal.At(8, 20).attributes & A_STANDOUT);
    EXPECT_FALSE(terminal.At(2, 20).attributes & A_STANDOUT);
    EXPECT_EQ(processor.ActivateField(buttons[2].get()), Handled);
    EXPECT_FALSE(terminal.At(8, 20).attributes & A_STANDOUT);
    EXPECT_TRUE(terminal.At(14, 20).attributes & A_STANDOUT);
    ButtonCliWidget stranger({ 40, 20 }, "X", WhiteOnBlue);
    // A widget that the processor does not hold is refused, and the focus stays on button 2.
    EXPECT_EQ(processor.ActivateField(&stranger), LeaveForward);
    EXPECT_EQ(processor.GetCurrent(), 2u);

    for (auto& button : buttons)
        button->SetDisabled(true);
    StaticWidgetsNavigationProcessor none(pointers(buttons));
    // With every button disabled, each call reports leaving in its own direction, forward from the
    // first and backward from the last.
    EXPECT_EQ(none.ActivateFirstField(), LeaveForward);
    EXPECT_EQ(none.ActivateLastField(), LeaveBackward);
}

TEST_F(NavigationProcessorTest, EnterAndSpaceClickOnlyAnEnabledFocusedButton)
{
    auto buttons = makeButtons(2, 20);
    int calls = 0;
    buttons[0]->ClickCallback = [&calls] { ++calls; };
    // A click has two outlets, the callback and the signal; both are counted so that neither can
    // be lost or doubled.
    QSignalSpy clicks(buttons[0].get(), &ClickableCliWidget::OnClick);
    StaticWidgetsNavigationProcessor processor(pointers(buttons));
    EXPECT_EQ(processor.ProcessInput(Key::Enter), Handled); // inactive: nothing
    processor.ActivateFirstField();
    for (int key : { Key::Enter, KEY_ENTER, Key::Space })
        EXPECT_EQ(processor.ProcessInput(key), Handled);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(clicks.count(), 3);
    // The button is disabled while it has focus, so the check has to happen at the click and not
    // only when focus moves.
    buttons[0]->SetDisabled(true);
    processor.ProcessInput(Key::Enter);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(clicks.count(), 3);
}

TEST_F(NavigationProcessorTest, EditFieldTakesTypingAndCursorKeys)
{
    struct Case
    {
        const char* name;
        std::vector<int> keys;
        const char* text;
    };
    // All cases start from "/opt" with the cursor behind the "t". KEY_LEFT moves it onto the "t",
    // so "z" is inserted before that letter and gives "/opzt", while KEY_DC removes the letter and
    // gives "/op". Space is typed here, although it clicks a button.
    const std::vector<Case> cases = {
        { "typed at the end", { 'a', 'b' }, "/optab" },
        { "left then typed", { KEY_LEFT, 'z' }, "/opzt" },
        { "backspace deletes before the cursor", { Key::Backspace, KEY_BACKSPACE }, "/o" },
        { "delete under the cursor", { KEY_LEFT, KEY_DC }, "/op" },
        { "space is typed", { Key::Space, 'x' }, "/opt x" },
        { "backspace at the start deletes nothing",
            { KEY_LEFT, KEY_LEFT, KEY_LEFT, KEY_LEFT, Key::Backspace }, "/opt" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ButtonCliWidget button({ 2, 14 }, "OK", WhiteOnBlue);
        EditTextCliWidget edit({ 2, 12 }, "/opt", BlackOnWhite, 1, 20);
        // The button comes first so that the Tab below has to carry focus into the edit field.
        // Being declared last, the processor is destroyed before the widgets it refers to.
        StaticWidgetsNavigationProcessor processor({ &button, &edit });
        processor.ActivateFirstField();
        ASSERT_EQ(processor.ProcessInput(Key::Tab), Handled);
        for (int key : c.keys)
            EXPECT_EQ(processor.ProcessInput(key), Handled);
        // Brings the typed text into the field's buffer; without it the comparison could see the
        // old text.
        processor.Synchronize();
        EXPECT_EQ(ReadFieldText(edit.GetField()).toStdString(), c.text);
    }
}

TEST_F(NavigationProcessorTest, ListScrollsByExchangingFields)
{
    auto rows = makeButtons(10, 0);
    // Remembers which curses field each row started with, so that the exchange can be followed
    // below.
    std::vector<fieldnode*> built;
    for (auto& row : rows)
        built.push_back(row->GetField());
    ListWidgetNavigationProcessor list(pointers(rows), { 2, 5 }, 4);
    list.DrawWidget();
    EXPECT_EQ(list.GetVisibleCount(), 4u);
    // The scroll bar is in column 80, with "X" marking the position and "|" on the other lines.
    for (int row = 5; row < 9; ++row)
        EXPECT_EQ(terminal.At(80, row).text, row == 5 ? "X" : "|");
    EXPECT_EQ(terminal.Row(5, 2, 2), "B0");
    EXPECT_EQ(terminal.Row(8, 2, 2), "B3");

    list.ActivateFirstField();
    // Three steps move focus from row 0 to row 3 inside the window of four; only the fourth step
    // has to scroll.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(list.ProcessInput(KEY_DOWN), Handled);
    EXPECT_EQ(list.GetFirst(), 0u);
    EXPECT_EQ(list.ProcessInput(KEY_DOWN), Handled);
    EXPECT_EQ(list.GetFirst(), 1u);
    EXPECT_EQ(list.GetCurrent(), 4u);
    EXPECT_EQ(terminal.Row(5, 2, 2), "B1");
    EXPECT_EQ(terminal.Row(8, 2, 2), "B4");
    EXPECT_TRUE(terminal.At(2, 8).attributes & A_STANDOUT);
    EXPECT_EQ(terminal.At(80, 6).text, "X");
    // Scrolling by one hands fields on instead of moving them: row 1 now uses the field built for
    // row 0, and row 0, now out of view, takes the one built for row 9.
    EXPECT_EQ(rows[1]->GetField(), built[0]);
    EXPECT_EQ(rows[0]->GetField(), built[9]);

    // Undoes the scroll by one step, after which all ten rows must have their own fields again.
    list.moveDownList();
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i]->GetField(), built[i]);

    EXPECT_EQ(list.ActivateField(rows[9].get()), Handled);
    // The list scrolls just far enough to show row 9 on its last line: 9 - 4 + 1 = 6.
    EXPECT_EQ(list.GetFirst(), 6u);
    EXPECT_EQ(list.ProcessInput(KEY_DOWN), LeaveForward);
    // In a list this call puts focus on row 0 and scrolls to the top, unlike in the static
    // processor, where it searches from the end.
    EXPECT_EQ(list.ActivateLastField(), Handled);
    EXPECT_EQ(list.GetFirst(), 0u);
    EXPECT_EQ(list.GetCurrent(), 0u);
    EXPECT_EQ(list.ProcessInput(KEY_UP), LeaveBackward);
    // Tab leaves the list at once although nine rows follow; only the arrow keys walk through the
    // rows here.
    EXPECT_EQ(list.ProcessInput(Key::Tab), LeaveForward);
}

TEST_F(NavigationProcessorTest, ListRowHeightIsItsTallestRowAndFittingListHasNoBar)
{
    ButtonCliWidget low({ 0, 0 }, "low", WhiteOnBlue, 1, 3);
    ButtonCliWidget tall({ 0, 0 }, "tall", WhiteOnBlue, 2, 4);
    ButtonCliWidget third({ 0, 0 }, "3rd", WhiteOnBlue, 1, 3);
    ListWidgetNavigationProcessor list({ &low, &tall, &third }, { 2, 10 }, 5);
    EXPECT_EQ(list.GetRowHeight(), 2u);
    EXPECT_EQ(list.GetVisibleCount(), 2u);
    EXPECT_EQ(tall.GetPosition().y, 12u);

    ButtonCliWidget a({ 0, 0 }, "a", WhiteOnBlue), b({ 0, 0 }, "b", WhiteOnBlue);
    ListWidgetNavigationProcessor fits({ &a, &b }, { 2, 16 }, 4);
    fits.DrawWidget();
    // Two rows fit into four lines, so the column of the scroll bar stays blank.
    EXPECT_EQ(terminal.At(80, 16).text, " ");
    ListWidgetNavigationProcessor empty({}, { 2, 16 }, 4);
    EXPECT_EQ(empty.ActivateFirstField(), LeaveForward);
    EXPECT_EQ(empty.ActivateLastField(), LeaveBackward);
    // An empty list still reports a key as handled, so only the activation calls tell that there
    // is nothing to focus.
    EXPECT_EQ(empty.ProcessInput(KEY_DOWN), Handled);
}
