/*
 * Checks the three closing pages: completion, failure and cancellation. Their texts and paths are
 * public fields set before Show, after which the tests compare rows and walk the focus to the
 * buttons. Signals stay recorded for a harness's whole life, so a test that shows the same page
 * twice has to count them.
 */
#include "ScreenHarness.h"

#include "app/cli/screens/ResultScreens.h"
#include "core/cliwidgets/KeyCodes.h"

using namespace TarvoInstaller;
using namespace TarvoInstaller::Core::CliWidgets;
using namespace TarvoInstaller::InstallClient::CLI;
using Test::ScreenHarness;
using Test::WaitUntil;
using ResultScreensTest = Test::ScreenTest;

TEST_F(ResultScreensTest, CompletionRowsFollowTheOutcome)
{
    struct Case
    {
        const char* name;
        InstallFlow flow;
        bool withFail;
        QString location;
        std::string title;
        std::string result;
        int locationRow; // -1: none
    };
    const std::vector<Case> cases = {
        { "install with failures", Install, true, "/opt/s", "Installation complete | Studio",
            "The tools were installed successfully.", 11 },
        { "install", Install, false, "/opt/s", "Installation complete | Studio",
            "The tools were installed successfully.", 9 },
        { "remove", Remove, false, "", "Remove complete | Studio",
            "The tools were removed successfully.", -1 },
        { "download", Download, false, "", "[CLIOperation] complete | Studio",
            "The tools were [CLIProcessed] successfully.", -1 },
    };
    // The name is static and shared by the screens created later, so one call serves the whole
    // loop; the fixture's SetUp clears it again for the next test.
    BaseScreen::SetProductName("Studio");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        terminal.Clear();
        InstallationCompleteScreenCli screen;
        screen.installFlow = c.flow;
        screen.successWithFail = c.withFail;
        screen.logFilePath = "/tmp/user.log";
        screen.installationLocation = c.location;
        ScreenHarness harness(screen);
        harness.Show();
        EXPECT_EQ(terminal.Row(0, 2, static_cast<int>(c.title.size())), c.title);
        EXPECT_EQ(terminal.Row(3, 2, static_cast<int>(c.result.size())), c.result);
        EXPECT_EQ(terminal.Row(5, 4, 6), "Studio");
        // Row 9 is read from column 4. With failures it holds the log path; without them Location
        // starts there at column 2, so its third to sixth letters, cati, appear; without a
        // location it is blank.
        EXPECT_EQ(terminal.Row(9, 4, 4),
            c.withFail ? "/tmp" : (c.locationRow == 9 ? "cati" : "    "));
        if (c.locationRow >= 0)
        {
            EXPECT_EQ(terminal.Row(c.locationRow, 2, 16), "Location: /opt/s");
        }
        EXPECT_EQ(terminal.Row(23, 2, 22), "Go to dashboard  Close");
        // The first Tab reaches the dashboard button, which emits Next; the second reaches Close,
        // which emits Quit.
        harness.Press(Key::Tab);
        harness.Press(Key::Enter);
        EXPECT_TRUE(harness.WaitForSignal("Next"));
        harness.Press(Key::Tab);
        harness.Press(Key::Enter);
        EXPECT_TRUE(harness.WaitForSignal("Quit"));
        EXPECT_TRUE(harness.Hide());
    }
}

TEST_F(ResultScreensTest, FailureListsErrorsUnderTheHelpTexts)
{
    FailInstallationScreenCli screen;
    screen.developerForumLink = QUrl("https://forum.example.org/help");
    screen.faqLink = screen.developerForumLink;
    screen.logFilePath = "/tmp/user.log";
    // Ten errors overflow the eight rows from 14 to 21, so the list opens with errors 0 to 7 in
    // view. The second percent sequence must be printed as it stands.
    for (int i = 0; i < 10; ++i)
        screen.errors << QStringLiteral("Error %1: 100% %s").arg(i);
    ScreenHarness harness(screen);
    harness.Show();
    EXPECT_EQ(terminal.Row(2, 2, 40), "The installation could not be completed.");
    EXPECT_EQ(terminal.Row(6, 4, 37), "Forum: https://forum.example.org/help");
    EXPECT_EQ(terminal.At(4, 6).pair, CyanOnBlack);
    EXPECT_EQ(terminal.Row(11, 4, 13), "/tmp/user.log");
    EXPECT_EQ(terminal.Row(13, 2, 7), "Errors:");
    EXPECT_EQ(terminal.Row(14, 2, 17), "Error 0: 100% %s ");
    EXPECT_EQ(terminal.Row(21, 2, 8), "Error 7:");
    harness.Press(Key::Tab); // Exit
    harness.Press(Key::Tab); // the list
    // Two lines down bring error 9, the last, into the bottom row.
    harness.Press(KEY_DOWN);
    harness.Press(KEY_DOWN);
    EXPECT_TRUE(WaitUntil([&] { return terminal.Row(21, 2, 8) == "Error 9:"; }));
    harness.Press(KEY_DOWN); // past the end: back to Exit
    harness.Press(Key::Enter);
    EXPECT_TRUE(harness.WaitForSignal("Quit"));
    EXPECT_TRUE(harness.Hide());
}

TEST_F(ResultScreensTest, CancellationPrintsTheMessageAndTheLogFile)
{
    CancelScreenCli screen;
    screen.installFlow = Remove;
    // A hundred letters do not fit on one row, yet they must leave row 5 to the log heading, so
    // the message takes rows 3 and 4 at most.
    screen.resultMessage = QString(100, 'm');
    screen.logFilePath = "/tmp/user.log";
    ScreenHarness harness(screen);
    for (int showing = 0; showing < 2; ++showing)
    {
        harness.Show();
        EXPECT_EQ(terminal.Row(0, 2, 13), "Cancel Remove");
        EXPECT_EQ(terminal.Row(3, 2, 22), std::string(22, 'm'));
        EXPECT_EQ(terminal.Row(5, 2, 9), "Log file:");
        EXPECT_EQ(terminal.Row(6, 4, 13), "/tmp/user.log");
        harness.Press(Key::Tab);
        harness.Press(Key::Space);
        // Quit from the first round is still recorded, so the second round waits for two.
        EXPECT_TRUE(harness.WaitForSignal("Quit", static_cast<size_t>(showing + 1)));
        EXPECT_TRUE(harness.Hide());
    }
}
