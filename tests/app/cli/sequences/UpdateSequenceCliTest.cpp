// The update mode over the scripted session: the download of the newer version, the
// question to install it, the start with the forwarded options, and cancel and failure.

#include "tests/app/cli/sequences/SequenceHarness.h"

#include "app/cli/sequences/UpdateSequenceCli.h"

using namespace TarvoInstaller;
using namespace TarvoInstaller::Test;
using namespace TarvoInstaller::InstallClient::CLI;

namespace {

class UpdateSequenceTest : public ScreenTest
{
protected:
    // The update concerns the active product, so the script needs one before a sequence starts;
    // its id is what the first test expects in the update's index.
    UpdateSequenceTest()
    {
        installer.script.activeProduct = MakeProduct(QStringLiteral("product"),
            QStringLiteral("1.0"), QStringLiteral("Product"));
    }

    ScriptedInstaller installer;
};

TEST_F(UpdateSequenceTest, ADownloadedUpdateIsStartedWithTheForwardedOptions)
{
    SequenceHarness run(installer);
    // The options are handed to the manager before Start and must reach the installer's update
    // call unchanged and in the same order.
    run.manager.SetUpdateModeParameters(
        { QStringLiteral("--cli"), QStringLiteral("--eula"), QStringLiteral("accept") });
    run.Start(Update);
    ASSERT_TRUE(run.WaitFor<ProgressScreenCli>());
    // The update mode shows the progress screen for a download alone, so the installation part
    // stays off.
    EXPECT_FALSE(run.ActiveAs<ProgressScreenCli>()->showInstallProgress);
    ASSERT_TRUE(run.WaitFor<ConfirmationScreenCli>());
    run.Press(&BaseScreen::Next);
    ASSERT_TRUE(run.WaitForEnd());
    EXPECT_EQ(*run.outcome, ExecutionStatus::Success);
    EXPECT_EQ(installer.updateIndex.id, QStringLiteral("product"));
    EXPECT_EQ(installer.updateArguments,
        (QStringList{ QStringLiteral("--cli"), QStringLiteral("--eula"),
            QStringLiteral("accept") }));
    EXPECT_TRUE(installer.updateWaited);
}

// One way for the download to end: its scripted result, what the user does, and the status the
// whole flow must report.
struct EndCase
{
    ExecutionStatus download;
    bool cancel; // the user cancels on the progress screen
    bool quitQuestion;
    ExecutionStatus ended;
};

TEST_F(UpdateSequenceTest, EachEndOfTheDownload)
{
    // A successful download still ends as Cancel in the first row, because the user answers the
    // question with Back. The last row is the one ended by the user's Cancel, and the only one
    // where StopProductUpdate is expected.
    const EndCase cases[] = {
        { ExecutionStatus::Success, false, true, ExecutionStatus::Cancel },
        { ExecutionStatus::Cancel, false, false, ExecutionStatus::Cancel },
        { ExecutionStatus::Fail, false, false, ExecutionStatus::Fail },
        { ExecutionStatus::Unknown, true, false, ExecutionStatus::Cancel },
    };
    for (const EndCase& row : cases)
    {
        SCOPED_TRACE(int(row.download));
        // A new session for each row keeps the call counts from adding up. It is declared before
        // the harness, whose manager points to it, and so is destroyed after it.
        ScriptedInstaller session;
        session.script = installer.script;
        session.script.updateDownload = row.download;
        SequenceHarness run(session);
        run.Start(Update);
        ASSERT_TRUE(run.WaitFor<ProgressScreenCli>());
        if (row.cancel)
            run.Press<ProgressScreenCli>(&ProgressScreenCli::Cancel);
        if (row.quitQuestion)
        {
            ASSERT_TRUE(run.WaitFor<ConfirmationScreenCli>());
            run.Press(&BaseScreen::Back);
        }
        if (row.download == ExecutionStatus::Fail)
        {
            ASSERT_TRUE(run.WaitFor<FailInstallationScreenCli>());
            run.Press(&BaseScreen::Quit);
        }
        ASSERT_TRUE(run.WaitForEnd());
        EXPECT_EQ(*run.outcome, row.ended);
        // None of these ends may start the update, not even the one whose download succeeded.
        EXPECT_EQ(session.CallCount("InstallProductUpdate"), 0u);
        EXPECT_EQ(session.CallCount("StopProductUpdate"), row.cancel ? 1u : 0u);
    }
}

} // namespace
