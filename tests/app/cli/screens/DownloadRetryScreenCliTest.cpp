#include "ScreenHarness.h"

#include "app/cli/screens/DownloadRetryScreenCli.h"
#include "core/cliwidgets/KeyCodes.h"

using namespace TarvoInstaller;
using namespace TarvoInstaller::Core::CliWidgets;
using namespace TarvoInstaller::InstallClient::CLI;
using Test::ScreenHarness;
using DownloadRetryScreenCliTest = Test::ScreenTest;

TEST_F(DownloadRetryScreenCliTest, UrlIsShownWithoutSecretsAndBlankedAfterwards)
{
    struct Case
    {
        const char* name;
        QString url;
        QString shown;
    };
    const std::vector<Case> cases = {
        { "plain", "https://cdn.example.org/a/b.pkg", "https://cdn.example.org/a/b.pkg" },
        { "user information and query", "https://user:secret@cdn.example.org/b.pkg?token=abc#part",
            "https://cdn.example.org/b.pkg" },
        { "not a URL", "/mnt/b.pkg?sig=1", "/mnt/b.pkg" },
        { "percent kept", "https://cdn.example.org/100%25.pkg",
            "https://cdn.example.org/100%25.pkg" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UrlForDisplay(c.url), c.shown);
    }

    DownloadRetryScreenCli screen;
    screen.SetFailedFileURl("https://user:pw@cdn.example.org/" + QString(80, 'f') + "?q=1");
    ScreenHarness harness(screen);
    harness.Show();
    EXPECT_EQ(terminal.Row(9, 2, 34), "This file could not be downloaded:");
    EXPECT_EQ(terminal.Row(10, 2, 24), "https://cdn.example.org/");
    EXPECT_EQ(terminal.Row(11, 0, 24), std::string(24, 'f'));
    EXPECT_EQ(terminal.Row(23, 2, 11), "Retry    Ex");
    harness.Press(Key::Tab);
    harness.Press(Key::Enter);
    EXPECT_TRUE(harness.WaitForSignal("Next"));
    harness.Press(Key::Tab);
    harness.Press(Key::Enter);
    EXPECT_TRUE(harness.WaitForSignal("Quit"));
    EXPECT_TRUE(harness.Hide());
    EXPECT_EQ(terminal.Row(10, 2, 80), std::string(80, ' '));
    EXPECT_EQ(terminal.Row(11, 0, 27), std::string(27, ' '));
}
