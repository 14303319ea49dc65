/*
 * Chooses a custom proxy, types server and port, and checks what the page stores on Check
 * connection and on Next, then what a second showing draws from it. Keys are handled on another
 * thread, so the stored fields are read under the page's mutex after the matching signal has
 * arrived.
 */
#include "ScreenHarness.h"

#include "app/cli/screens/ProxySettingsScreenCli.h"
#include "core/cliwidgets/KeyCodes.h"

using namespace TarvoInstaller;
using namespace TarvoInstaller::Core::CliWidgets;
using namespace TarvoInstaller::InstallClient::CLI;
using Test::ScreenHarness;
using Test::WaitUntil;
using ProxySettingsScreenCliTest = Test::ScreenTest;

TEST_F(ProxySettingsScreenCliTest, ChoiceAndFieldsAreStoredAndShownAgain)
{
    ProxySettingsScreenCli screen;
    ScreenHarness harness(screen);
    harness.Record<ProxySettingsScreenCli>(&ProxySettingsScreenCli::CheckConnection, "Check");
    harness.Show();
    EXPECT_EQ(terminal.Row(4, 2, 4), "[x] ");
    EXPECT_EQ(terminal.Row(23, 2, 32), "Check connection  Next  Quit    ");
    harness.Press(Key::Tab);
    harness.Press(Key::Tab);
    harness.Press(Key::Tab);
    harness.Press(Key::Enter); // custom proxy
    ASSERT_TRUE(WaitUntil([&] { return terminal.Row(8, 2, 4) == "[x] "; }));
    EXPECT_EQ(terminal.Row(4, 2, 4), "[ ] ");
    harness.Press(Key::Tab);
    // Blanks on both sides must be gone from the stored server name, which is compared with p.org.
    for (int key : { ' ', 'p', '.', 'o', 'r', 'g', ' ' })
        harness.Press(key);
    harness.Press(Key::Tab);
    for (int key : { '8', '0', 'x' })
        harness.Press(key);
    harness.Press(Key::Tab);
    harness.Press(Key::Enter); // check connection
    ASSERT_TRUE(harness.WaitForSignal("Check"));
    EXPECT_TRUE(screen.IsHanging());
    // The check leaves the page hanging until its owner, here the test, ends that state; this
    // comes before the next keys.
    screen.StopHanging();
    {
        std::lock_guard<std::mutex> lock(screen.ScreenMutex());
        EXPECT_EQ(screen.proxyConfiguration, ProxySettingsScreenCli::CustomProxy);
        EXPECT_EQ(screen.proxyServer, "p.org");
        EXPECT_EQ(screen.proxyPortNumber, 0); // "80x" is no number
    }
    harness.Press(KEY_BTAB);
    // Removes the x, so the port field reads 80 and Next stores a number.
    harness.Press(Key::Backspace);
    harness.Press(Key::Tab);
    harness.Press(Key::Tab);
    harness.Press(Key::Enter); // next
    ASSERT_TRUE(harness.WaitForSignal("Next"));
    {
        std::lock_guard<std::mutex> lock(screen.ScreenMutex());
        EXPECT_EQ(screen.proxyPortNumber, 80);
    }
    EXPECT_TRUE(harness.Hide());

    harness.Show();
    EXPECT_EQ(terminal.Row(8, 2, 4), "[x] ");
    EXPECT_EQ(terminal.Row(9, 16, 6), "p.org ");
    EXPECT_EQ(terminal.Row(10, 16, 3), "80 ");
    EXPECT_TRUE(harness.Hide());
}
