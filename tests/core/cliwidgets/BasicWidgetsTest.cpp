/*
 * Draws the basic widgets on a curses terminal without a display and compares the resulting cells,
 * colour pairs and attributes with what is expected. Where a button, check box or edit field is
 * checked on the screen, it is first handed to a StaticWidgetsNavigationProcessor, which also
 * passes keys to it. The terminal is one object for the whole process, so its state carries over
 * from test to test unless it is reset.
 */
#include "HeadlessTerminal.h"

#include "core/cliwidgets/BasicWidgets.h"
#include "core/cliwidgets/StaticWidgetsNavigationProcessor.h"

#include <gtest/gtest.h>

#include <form.h>

using namespace TarvoInstaller::Core::CliWidgets;
using TarvoInstaller::Test::HeadlessTerminal;

namespace {

class BasicWidgetsTest : public ::testing::Test
{
protected:
    // Blanks the screen, hides the cursor and drops pending keys; otherwise cells drawn by an
    // earlier test could satisfy or break a check. Colour pairs are not reset.
    void SetUp() override { terminal.Clear(); }

    HeadlessTerminal& terminal = HeadlessTerminal::Instance();
};

// Counts the calls of the disabled hook.
class CountingWidget : public ActiveCliWidget
{
public:
    CountingWidget()
        : ActiveCliWidget({ 2, 5 }, "abc", WhiteOnBlue, 1, 3)
    {
    }
    // Ignores its argument, so disabling and enabling each add one.
    void OnDisabled(bool) override { ++hookCalls; }
    int hookCalls = 0;
};

std::string fieldText(fieldnode* field)
{
    return ReadFieldText(field).toStdString();
}

} // namespace

TEST_F(BasicWidgetsTest, TextIsWrittenLiterallyInItsPairAndSetTextOverwrites)
{
    // Used as a printf format, this text would have its %s and %n read as conversions.
    TextCliWidget text({ 3, 4 }, "100% %s %n done", CyanOnBlack);
    text.DrawWidget();
    EXPECT_EQ(terminal.Row(4, 3, 15), "100% %s %n done");
    EXPECT_EQ(terminal.At(3, 4).pair, CyanOnBlack);
    // SetText paints at once, without DrawWidget, and does not blank the old text: "ok" covers two
    // of the 15 cells and the rest stays.
    text.SetText("ok");
    EXPECT_EQ(terminal.Row(4, 3, 15), "ok0% %s %n done");
}

TEST_F(BasicWidgetsTest, NonAsciiTextIsShownAsCharacters)
{
    TextCliWidget text({ 0, 6 }, "Größe 漢字", WhiteOnBlack);
    text.DrawWidget();
    EXPECT_EQ(terminal.At(2, 6).text, "ö");
    // The two wide characters take two cells each, so the text spans 5 + 1 + 4 = 10 columns.
    EXPECT_EQ(terminal.Row(6, 0, 10), "Größe 漢字");
}

TEST_F(BasicWidgetsTest, HeaderDrawsTitleOverYellowSeparator)
{
    HeaderCliWidget header({ 2, 0 }, "Welcome | Product 1.0");
    header.DrawWidget();
    EXPECT_EQ(terminal.Row(0, 0, 23), "  Welcome | Product 1.0");
    EXPECT_EQ(terminal.At(2, 0).pair, WhiteOnBlack);
    // The separator starts at column 0 although the title starts at 2, and is 80 cells long. The
    // terminal has 82 columns, so column 80 can be read and must be blank.
    EXPECT_EQ(terminal.Row(1, 0, 80), std::string(80, '-'));
    EXPECT_EQ(terminal.At(79, 1).pair, YellowOnBlack);
    EXPECT_EQ(terminal.At(80, 1).text, " ");
}

TEST_F(BasicWidgetsTest, ButtonLooksAsItsStateSays)
{
    ButtonCliWidget button({ 4, 10 }, "OK", WhiteOnBlue);
    // Without a given width the button is as wide as its text.
    EXPECT_EQ(button.GetWidth(), 2u);
    EXPECT_EQ(field_opts(button.GetField()) & O_EDIT, 0);
    StaticWidgetsNavigationProcessor processor({ &button });
    button.DrawWidget();
    EXPECT_EQ(terminal.Row(10, 4, 2), "OK");
    EXPECT_EQ(terminal.At(4, 10).pair, WhiteOnBlue);

    button.SetActive(true);
    EXPECT_TRUE(terminal.At(4, 10).attributes & A_STANDOUT);

    // Disabling comes before activation here to show that SetActive does not highlight a disabled
    // button.
    button.SetDisabled(true);
    button.SetActive(true);
    EXPECT_EQ(terminal.At(4, 10).pair, WhiteOnCyan);
    EXPECT_FALSE(terminal.At(4, 10).attributes & A_STANDOUT);
}

TEST_F(BasicWidgetsTest, SetDisabledCallsTheHookOnlyOnChange)
{
    CountingWidget widget;
    // The widget starts enabled, so this is no change and the hook stays silent.
    widget.SetDisabled(false);
    EXPECT_EQ(widget.hookCalls, 0);
    widget.SetDisabled(true);
    widget.SetDisabled(true);
    EXPECT_EQ(widget.hookCalls, 1);
    EXPECT_EQ(field_opts(widget.GetField()) & O_ACTIVE, 0);
    widget.SetDisabled(false);
    EXPECT_EQ(widget.hookCalls, 2);
    EXPECT_NE(field_opts(widget.GetField()) & O_ACTIVE, 0);
}

TEST_F(BasicWidgetsTest, ClickRunsTheCallbackOnlyWhenEnabledAndSet)
{
    ButtonCliWidget button({ 0, 0 }, "Go", WhiteOnBlue);
    button.OnClicked(); // no callback: nothing happens
    int calls = 0;
    button.ClickCallback = [&calls] { ++calls; };
    button.OnClicked();
    button.SetDisabled(true);
    button.OnClicked();
    // Of the three clicks only the second counts: the first had no callback and the third met a
    // disabled button.
    EXPECT_EQ(calls, 1);
}

TEST_F(BasicWidgetsTest, CheckBoxTogglesAndShowsItsPrefix)
{
    CheckBoxCliWidget box({ 2, 8 }, "Option", WhiteOnBlack, 1, 12);
    EXPECT_EQ(box.GetFullText(), "[ ] Option");
    // The given width of 12 covers the label; the prefix "[ ] " adds 4.
    EXPECT_EQ(box.GetWidth(), 16u);
    int calls = 0;
    box.ClickCallback = [&calls] { ++calls; };
    StaticWidgetsNavigationProcessor processor({ &box });
    box.OnClicked();
    EXPECT_EQ(box.GetFullText(), "[x] Option");
    EXPECT_EQ(terminal.Row(8, 2, 10), "[x] Option");
    box.OnClicked();
    EXPECT_FALSE(box.IsChecked());
    EXPECT_EQ(calls, 2);
}

TEST_F(BasicWidgetsTest, EditFieldShowsCursorWhenFocusedAndDrawRestoresItsText)
{
    ButtonCliWidget button({ 2, 14 }, "OK", WhiteOnBlue);
    EditTextCliWidget edit({ 2, 12 }, "/opt", BlackOnWhite, 1, 20);
    StaticWidgetsNavigationProcessor processor({ &button, &edit });
    ASSERT_EQ(processor.ActivateFirstField(), Handled);
    processor.ProcessInput('\t');
    // curs_set returns the previous visibility, so this reads the state set by the focus change
    // while leaving it at 2.
    EXPECT_EQ(curs_set(2), 2);
    processor.ProcessInput('x');
    // Typed characters reach the field's buffer only after this call, so it must come before the
    // text is read.
    processor.Synchronize();
    EXPECT_EQ(fieldText(edit.GetField()), "/optx");
    edit.DrawWidget();
    EXPECT_EQ(fieldText(edit.GetField()), "/opt");
    processor.ProcessInput(KEY_BTAB);
    EXPECT_EQ(curs_set(0), 0);
}

TEST_F(BasicWidgetsTest, SecondColourSetUpLeavesPairsAsTheyAre)
{
    init_pair(7, COLOR_RED, COLOR_GREEN);
    // The terminal's constructor has already set up the colours, so this second call must leave
    // the changed pair 7 alone.
    InitColorsPairs();
    short foreground = 0, background = 0;
    pair_content(7, &foreground, &background);
    EXPECT_EQ(foreground, COLOR_RED);
    // Replaces the red and green test colours, because the pairs outlive this test.
    init_pair(7, COLOR_BLUE, COLOR_BLACK);
    pair_content(3, &foreground, &background);
    EXPECT_EQ(foreground, COLOR_YELLOW);
    EXPECT_EQ(background, COLOR_BLACK);
}
