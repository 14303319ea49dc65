/*
 * Feeds progress to the page from outside while it is shown. The first test hides the download and
 * component parts, then checks the install bar and the Cancel button across two showings; the
 * second lets another thread send updates while the test thread presses keys, and looks at the
 * final state after joining it.
 */
#include "ScreenHarness.h"

#include "app/cli/screens/ProgressScreenCli.h"
#include "core/cliwidgets/KeyCodes.h"

#include <thread>

using namespace TarvoInstaller;
using namespace TarvoInstaller::Core::CliWidgets;
using InstallClient::CLI::ProgressScreenCli;
using Test::ScreenHarness;
using Test::WaitUntil;
using ProgressScreenCliTest = Test::ScreenTest;

TEST_F(ProgressScreenCliTest, RemoveFlowDrawsOnlyTheInstallBarAndCancelStateSurvives)
{
    ProgressScreenCli screen;
    screen.showDownloadProgress = false;
    screen.showComponentStatus = false;
    screen.installFlow = InstallClient::CLI::Remove;
    ScreenHarness harness(screen);
    harness.Record<ProgressScreenCli>(&ProgressScreenCli::Cancel, "Cancel");
    harness.Show();
    EXPECT_EQ(terminal.Row(0, 2, 18), "Remove in progress");
    EXPECT_EQ(terminal.Row(4, 2, 5), "     ");
    // The line is 78 columns wide: 73 for the bar and five for the percentage.
    EXPECT_EQ(terminal.Row(9, 2, 78), std::string(73, '-') + "   0%");
    EXPECT_EQ(terminal.Row(23, 2, 6), "Cancel");

    screen.UpdateDownloadProgress("ignored", 1, 2);
    screen.UpdateComponentStatus({ { "ignored", "done" } });
    // Both values exceed 32 bits, so a narrower type would spoil the ratio. Half of 73 cells is
    // 36.5, cut to 36 filled and 37 empty.
    screen.UpdateInstallProgress("Copying 100% %s", 5000000000ull, 10000000000ull);
    EXPECT_EQ(terminal.Row(8, 2, 15), "Copying 100% %s");
    EXPECT_EQ(terminal.Row(9, 2, 78), std::string(36, '#') + std::string(37, '-') + "  50%");
    EXPECT_EQ(terminal.Row(3, 2, 7), "       ");
    EXPECT_EQ(terminal.Row(15, 2, 7), "       ");

    harness.Press(Key::Tab);
    harness.Press(Key::Enter);
    ASSERT_TRUE(harness.WaitForSignal("Cancel"));
    screen.SetCancelDisabled(true);
    EXPECT_EQ(terminal.At(2, 23).pair, WhiteOnCyan);
    EXPECT_TRUE(harness.Hide());

    harness.Show();
    EXPECT_EQ(terminal.Row(9, 2, 5), std::string(5, '#'));
    EXPECT_EQ(terminal.At(2, 23).pair, WhiteOnCyan);
    harness.Press(Key::Tab); // nothing to focus while disabled
    harness.Press(Key::Enter);
    screen.SetCancelDisabled(false);
    harness.Press(Key::Tab);
    harness.Press(Key::Enter);
    ASSERT_TRUE(harness.WaitForSignal("Cancel", 2));
    EXPECT_TRUE(harness.Hide());
    // An Enter accepted while Cancel was disabled would make this three.
    EXPECT_EQ(harness.Count("Cancel"), 2u);
}

// The owner's updates come from its own thread while the key loop reads keys.
TEST_F(ProgressScreenCliTest, UpdatesFromTheOwnerWhileKeysAreRead)
{
    ProgressScreenCli screen;
    ScreenHarness harness(screen);
    harness.Show();
    std::atomic<bool> done{ false };
    std::thread owner([&] {
        for (unsigned long long i = 0; i <= 200; ++i)
        {
            screen.UpdateDownloadProgress("Downloading", i, 200);
            screen.UpdateInstallProgress("Installing", i, 200);
            screen.UpdateComponentStatus({ { QStringLiteral("c%1").arg(i), "running" } });
            // The last round has i at 200, an even number, so the button ends enabled.
            screen.SetCancelDisabled(i % 2 == 1);
        }
        done = true;
    });
    while (!done)
        harness.Press(Key::Tab);
    // Joining first makes certain that the last update, 200 of 200, has been sent before the rows
    // are read.
    owner.join();
    EXPECT_EQ(terminal.Row(4, 75, 5), " 100%");
    EXPECT_EQ(terminal.Row(15, 2, 4), "c200");
    EXPECT_TRUE(harness.Hide());
}
