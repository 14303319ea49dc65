/*
 * Checks that the begin button of the consent page stays disabled until one of two answers is
 * marked, and that the answer is kept when the same page object is shown again. Keys move the
 * focus between answers and buttons, and the test waits for the marks to change before it reads
 * the public result fields.
 */
#include "ScreenHarness.h"

#include "app/cli/screens/SoftwareImprovementProgramScreenCli.h"
#include "core/cliwidgets/KeyCodes.h"

using namespace TarvoInstaller;
using namespace TarvoInstaller::Core::CliWidgets;
using InstallClient::CLI::SoftwareImprovementProgramScreenCli;
using Test::ScreenHarness;
using Test::WaitUntil;
using SoftwareImprovementProgramScreenCliTest = Test::ScreenTest;

TEST_F(SoftwareImprovementProgramScreenCliTest, BeginWaitsForAnAnswerThatSurvivesAReshow)
{
    SoftwareImprovementProgramScreenCli screen;
    // Wraps at 81 columns: 81 letters on row 3 and the other 19 on row 4.
    screen.SetConsentText(std::string(100, 'w'));
    ScreenHarness harness(screen);
    harness.Show();
    EXPECT_EQ(terminal.Row(3, 0, 81), std::string(81, 'w'));
    EXPECT_EQ(terminal.Row(4, 0, 19), std::string(19, 'w'));
    EXPECT_EQ(terminal.Row(20, 2, 4), "[ ] ");
    EXPECT_EQ(terminal.Row(21, 2, 4), "[ ] ");
    EXPECT_EQ(terminal.At(2, 23).pair, WhiteOnCyan);

    // Consent, refusal, then past the disabled begin button to Back.
    harness.Press(Key::Tab);
    harness.Press(Key::Tab);
    harness.Press(Key::Tab);
    ASSERT_TRUE(WaitUntil([] { return TarvoInstaller::Test::Highlighted(22, 23); }));
    // From Back the disabled button is skipped in this direction too, so the focus lands on the
    // refusal.
    harness.Press(KEY_BTAB);
    harness.Press(Key::Enter); // refusal
    ASSERT_TRUE(WaitUntil([&] { return terminal.Row(21, 2, 4) == "[x] "; }));
    EXPECT_TRUE(screen.choiceMade);
    EXPECT_FALSE(screen.consentGiven);
    harness.Press(KEY_UP);
    harness.Press(Key::Enter); // consent, twice
    harness.Press(Key::Enter);
    ASSERT_TRUE(WaitUntil([&] { return terminal.Row(21, 2, 4) == "[ ] "; }));
    EXPECT_EQ(terminal.Row(20, 2, 4), "[x] ");
    EXPECT_TRUE(screen.consentGiven);
    harness.Press(Key::Tab);
    harness.Press(Key::Tab);
    harness.Press(Key::Enter);
    EXPECT_TRUE(harness.WaitForSignal("Next"));
    harness.Press(Key::Tab);
    harness.Press(Key::Enter);
    EXPECT_TRUE(harness.WaitForSignal("Back"));
    EXPECT_TRUE(harness.Hide());

    harness.Show();
    EXPECT_EQ(terminal.Row(20, 2, 4), "[x] ");
    // White on blue is the enabled state: the kept consent is enough, without a new key.
    EXPECT_EQ(terminal.At(2, 23).pair, WhiteOnBlue);
    EXPECT_TRUE(harness.Hide());
}
