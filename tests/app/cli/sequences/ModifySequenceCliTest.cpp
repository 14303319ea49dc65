// The modify mode over the scripted session: tools first, both checks on one screen, the IDE
// step, the run, and Ctrl-C without effect.

#include "tests/app/cli/screens/ComponentFixtures.h"
#include "tests/app/cli/sequences/SequenceHarness.h"
#include "tests/support/LogCapture.h"

#include "app/cli/sequences/ModifySequenceCli.h"

#include <csignal>

using namespace TarvoInstaller;
using namespace TarvoInstaller::Test;
using namespace TarvoInstaller::InstallClient::CLI;

namespace {

// Holds the session as a member, so each test gets a new one with the same product. A harness made
// inside a test is destroyed before it.
class ModifySequenceTest : public ScreenTest
{
protected:
    ModifySequenceTest()
    {
        // The single component is the one entry the tools screen is expected to list.
        installer.script.activeProduct =
            MakeProduct(QStringLiteral("product"), QStringLiteral("1.0"), QStringLiteral("Product"),
                { MakeComponentModel(QStringLiteral("compiler"), QStringLiteral("Compiler"),
                    QStringLiteral("2.0")) });
    }

    ScriptedInstaller installer;
};

TEST_F(ModifySequenceTest, ResultsOfBothChecksShowOnOneScreenBeforeTheRun)
{
    // One warning for each check, with different titles, so the merged list shows where each came
    // from.
    installer.script.checkResults = {
        { {}, { Prerequisite(QStringLiteral("Selection warning")) } },
        { {}, { Prerequisite(QStringLiteral("Install warning")) } },
    };
    installer.script.installation = ExecutionStatus::SuccessWithFail;
    // Created before the sequence starts, so that the first message of the mode is captured too.
    LogCapture capture;
    SequenceHarness run(installer);
    run.Start(Modify);
    ASSERT_TRUE(run.WaitFor<ToolsScreenCli>());
    EXPECT_EQ(run.ActiveAs<ToolsScreenCli>()->GetComponentList().size(), 1);
    // raise() returns only after the signal has been handled on this thread. The default action
    // would end the test process, so getting past this line already shows that the mode holds the
    // signal off; the steps after it show that the sequence goes on.
    std::raise(SIGINT); // no effect in this mode
    run.Press(&BaseScreen::Next);
    ASSERT_TRUE(run.WaitFor<PrerequisitesScreenCli>());
    auto* screen = run.ActiveAs<PrerequisitesScreenCli>();
    ASSERT_EQ(screen->warningPrerequisites.size(), 2);
    // The order is part of the check: the result of the later check, before install, stands ahead
    // of the one from the component selection.
    EXPECT_EQ(screen->warningPrerequisites.at(0).first, QStringLiteral("Install warning"));
    EXPECT_EQ(screen->warningPrerequisites.at(1).first, QStringLiteral("Selection warning"));
    run.Press(&BaseScreen::Next);
    ASSERT_TRUE(run.WaitFor<ProgressScreenCli>());
    EXPECT_EQ(run.ActiveAs<ProgressScreenCli>()->installFlow, Modify);
    ASSERT_TRUE(run.WaitFor<InstallationCompleteScreenCli>());
    EXPECT_TRUE(run.ActiveAs<InstallationCompleteScreenCli>()->successWithFail);
    EXPECT_EQ(run.ActiveAs<InstallationCompleteScreenCli>()->installFlow, Modify);
    run.Press(&BaseScreen::Quit);
    ASSERT_TRUE(run.WaitForEnd());
    EXPECT_EQ(*run.outcome, ExecutionStatus::Success);
    // Modify works on the product that is already there, so it must not set a location or a
    // consent status.
    EXPECT_EQ(installer.CallCount("SetInstallationLocation"), 0u);
    EXPECT_EQ(installer.CallCount("SetTSIPConsentStatus"), 0u);
    EXPECT_EQ(installer.CallCount("StartInstallation"), 1u);
    // The whole list is compared, so the order, the number and the exact spelling of the messages
    // all count. CheckPrerequisitesResponse stands twice because each of the two checks gets its
    // own answer.
    EXPECT_EQ(capture.TextsStartingWith("Modify sequence: "),
        (std::vector<std::string>{ "Modify sequence: show tsd screen",
            "Modify sequence: Tools screen next",
            "Modify sequence: check after component selection prerequsites",
            "Modify sequence: CheckPrerequisitesResponse",
            "Modify sequence: CheckPrerequisitesResponse",
            "Modify sequence: prerequsites screen next", "Modify sequence: start modify",
            "Modify sequence: modify complete, exit" }));
    EXPECT_TRUE(capture.TextsStartingWith("Call: ").empty());
}

// Quit on the tools screen ends the mode at once: no confirmation, no usage statistics.
TEST_F(ModifySequenceTest, QuitOnTheToolsScreenCancelsAtOnce)
{
    LogCapture capture;
    SequenceHarness run(installer);
    run.Start(Modify);
    ASSERT_TRUE(run.WaitFor<ToolsScreenCli>());
    run.Press(&BaseScreen::Quit);
    ASSERT_TRUE(run.WaitForEnd());
    EXPECT_EQ(*run.outcome, ExecutionStatus::Cancel);
    EXPECT_EQ(installer.CallCount("SendStatistics"), 0u);
    EXPECT_TRUE(capture.ContainsText("Modify sequence: Tools screen quit"));
}

TEST_F(ModifySequenceTest, WithoutResultsTheIdeStepLeadsToTheRun)
{
    // A list of supported versions that is not empty brings in the IDE step. The check results are
    // left empty, so no prerequisites screen comes between the tools and that step.
    installer.script.eclipseVersions = { Core::VersionRange(Core::Version(QStringLiteral("4.20")),
        Core::Version(QStringLiteral("4.30")), true, true) };
    SequenceHarness run(installer);
    run.Start(Modify);
    ASSERT_TRUE(run.WaitFor<ToolsScreenCli>());
    run.Press(&BaseScreen::Next);
    ASSERT_TRUE(run.WaitFor<IDEIntegrationScreenCli>());
    run.Press(&BaseScreen::Next);
    ASSERT_TRUE(run.WaitFor<ProgressScreenCli>());
    ASSERT_TRUE(run.WaitFor<InstallationCompleteScreenCli>());
    EXPECT_EQ(installer.CallCount("StartInstallation"), 1u);
}

TEST_F(ModifySequenceTest, BackOnTheToolsScreenLeavesTheMode)
{
    SequenceHarness run(installer);
    run.Start(Modify);
    ASSERT_TRUE(run.WaitFor<ToolsScreenCli>());
    run.Press(&BaseScreen::Back);
    ASSERT_TRUE(run.WaitForEnd());
    EXPECT_EQ(*run.outcome, ExecutionStatus::Cancel);
    // Back gives the same Cancel outcome as Quit, and since the checks wait for Next on the tools
    // screen, none may have been requested.
    EXPECT_EQ(installer.CallCount("CheckPrerequisitesAfterComponentSelection"), 0u);
}

} // namespace
