#include "ScreenHarness.h"

#include "app/cli/screens/EulaScreenCli.h"
#include "core/cliwidgets/KeyCodes.h"

using namespace TarvoInstaller;
using InstallClient::CLI::EulaScreenCli;
using Test::ScreenHarness;
using EulaScreenCliTest = Test::ScreenTest;

TEST_F(EulaScreenCliTest, HtmlBecomesTextAndScrollsToTheBackButton)
{
    EXPECT_EQ(InstallClient::CLI::HtmlToPlainText("<p>One<br>two &amp;\nthree</p><p>4</p>"),
        QString("One\ntwo & three\n4"));

    EulaScreenCli screen;
    QString html;
    for (int i = 0; i < 21; ++i)
        html += QStringLiteral("<p>Clause %1 100%</p>").arg(i);
    screen.SetEulaText(html);
    ScreenHarness harness(screen);
    harness.Show();
    EXPECT_EQ(terminal.Row(2, 2, 13), "Clause 0 100%");
    EXPECT_EQ(terminal.Row(20, 2, 14), "Clause 18 100%");
    EXPECT_EQ(terminal.Row(21, 0, 80), std::string(80, '-'));
    EXPECT_EQ(terminal.Row(23, 2, 4), "Back");
    harness.Press(KEY_DOWN);
    harness.Press(KEY_DOWN);
    EXPECT_TRUE(TarvoInstaller::Test::WaitUntil(
        [&] { return terminal.Row(20, 2, 14) == "Clause 20 100%"; }));
    harness.Press(KEY_DOWN);
    harness.Press(Core::CliWidgets::Key::Enter);
    EXPECT_TRUE(harness.WaitForSignal("Back"));
    EXPECT_TRUE(harness.Hide());

    screen.SetEulaText("");
    harness.Show();
    EXPECT_EQ(terminal.Row(2, 2, 6), "      ");
    harness.Press(KEY_DOWN);
    harness.Press(Core::CliWidgets::Key::Space);
    EXPECT_TRUE(harness.WaitForSignal("Back", 2));
    EXPECT_TRUE(harness.Hide());
}
