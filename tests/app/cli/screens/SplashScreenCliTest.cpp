/*
 * Drives two plain screens through a ScreenHarness on a headless terminal and checks both the
 * drawn text and the emitted signals. A test builds its screen, wraps it in the harness, shows it,
 * reads cells by row and column, presses keys and then hides it. Each screen is shown twice, so
 * the second showing also proves that changed settings reach the drawing.
 */
#include "ScreenHarness.h"

#include "app/cli/screens/ConfirmationScreenCli.h"
#include "app/cli/screens/SplashScreenCli.h"
#include "core/cliwidgets/KeyCodes.h"

#include <gtest/gtest.h>

using namespace TarvoInstaller;
using namespace TarvoInstaller::Core::CliWidgets;
using InstallClient::CLI::BaseScreen;
using Test::HeadlessTerminal;
using Test::ScreenHarness;
using Test::ScreenTest;
using SimpleScreensTest = ScreenTest;
using Test::WaitUntil;

TEST_F(SimpleScreensTest, SplashShowsLoadingAndQuitsOncePerPress)
{
    InstallClient::CLI::SplashScreenCli screen;
    ScreenHarness harness(screen);
    harness.Show();
    EXPECT_EQ(terminal.Row(0, 0, 22), "  Software Installer  ");
    EXPECT_EQ(terminal.Row(2, 2, 23), "Loading, please wait...");
    EXPECT_EQ(terminal.Row(6, 2, 4), "Quit");
    EXPECT_EQ(terminal.At(2, 6).pair, WhiteOnBlue);
    // Tab gives Quit the focus; Enter and Space then each press it, which makes the two signals
    // counted after Hide.
    harness.Press(Key::Tab);
    harness.Press(Key::Enter);
    harness.Press(Key::Space);
    EXPECT_TRUE(harness.WaitForSignal("Quit", 2));
    EXPECT_TRUE(harness.Hide());
    EXPECT_EQ(harness.Count("Quit"), 2u);

    // The name is static state of BaseScreen, set between showings; the next Show adds it to the
    // title.
    BaseScreen::SetProductName("Studio 2.0");
    harness.Show();
    EXPECT_EQ(terminal.Row(0, 2, 31), "Software Installer | Studio 2.0");
    EXPECT_TRUE(harness.Hide());
}

TEST_F(SimpleScreensTest, ConfirmationButtonsEmitNextAndBack)
{
    InstallClient::CLI::ConfirmationScreenCli screen;
    ScreenHarness harness(screen);
    harness.Show();
    EXPECT_EQ(terminal.Row(23, 2, 9), "Yes    No");
    EXPECT_TRUE(harness.Hide());

    BaseScreen::SetProductName("Studio");
    // The percent signs must come out unchanged, which fails if the text is ever used as a format
    // string.
    screen.SetConfirmationText("Quit 100% %s now?");
    screen.SetConfirmationButtonText("Quit", "Continue");
    harness.Show();
    EXPECT_EQ(terminal.Row(0, 0, 8), "  Studio");
    EXPECT_EQ(terminal.Row(9, 2, 17), "Quit 100% %s now?");
    EXPECT_EQ(terminal.Row(23, 2, 18), "Quit    Continue  ");
    harness.Press(Key::Tab);
    harness.Press(Key::Enter);
    ASSERT_TRUE(harness.WaitForSignal("Next"));
    // The right arrow moves the focus from the Next button to its neighbour, so this Enter emits
    // Back and Next stays at one.
    harness.Press(KEY_RIGHT);
    harness.Press(Key::Enter);
    ASSERT_TRUE(harness.WaitForSignal("Back"));
    EXPECT_TRUE(harness.Hide());
    EXPECT_EQ(harness.Count("Next"), 1u);
}
