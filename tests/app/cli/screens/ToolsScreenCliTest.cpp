/*
 * Tests the main component list: rows with toggles, scrolling, the size lines and the buttons. The
 * screen does not change a selection by itself. Space emits Select, the owner changes its record
 * and hands the list back, and UpdateComponents then redraws the row. The test plays the owner and
 * repeats the showing with a preset focus and with an empty list.
 */
#include "ComponentFixtures.h"
#include "ScreenHarness.h"

#include "app/cli/screens/ToolsScreenCli.h"
#include "core/cliwidgets/KeyCodes.h"

using namespace TarvoInstaller;
using namespace TarvoInstaller::Core::CliWidgets;
using namespace TarvoInstaller::InstallClient::CLI;
using Test::MakeComponent;
using Test::ScreenHarness;
using Test::WaitUntil;
using ToolsScreenCliTest = Test::ScreenTest;

TEST_F(ToolsScreenCliTest, RowsScrollTogglesTravelToTheOwnerAndComeBack)
{
    ToolsScreenCli screen;
    QList<ComponentStruct> list;
    for (int i = 0; i < 7; ++i)
        list.append(MakeComponent(QStringLiteral("Tool%1").arg(i), i == 0));
    list.append(MakeComponent("Hidden", false));
    list.last().topLevelVisible = false;
    screen.SetComponentList(list);
    screen.UpdateRequiredSize("1.5 GB");
    // The second value is shorter than the first; the blanks expected after "12 MB" show that
    // nothing of the longer text remains.
    screen.UpdateRequiredSize("12 MB");
    screen.UpdateAvailableSize("20 GB");
    std::vector<QString> selected;
    QObject::connect(
        &screen, &ToolsScreenCli::Select, &screen,
        [&selected](InstallClient::Index index, QList<InstallClient::Index>) {
            selected.push_back(index.id);
        },
        Qt::DirectConnection);
    ScreenHarness harness(screen);
    harness.Record<ToolsScreenCli>(&ToolsScreenCli::Select, "Select");
    harness.Record<ToolsScreenCli>(&ToolsScreenCli::Expand, "Expand");
    harness.Show();
    EXPECT_EQ(terminal.Row(2, 2, 38), "Space required:             12 MB     ");
    EXPECT_EQ(terminal.Row(3, 30, 5), "20 GB");
    // A component takes three rows, so five of the seven visible ones fit, on rows 5, 8, 11, 14
    // and 17.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(terminal.Row(5 + 3 * i, 2, 9),
            QStringLiteral("[%1] Tool%2").arg(i == 0 ? "x" : " ").arg(i).toStdString());
    EXPECT_EQ(terminal.At(80, 5).text, "X");
    EXPECT_EQ(terminal.Row(23, 2, 44), "Next  Back  Quit  Space selects, Enter opens");
    EXPECT_TRUE(TarvoInstaller::Test::Highlighted(2, 5));

    // Five steps down from Tool0 reach Tool5, one past the last visible row, so the list scrolls
    // by one and Tool5 lands on row 17. The check polls because the redraw may come later than the
    // key press.
    for (int i = 0; i < 5; ++i)
        harness.Press(KEY_DOWN);
    EXPECT_TRUE(WaitUntil([&] { return terminal.Row(17, 2, 9) == "[ ] Tool5"; }));
    harness.Press(Key::Space);
    ASSERT_TRUE(harness.WaitForSignal("Select"));
    EXPECT_EQ(selected, std::vector<QString>{ "tool5" });
    // Still unchecked: the signal is just a request until the owner answers.
    EXPECT_EQ(terminal.Row(17, 2, 9), "[ ] Tool5");

    list[5].selected = true;
    screen.SetComponentList(list);
    screen.UpdateComponents();
    EXPECT_EQ(terminal.Row(17, 2, 25), "[x] Tool5 2.1 | 1.5 GB   ");
    harness.Press(Key::Enter);
    ASSERT_TRUE(harness.WaitForSignal("Expand"));
    EXPECT_TRUE(harness.Hide());

    // Hidden is not listed, which makes Tool6 the last row; opening on it scrolls the list to its
    // end.
    screen.SetFocusIndex(list[6].model->GetIndex());
    harness.Show();
    EXPECT_EQ(terminal.Row(17, 2, 9), "[ ] Tool6");
    EXPECT_TRUE(TarvoInstaller::Test::Highlighted(2, 17));
    harness.Press(Key::Tab);
    harness.Press(Key::Enter);
    EXPECT_TRUE(harness.WaitForSignal("Next"));
    EXPECT_TRUE(harness.Hide());

    // Without rows the list can't take the focus, so it starts on the button row.
    screen.SetComponentList({});
    harness.Show();
    EXPECT_TRUE(TarvoInstaller::Test::Highlighted(2, 23));
    EXPECT_TRUE(harness.Hide());
}
