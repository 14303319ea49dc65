/*
 * Opens the IDE choice page on the harness's thread and compares terminal rows, colours and
 * getters with fixed expectations. One test shows the page under four combinations of package
 * content and earlier choice without pressing a key; the other walks a single page through typing
 * a path, having it rejected, skipping, going Back and showing it again. Row takes row, column and
 * width, while At takes column before row.
 */
#include "ScreenHarness.h"

#include "app/cli/screens/IDEIntegrationScreenCli.h"
#include "core/cliwidgets/KeyCodes.h"

using namespace TarvoInstaller;
using namespace TarvoInstaller::Core::CliWidgets;
using namespace TarvoInstaller::InstallClient::CLI;
using Test::ScreenHarness;
using IDEIntegrationScreenCliTest = Test::ScreenTest;

namespace {

struct OpeningCase
{
    bool embedded;
    bool ownBefore;
    // Terminal row of the one option expected to open checked; the two flags after it are what the
    // getters must then report.
    uint32_t checkedRow;
    bool internal;
    bool external;
};

} // namespace

TEST_F(IDEIntegrationScreenCliTest, OpeningChoiceAndLayoutFollowThePackageAndThePreviousChoice)
{
    // An earlier own choice wins over an embedded IDE. With neither of them, the page falls back
    // to not integrating, which is row 12 and leaves both getters false.
    const OpeningCase cases[] = {
        { true, false, 5, true, false },
        { true, true, 8, false, true },
        { false, false, 12, false, false },
        { false, true, 5, false, true },
    };
    for (const OpeningCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.embedded) + std::to_string(c.ownBefore));
        terminal.Clear();
        IDEIntegrationScreenCli screen;
        screen.SetIsInternalEclipseExistInPackage(c.embedded);
        screen.SetIsExternalEclipseSelectedInPreviousInstallation(c.ownBefore);
        screen.eclipsePath = "/opt/ide";
        screen.supportedEclipseVersions = "4.30 %s";
        ScreenHarness harness(screen);
        harness.Show();
        // Row of the own option, from which the rest is measured: 8 puts the versions at 10, the
        // path at 12 and the refusal at 15, while 5 gives 7, 9 and 12.
        const uint32_t r = c.embedded ? 8 : 5;
        EXPECT_EQ(terminal.Row(0, 2, 15), "IDE integration");
        EXPECT_EQ(terminal.Row(3, 2, 24), "Choose how to integrate:");
        EXPECT_EQ(terminal.Row(r, 2, 18),
            std::string(c.ownBefore ? "[x]" : "[ ]") + " Use my own IDE");
        EXPECT_EQ(terminal.Row(r + 2, 2, 27), "Supported versions: 4.30 %s");
        EXPECT_EQ(terminal.Row(r + 4, 2, 8), "/opt/ide");
        EXPECT_EQ(terminal.At(2, r + 4).pair, c.ownBefore ? BlackOnWhite : CyanOnBlack);
        EXPECT_EQ(terminal.Row(r + 7, 2, 20),
            std::string(c.checkedRow == r + 7 ? "[x]" : "[ ]") + " Do not integrate");
        EXPECT_EQ(terminal.Row(c.checkedRow, 2, 3), "[x]");
        if (c.embedded)
        {
            EXPECT_EQ(terminal.Row(5, 2, 24),
                std::string(c.checkedRow == 5 ? "[x]" : "[ ]") + " Use the embedded IDE");
        }
        EXPECT_EQ(terminal.Row(r + 12, 2, 10), std::string(10, ' '));
        EXPECT_EQ(terminal.Row(23, 2, 16), "Next  Back  Quit");
        EXPECT_EQ(screen.IsInternalEclipseSelected(), c.internal);
        EXPECT_EQ(screen.IsExternalEclipseSelected(), c.external);
        EXPECT_TRUE(harness.Hide());
    }
}

TEST_F(IDEIntegrationScreenCliTest, OwnFolderIsTypedReadBackAndRejectionsShowWhileOpen)
{
    IDEIntegrationScreenCli screen;
    screen.SetIsInternalEclipseExistInPackage(true);
    screen.eclipsePath = "/opt/ide";
    screen.SetEclipseMessageFailed("ignored before the page");
    ScreenHarness harness(screen);
    harness.Show();

    harness.Press(Key::Tab); // the embedded option
    harness.Press(Key::Tab); // the own option
    harness.Press(' ');
    EXPECT_EQ(terminal.Row(5, 2, 3), "[ ]");
    EXPECT_EQ(terminal.Row(8, 2, 3), "[x]");
    EXPECT_EQ(terminal.At(2, 12).pair, BlackOnWhite);
    harness.Press(' '); // clicking the checked option keeps it checked
    EXPECT_EQ(terminal.Row(8, 2, 3), "[x]");
    harness.Press(Key::Tab); // the path field, cursor at the end
    // The trailing space is typed on purpose: the getter below must return the path without it.
    for (int key : { '/', 'b', ' ' })
        harness.Press(key);
    harness.Press(Key::Tab); // skip
    harness.Press(Key::Tab); // Next
    harness.Press(Key::Enter);
    ASSERT_TRUE(harness.WaitForSignal("Next"));
    EXPECT_EQ(screen.GetEclipsePath(), "/opt/ide/b");
    EXPECT_TRUE(screen.IsExternalEclipseSelected());
    EXPECT_FALSE(screen.IsInternalEclipseSelected());
    // Next leaves the page open, so the owner can still reject the path; the text is compared at
    // once, without waiting for a redraw.
    screen.SetEclipseMessageFailed("Not a folder: 100% %s");
    EXPECT_EQ(terminal.Row(20, 2, 21), "Not a folder: 100% %s");
    EXPECT_EQ(terminal.At(2, 20).pair, YellowOnBlack);

    harness.Press(KEY_BTAB); // skip: the path is dropped on Next
    harness.Press(' ');
    EXPECT_EQ(terminal.Row(15, 2, 3), "[x]");
    EXPECT_EQ(terminal.Row(8, 2, 3), "[ ]");
    EXPECT_EQ(terminal.At(2, 12).pair, CyanOnBlack);
    harness.Press(Key::Tab);
    harness.Press(Key::Enter);
    // Two is needed because the first Next is still recorded; waiting for one would return at
    // once, perhaps before the new choice is stored.
    ASSERT_TRUE(harness.WaitForSignal("Next", 2));
    EXPECT_EQ(screen.GetEclipsePath(), "");
    EXPECT_FALSE(screen.IsExternalEclipseSelected());
    EXPECT_FALSE(screen.IsInternalEclipseSelected());
    harness.Press(Key::Tab);
    harness.Press(Key::Enter);
    ASSERT_TRUE(harness.WaitForSignal("Back"));
    EXPECT_TRUE(harness.Hide());

    screen.SetEclipseMessageFailed("after the page"); // ignored: the page has ended
    harness.Show(); // shown again from the members: the embedded option, an empty path
    // Skipping is not remembered as such: with no own choice left, the page opens like the first
    // case of the other test.
    EXPECT_EQ(terminal.Row(5, 2, 3), "[x]");
    EXPECT_EQ(terminal.Row(20, 2, 5), "     ");
    EXPECT_TRUE(harness.Hide());
}
