#include "HeadlessTerminal.h"

#include "core/cliwidgets/KeyCodes.h"
#include "core/cliwidgets/TextNavigationProcessor.h"

#include <gtest/gtest.h>

using namespace TarvoInstaller::Core::CliWidgets;
using TarvoInstaller::Test::HeadlessTerminal;

namespace {

class TextNavigationProcessorTest : public ::testing::Test
{
protected:
    void SetUp() override { terminal.Clear(); }

    HeadlessTerminal& terminal = HeadlessTerminal::Instance();
};

QString numberedLines(int count)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << QStringLiteral("line %1").arg(i);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

TEST_F(TextNavigationProcessorTest, TextIsCutHardIntoPaddedRows)
{
    struct Case
    {
        const char* name;
        QString text;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        { "exact width", "abcde", { "abcde" } },
        { "one more character", "abcdef", { "abcde", "f    " } },
        { "blank lines dropped", "ab\n\ncd", { "ab   ", "cd   " } },
        { "percent kept", "50% %s", { "50% %", "s    " } },
        { "only breaks", "\n\n", {} },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TextNavigationProcessor view({ 2, 3 }, c.text, 7, 5, WhiteOnBlack);
        EXPECT_EQ(view.GetLines(), c.lines);
    }
}

TEST_F(TextNavigationProcessorTest, ScrollsToTheEndAndPassesTheFocusOn)
{
    TextNavigationProcessor view({ 2, 3 }, numberedLines(30), 80, 19, YellowOnBlack);
    view.DrawWidget();
    EXPECT_EQ(view.GetMaxFirst(), 11u);
    EXPECT_EQ(terminal.Row(3, 2, 6), "line 0");
    EXPECT_EQ(terminal.At(2, 3).pair, YellowOnBlack);
    EXPECT_EQ(terminal.At(80, 3).text, "X");
    EXPECT_EQ(view.ProcessInput(KEY_UP), LeaveBackward);
    EXPECT_EQ(view.ProcessInput(Key::CtrlU), LeaveBackward);
    for (int i = 0; i < 11; ++i)
        ASSERT_EQ(view.ProcessInput(i % 2 ? KEY_DOWN : Key::CtrlD), Handled);
    EXPECT_EQ(view.ProcessInput(KEY_DOWN), LeaveForward);
    EXPECT_EQ(view.GetFirst(), 11u);
    EXPECT_EQ(terminal.Row(3, 2, 7), "line 11");
    EXPECT_EQ(terminal.At(80, 3 + 19 * 11 / 12).text, "X");
    EXPECT_EQ(view.ProcessInput(Key::Tab), LeaveForward);
    EXPECT_EQ(view.ProcessInput(KEY_BTAB), LeaveBackward);
    EXPECT_EQ(view.ProcessInput('q'), Handled);
    EXPECT_EQ(view.ActivateFirstField(), Handled);
    EXPECT_EQ(view.GetFirst(), 11u);
}

TEST_F(TextNavigationProcessorTest, FittingTextHasNoBarAndLeavesAtOnce)
{
    TextNavigationProcessor view({ 2, 3 }, numberedLines(3), 80, 5, WhiteOnBlack);
    view.DrawWidget();
    EXPECT_EQ(terminal.At(80, 3).text, " ");
    EXPECT_EQ(view.ProcessInput(KEY_DOWN), LeaveForward);
}

TEST_F(TextNavigationProcessorTest, WidgetLinesKeepRowsIndentsAndColours)
{
    TextCliWidget top({ 0, 0 }, "first", WhiteOnBlack);
    TextCliWidget below({ 4, 3 }, std::string(80, 'w'), CyanOnBlack);
    TextWidgetNavigationProcessor view({ &top, &below }, { 2, 4 }, 4);
    const auto& lines = view.GetLines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].first, QString("first").leftJustified(78));
    EXPECT_EQ(lines[1].first, QString(78, ' '));
    EXPECT_EQ(lines[3].first, QString(4, ' ') + QString(74, 'w'));
    EXPECT_EQ(lines[4].first, QString(6, 'w').leftJustified(78));
    EXPECT_EQ(lines[3].second, CyanOnBlack);
    EXPECT_EQ(view.GetMaxFirst(), 1u);

    view.DrawWidget();
    EXPECT_EQ(terminal.Row(4, 2, 5), "first");
    EXPECT_EQ(terminal.At(6, 7).pair, CyanOnBlack);
    EXPECT_EQ(view.ProcessInput(KEY_DOWN), Handled);
    EXPECT_EQ(terminal.Row(7, 2, 6), "wwwwww");
    EXPECT_EQ(terminal.At(80, 4 + 4 * 1 / 2).text, "X");
}
