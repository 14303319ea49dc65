/*
 * Tests the first page of the installer: description, component list, location and size lines,
 * licence button and the row of actions. The setters fill the screen before Show, and the layout
 * is worked out from which optional lines have content. The tests check where those lines land,
 * how an overlong path is shortened, and how the focus travels from the scrolling list through the
 * buttons.
 */
#include "ScreenHarness.h"

#include "app/cli/screens/WelcomeScreenCli.h"
#include "core/cliwidgets/KeyCodes.h"

using namespace TarvoInstaller;
using namespace TarvoInstaller::Core::CliWidgets;
using InstallClient::CLI::WelcomeScreenCli;
using Test::ScreenHarness;
using WelcomeScreenCliTest = Test::ScreenTest;

TEST_F(WelcomeScreenCliTest, LayoutFollowsTheOptionalLines)
{
    // One combination of optional lines with the rows expected for it; columns are the same in all
    // cases.
    struct Case
    {
        const char* name;
        bool ides;
        bool version;
        int locationRow;
        int ideRow; // -1: not shown
        int versionRow; // -1: not shown
    };
    // The block of lines ends on row 19 and grows upwards. With both optional lines the location
    // is on 16, the space on 17, the IDEs on 18 and the version on 19; with neither, location and
    // space move down to 18 and 19.
    const std::vector<Case> cases = {
        { "neither", false, false, 18, -1, -1 },
        { "both", true, true, 16, 18, 19 },
        { "ides only", true, false, 17, 19, -1 },
        { "version only", false, true, 17, -1, 19 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A line left over from the case before could satisfy or spoil the checks of this one.
        terminal.Clear();
        WelcomeScreenCli screen;
        screen.SetDescription("Studio 100% %s");
        screen.SetInstallationLocation("/opt/studio");
        screen.SetInstallationSize(2048);
        if (c.ides)
        {
            screen.AddIDE("Eclipse");
            screen.AddIDE("Другая");
        }
        if (c.version)
            screen.SetInstallerVersion("3.1");
        ScreenHarness harness(screen);
        harness.Show();
        EXPECT_EQ(terminal.Row(2, 2, 14), "Studio 100% %s");
        EXPECT_EQ(terminal.Row(c.locationRow, 2, 34), "Installation location: /opt/studio");
        EXPECT_EQ(terminal.Row(c.locationRow + 1, 2, 24), "Space required: 2 KB    ");
        if (c.ideRow >= 0)
        {
            // The length counts terminal cells, not bytes: 29 for the Latin part and 6 for the
            // Cyrillic word, 35 in all, although the UTF-8 string is longer.
            EXPECT_EQ(terminal.Row(c.ideRow, 2, 35), "Can integrate with: Eclipse, Другая");
        }
        if (c.versionRow >= 0)
        {
            EXPECT_EQ(terminal.Row(c.versionRow, 2, 22), "Installer version: 3.1");
        }
        EXPECT_EQ(terminal.Row(20, 2, 6), "      ");
        EXPECT_TRUE(harness.Hide());
    }
}

TEST_F(WelcomeScreenCliTest, ALongLocationIsCutFromItsStart)
{
    WelcomeScreenCli screen;
    const QString tail = QStringLiteral("/the/end/of/the/path");
    // The path has 4 + 80 + 20 = 104 characters, but the row offers 76, of which the label and the
    // dots take 26. The end is kept because it tells the target directory apart.
    screen.SetInstallationLocation(QStringLiteral("/opt") + QString(80, QLatin1Char('x')) + tail);
    screen.SetInstallationSize(2048);
    ScreenHarness harness(screen);
    harness.Show();
    const std::string line = terminal.Row(18, 2, 76);
    EXPECT_EQ(line.substr(0, 26), "Installation location: ...") << line;
    EXPECT_EQ(line.substr(line.size() - tail.size()), tail.toStdString()) << line;
    EXPECT_EQ(terminal.Row(19, 2, 24), "Space required: 2 KB    ");
    EXPECT_TRUE(harness.Hide());
}

TEST_F(WelcomeScreenCliTest, ComponentsScrollAndButtonsEmitTheirSignals)
{
    WelcomeScreenCli screen;
    for (int i = 0; i < 12; ++i)
        screen.AddComponent(QStringLiteral("Component %1").arg(i));
    screen.SetDownloadSize(3 * 1024 * 1024);
    ScreenHarness harness(screen);
    // These three signals have to be registered by hand; Next and Quit are awaited below without a
    // Record call.
    harness.Record<WelcomeScreenCli>(&WelcomeScreenCli::Eula, "Eula");
    harness.Record<WelcomeScreenCli>(&WelcomeScreenCli::Configure, "Configure");
    harness.Record<WelcomeScreenCli>(&WelcomeScreenCli::Download, "Download");
    harness.Show();
    // Eleven of the twelve components fit, on rows 7 to 17, so a single step down reaches the end
    // of the list.
    EXPECT_EQ(terminal.Row(7, 4, 11), "Component 0");
    EXPECT_EQ(terminal.Row(17, 4, 12), "Component 10");
    EXPECT_EQ(terminal.Row(19, 16 + 7 + 8, 19), "Download size: 3 MB");
    const std::string buttons =
        "Accept and install  Accept and configure  Download only  Decline and quit";
    EXPECT_EQ(terminal.Row(23, 2, static_cast<int>(buttons.size())), buttons);
    EXPECT_EQ(terminal.Row(22, 2, 7), "Licence");
    EXPECT_EQ(terminal.At(2, 22).pair, CyanOnBlack);

    harness.Press(KEY_DOWN);
    EXPECT_TRUE(
        TarvoInstaller::Test::WaitUntil([&] { return terminal.Row(7, 4, 11) == "Component 1"; }));
    harness.Press(KEY_DOWN); // the end of the list: on to the licence button
    harness.Press(Key::Enter);
    EXPECT_TRUE(harness.WaitForSignal("Eula"));
    // The names stand in the order of the buttons on screen. Tab moves on by one button from the
    // licence button, and Space presses it, so a wrong focus order fails at the first wrong
    // signal.
    for (const char* signal : { "Next", "Configure", "Download", "Quit" })
    {
        harness.Press(Key::Tab);
        harness.Press(Key::Space);
        EXPECT_TRUE(harness.WaitForSignal(signal)) << signal;
    }
    EXPECT_TRUE(harness.Hide());

    // Without the download button, Quit moves left to column 44: the margin of 2, then 18 + 2 and
    // 20 + 2 for the two buttons before it.
    screen.showDownloadOnly = false;
    harness.Show();
    EXPECT_EQ(terminal.Row(23, 44, 16), "Decline and quit");
    // Back-tab on a fresh showing goes round to the last button. The count of two includes the
    // Quit from the first showing.
    harness.Press(KEY_BTAB);
    harness.Press(Key::Enter);
    EXPECT_TRUE(harness.WaitForSignal("Quit", 2));
    EXPECT_TRUE(harness.Hide());
}
