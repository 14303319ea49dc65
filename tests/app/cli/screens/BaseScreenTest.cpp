#include "ScreenHarness.h"

#include "app/cli/screens/ConfirmationScreenCli.h"
#include "core/cliwidgets/KeyCodes.h"
#include "core/cliwidgets/StaticWidgetsNavigationProcessor.h"
#include "core/cliwidgets/TerminalLock.h"

#include <gtest/gtest.h>

using namespace TarvoInstaller;
using namespace TarvoInstaller::Core::CliWidgets;
using InstallClient::CLI::BaseScreen;
using InstallClient::CLI::ScreenPage;
using Test::HeadlessTerminal;
using Test::ScreenHarness;
using Test::ScreenTest;
using BaseScreenTest = ScreenTest;
using Test::WaitUntil;

namespace {

// A page of two button rows: the upper one at row 10, the lower one (all disabled unless
// told otherwise) at row 12.
class TwoRowScreen : public BaseScreen
{
public:
    explicit TwoRowScreen(bool lowerEnabled)
        : lowerEnabled(lowerEnabled)
    {
    }

    void ShowScreen() override
    {
        auto page = std::make_unique<ScreenPage>();
        {
            TerminalLock lock(TerminalMutex());
            if (BeginPage(*page, "Rows"))
                build(*page);
        }
        RunPage(std::move(page));
    }

private:
    void build(ScreenPage& page)
    {
        std::vector<ActiveCliWidget*> upper, lower;
        for (uint32_t i = 0; i < 2; ++i)
        {
            upper.push_back(AddButton(page, 2 + 6 * i, "U" + std::to_string(i), &BaseScreen::Next));
            auto* button = page.Add<ButtonCliWidget>(WidgetPosition{ 2 + 6 * i, 12 },
                "L" + std::to_string(i), WhiteOnBlue);
            button->SetDisabled(!lowerEnabled);
            lower.push_back(button);
        }
        page.AddProcessor<StaticWidgetsNavigationProcessor>(upper);
        page.AddProcessor<StaticWidgetsNavigationProcessor>(lower);
        page.DrawAll();
    }

    bool lowerEnabled;
};

void resize(int columns)
{
    TerminalLock lock(TerminalMutex());
    resizeterm(24, columns);
}

} // namespace

TEST_F(BaseScreenTest, HeaderJoinsTitleAndProductName)
{
    InstallClient::CLI::ConfirmationScreenCli screen;
    EXPECT_EQ(screen.buildHeader("Welcome"), "Welcome");
    BaseScreen::SetProductName("Studio 2.0");
    EXPECT_EQ(screen.buildHeader("Welcome"), "Welcome | Studio 2.0");
    EXPECT_EQ(screen.buildHeader(""), "Studio 2.0");
    EXPECT_EQ(screen.GetCurrentOperation(InstallClient::CLI::Update), "[CLIOperation]");
    EXPECT_EQ(screen.GetCurrentOperation(InstallClient::CLI::Repair), "Repair");
}

TEST_F(BaseScreenTest, FormatTextWrapsAtTheTerminalWidth)
{
    struct Case
    {
        const char* name;
        std::string text;
        std::string wrapped;
    };
    const std::string a79(79, 'a');
    const std::string twoByte = "é", ideograph = "漢";
    auto repeat = [](const std::string& piece, int count) {
        std::string result;
        for (int i = 0; i < count; ++i)
            result += piece;
        return result;
    };
    const std::vector<Case> cases = {
        { "long word split", std::string(100, 'a'), a79 + "\n" + std::string(21, 'a') },
        { "exact line", a79, a79 + "\n" },
        { "space fills the line", std::string(78, 'a') + " bcd", std::string(78, 'a') + " \nbcd" },
        { "space after a full line swallowed", a79 + " bcd", a79 + "\nbcd" },
        { "cut back at the last space", std::string(77, 'a') + " bcdef",
            std::string(77, 'a') + "\nbcdef" },
        { "word longer than the line", std::string(80, 'a') + " bcd", a79 + "\na bcd" },
        { "two-byte letters", repeat(twoByte, 100),
            repeat(twoByte, 78) + "\n" + repeat(twoByte, 22) },
        { "ideographs take two columns", repeat(ideograph, 50),
            repeat(ideograph, 39) + "\n" + repeat(ideograph, 11) },
        { "newline kept", "abc\n0123456789", "abc\n0123456789" },
        { "leading space never a cut", " " + std::string(100, 'a'),
            " " + std::string(78, 'a') + "\n" + std::string(22, 'a') },
        { "empty", "", "" },
        { "percent kept", "100% %s", "100% %s" },
    };
    InstallClient::CLI::ConfirmationScreenCli screen;
    resize(80);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(screen.FormatText(c.text), c.wrapped);
    }
    resize(82);
}

TEST_F(BaseScreenTest, PrintTextDrawsPiecesBeforeTheLimit)
{
    InstallClient::CLI::ConfirmationScreenCli screen;
    const QString text = QString(78, 'a') + QString(78, 'b') + QString(44, '%');
    EXPECT_EQ(screen.PrintText({ 2, 4 }, text, CyanOnBlack, 80), 7u);
    EXPECT_EQ(terminal.Row(4, 2, 78), std::string(78, 'a'));
    EXPECT_EQ(terminal.Row(5, 2, 78), std::string(78, 'b'));
    EXPECT_EQ(terminal.Row(6, 2, 45), std::string(44, '%') + " ");
    EXPECT_EQ(terminal.At(2, 6).pair, CyanOnBlack);

    std::vector<TextCliWidget*> lines;
    EXPECT_EQ(screen.PushText(lines, { 2, 4 }, "", WhiteOnBlack, 80), 5u);
    EXPECT_EQ(lines.size(), 1u);
    screen.ReleaseText(lines);
    EXPECT_TRUE(lines.empty());
}

TEST_F(BaseScreenTest, FocusPassesOverAProcessorWithNothingEnabled)
{
    TwoRowScreen screen(false);
    ScreenHarness harness(screen);
    harness.Show();
    harness.Press(Key::Tab);
    ASSERT_TRUE(WaitUntil([] { return TarvoInstaller::Test::Highlighted(2, 23); }));
    harness.Press(Key::Tab);
    ASSERT_TRUE(WaitUntil([] {
        return TarvoInstaller::Test::Highlighted(8, 23)
            && !TarvoInstaller::Test::Highlighted(2, 23);
    }));
    harness.Press(Key::Tab); // leaves the upper row, the lower one has nothing to focus
    ASSERT_TRUE(WaitUntil([] {
        return TarvoInstaller::Test::Highlighted(2, 23)
            && !TarvoInstaller::Test::Highlighted(8, 23);
    }));
    harness.Press(Key::Enter);
    EXPECT_TRUE(harness.WaitForSignal("Next"));
    EXPECT_TRUE(harness.Hide());
}

TEST_F(BaseScreenTest, HangingDropsKeysAndAnEarlyHideEndsTheNextShowing)
{
    TwoRowScreen screen(true);
    ScreenHarness harness(screen);
    harness.Show();
    screen.StartHanging("Checking ");
    ASSERT_TRUE(WaitUntil([&] { return terminal.Row(23, 44, 12) == "Checking ---"; }));
    harness.Press(Key::Tab);
    ASSERT_TRUE(harness.WaitForKeysRead());
    EXPECT_FALSE(TarvoInstaller::Test::Highlighted(2, 23));
    screen.StopHanging();
    ASSERT_TRUE(WaitUntil([&] { return terminal.Row(23, 44, 12) == std::string(12, ' '); }));
    harness.Press(Key::Tab);
    EXPECT_TRUE(WaitUntil([] { return TarvoInstaller::Test::Highlighted(2, 23); }));
    EXPECT_TRUE(harness.Hide());

    // A hide that comes before the key loop has started is not lost.
    screen.HideWindow();
    const size_t stopped = harness.Count("WindowsStopped");
    QMetaObject::invokeMethod(&screen, "ShowScreen", Qt::QueuedConnection);
    EXPECT_TRUE(WaitUntil([&] { return harness.Count("WindowsStopped") > stopped; }));
    harness.Show();
    EXPECT_EQ(terminal.Row(0, 2, 4), "Rows");
    EXPECT_TRUE(harness.Hide());
}

TEST_F(BaseScreenTest, WaitProgressAnimatesWithoutBlockingKeys)
{
    TwoRowScreen screen(true);
    ScreenHarness harness(screen);
    screen.SetWaitProgressPosition({ 10, 20 });
    harness.Show();
    screen.StartWaitProgress("");
    ASSERT_TRUE(WaitUntil([&] { return terminal.Row(20, 10, 3) == "---"; }));
    ASSERT_TRUE(WaitUntil([&] { return terminal.Row(20, 10, 3) == "#--"; }, 4000));
    harness.Press(Key::Tab);
    EXPECT_TRUE(WaitUntil([] { return TarvoInstaller::Test::Highlighted(2, 23); }));
    screen.StopWaitProgress();
    EXPECT_TRUE(WaitUntil([&] { return terminal.Row(20, 10, 3) == "   "; }));
    // A second wait replaces the first; both are freed with the screen.
    screen.StartWaitProgress("again ");
    screen.StartWaitProgress("third ");
    EXPECT_TRUE(WaitUntil([&] { return terminal.Row(20, 10, 9) == "third ---"; }));
    screen.StopWaitProgress();
    screen.StopHanging(); // nothing running: only logs
    EXPECT_TRUE(harness.Hide());
}

TEST_F(BaseScreenTest, SmallTerminalGetsAMessage)
{
    TwoRowScreen screen(true);
    ScreenHarness harness(screen);
    resize(80);
    harness.Show();
    EXPECT_EQ(terminal.Row(0, 0, 22), "The terminal is too sm");
    harness.Press(Key::Enter);
    EXPECT_TRUE(harness.Hide());
    EXPECT_EQ(harness.Count("Next"), 0u);
    resize(82);
}
