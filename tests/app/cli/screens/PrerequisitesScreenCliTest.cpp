/*
 * Shows the prerequisites page first with failing checks and then with none, reusing one page
 * object. The result lists are public fields filled before Show; the second showing draws whatever
 * they hold by then, along with the new button labels.
 */
#include "ScreenHarness.h"

#include "app/cli/screens/PrerequisitesScreenCli.h"
#include "core/cliwidgets/KeyCodes.h"

using namespace TarvoInstaller;
using namespace TarvoInstaller::Core::CliWidgets;
using namespace TarvoInstaller::InstallClient::CLI;
using Test::ScreenHarness;
using Test::WaitUntil;
using PrerequisitesScreenCliTest = Test::ScreenTest;

TEST_F(PrerequisitesScreenCliTest, CriticalResultsBlockNextAndTheListScrolls)
{
    PrerequisitesScreenCli screen;
    for (int i = 0; i < 8; ++i)
        screen.criticalPrerequisites.append(qMakePair(QStringLiteral("Check %1 100%").arg(i),
            QStringLiteral("Description %1").arg(i)));
    screen.warningPrerequisites.append(qMakePair(QString("Low memory"), QString("Less than 4 GB")));
    ScreenHarness harness(screen);
    harness.Record<PrerequisitesScreenCli>(&PrerequisitesScreenCli::Recheck, "Recheck");
    harness.Show();
    EXPECT_EQ(terminal.Row(2, 2, 31), "Some prerequisites are not met.");
    EXPECT_EQ(terminal.Row(4, 2, 40), "Resolve them before the Installation.   ");
    EXPECT_EQ(terminal.Row(6, 4, 9), "Critical:");
    EXPECT_EQ(terminal.Row(7, 4, 31), "These block the Installation.  ");
    EXPECT_EQ(terminal.Row(8, 6, 12), "Check 0 100%");
    EXPECT_EQ(terminal.Row(23, 2, 44), "Check again  Begin installation  Back  Quit ");
    // Column 15 is the first letter of Begin installation, after column 2, eleven characters and
    // two blanks; white on cyan marks it disabled.
    EXPECT_EQ(terminal.At(15, 23).pair, WhiteOnCyan);

    harness.Press(KEY_DOWN);
    // One line of scrolling moves the heading from row 6 to row 5. Press returns once the key is
    // read, not once it is handled, so the redraw has to be waited for.
    EXPECT_TRUE(WaitUntil([&] { return terminal.Row(5, 4, 9) == "Critical:"; }));
    harness.Press(Key::Tab); // to the buttons: Check again
    harness.Press(Key::Enter);
    ASSERT_TRUE(harness.WaitForSignal("Recheck"));
    harness.Press(Key::Tab); // Begin installation is disabled: on to Back
    harness.Press(Key::Enter);
    EXPECT_TRUE(harness.WaitForSignal("Back"));
    EXPECT_EQ(harness.Count("Next"), 0u);
    EXPECT_TRUE(harness.Hide());

    screen.criticalPrerequisites.clear();
    screen.warningPrerequisites.clear();
    // Empty labels still take their two-column gap, which puts Next at column 4 and Quit at column
    // 12.
    screen.SetButtons("", "", "Next", "Quit");
    harness.Show();
    EXPECT_EQ(terminal.Row(2, 2, 26), "All prerequisites are met.");
    EXPECT_EQ(terminal.Row(23, 2, 14), "  Next    Quit");
    harness.Press(Key::Tab); // the list fits: straight on to Next
    harness.Press(Key::Enter);
    EXPECT_TRUE(harness.WaitForSignal("Next"));
    EXPECT_TRUE(harness.Hide());
}
