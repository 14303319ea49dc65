/*
 * Types a folder into the location page, rejects it as the owner would, and checks that leaving
 * with Back discards a later edit. The same page object is shown twice, so the second showing
 * proves which value was stored and that the failure text is gone.
 */
#include "ScreenHarness.h"

#include "app/cli/screens/LocationDirectoryScreenCli.h"
#include "core/cliwidgets/KeyCodes.h"

using namespace TarvoInstaller;
using namespace TarvoInstaller::Core::CliWidgets;
using namespace TarvoInstaller::InstallClient::CLI;
using Test::ScreenHarness;
using Test::WaitUntil;
using LocationDirectoryScreenCliTest = Test::ScreenTest;

TEST_F(LocationDirectoryScreenCliTest, TypedFolderIsReadBackTrimmedAndFailuresShowWhileOpen)
{
    LocationDirectoryScreenCli screen;
    screen.SetCurrentDirValue("/opt/a");
    screen.SetInstallFlow(Download);
    screen.SetLocationFailed("ignored before the page");
    ScreenHarness harness(screen);
    harness.Show();
    EXPECT_EQ(terminal.Row(0, 2, 19), "Installation folder");
    EXPECT_EQ(terminal.Row(3, 2, 21), "Folder for the downlo");
    // The trailing blank proves that the field shows nothing directly after the preset path.
    EXPECT_EQ(terminal.Row(5, 2, 7), "/opt/a ");
    EXPECT_EQ(terminal.At(2, 5).pair, BlackOnWhite);
    EXPECT_EQ(terminal.Row(9, 2, 10), std::string(10, ' '));
    EXPECT_EQ(terminal.Row(23, 2, 16), "Next  Back  Quit");

    harness.Press(Key::Tab); // the field, cursor at the end
    // Two trailing spaces, which must be cut from the path that Next stores.
    for (int key : { '/', 'b', ' ', ' ' })
        harness.Press(key);
    harness.Press(Key::Tab);
    harness.Press(Key::Enter);
    ASSERT_TRUE(harness.WaitForSignal("Next"));
    EXPECT_EQ(screen.GetLocationDir(), "/opt/a/b");
    screen.SetLocationFailed("No write access to 100% %s");
    EXPECT_EQ(terminal.Row(9, 2, 26), "No write access to 100% %s");
    EXPECT_EQ(terminal.At(2, 9).pair, YellowOnBlack);

    harness.Press(KEY_BTAB); // back to the field: edit, then leave with Back
    harness.Press('x');
    harness.Press(Key::Tab);
    harness.Press(Key::Tab);
    harness.Press(Key::Enter);
    ASSERT_TRUE(harness.WaitForSignal("Back"));
    // Next stores the field but Back does not: the typed x is missing here and in the second
    // showing.
    EXPECT_EQ(screen.GetLocationDir(), "/opt/a/b");
    EXPECT_TRUE(harness.Hide());

    screen.SetLocationFailed("after the page"); // ignored: the page has ended
    harness.Show();
    EXPECT_EQ(terminal.Row(5, 2, 9), "/opt/a/b ");
    EXPECT_EQ(terminal.Row(9, 2, 5), "     ");
    EXPECT_TRUE(harness.Hide());
}
