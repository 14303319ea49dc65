// The download-only mode over the scripted session: tools with download sizes, the download
// folder that must be accepted before the download starts, and the outcome.

#include "tests/app/cli/sequences/SequenceHarness.h"
#include "tests/support/LogCapture.h"

#include "app/cli/sequences/DownloadSequenceCli.h"

using namespace TarvoInstaller;
using namespace TarvoInstaller::Test;
using namespace TarvoInstaller::InstallClient::CLI;

namespace {

// Fixture for the download-only runs. GoogleTest builds a new fixture for each test, so script
// changes and call counts do not carry over from one test to the next.
class DownloadSequenceTest : public ScreenTest
{
protected:
    DownloadSequenceTest()
    {
        // The active product is scripted before a harness exists, so it is already in place when
        // Start is called.
        installer.script.activeProduct = MakeProduct(QStringLiteral("product"),
            QStringLiteral("1.0"), QStringLiteral("Product"));
    }

    ScriptedInstaller installer;
};

// Presses Next twice on the same location screen: the first answer is a refusal, the second an
// acceptance, and only the second may lead to the progress screen.
TEST_F(DownloadSequenceTest, ARefusedFolderKeepsTheLocationScreenUntilOneIsAccepted)
{
    installer.script.downloadLocationStatus = SetLocationStatus::FailedNoDirectory;
    installer.script.installation = ExecutionStatus::SuccessWithFail;
    LogCapture capture;
    SequenceHarness run(installer);
    run.Start(Download);
    ASSERT_TRUE(run.WaitFor<ToolsScreenCli>());
    EXPECT_TRUE(run.ActiveAs<ToolsScreenCli>()->downloadMode);
    run.Press(&BaseScreen::Next);
    ASSERT_TRUE(run.WaitFor<LocationDirectoryScreenCli>());
    EXPECT_EQ(run.ActiveAs<LocationDirectoryScreenCli>()->GetLocationDir(),
        QStringLiteral("/srv/downloads"));
    run.Press(&BaseScreen::Next);
    ASSERT_TRUE(installer.WaitForCall("SetDownloadLocation"));
    // The recorded call shows that the folder was tried. Settling then gives a wrong screen change
    // time to appear, as the checks below would otherwise pass too early.
    SequenceHarness::Settle();
    EXPECT_NE(run.ActiveAs<LocationDirectoryScreenCli>(), nullptr);
    EXPECT_EQ(installer.CallCount("StartInstallation"), 0u);

    // The script is changed in mid-run and takes effect at the next SetDownloadLocation call, so
    // the same screen can be used again.
    installer.script.downloadLocationStatus = SetLocationStatus::Changed;
    run.Press(&BaseScreen::Next);
    ASSERT_TRUE(run.WaitFor<ProgressScreenCli>());
    EXPECT_EQ(run.ActiveAs<ProgressScreenCli>()->installFlow, Download);
    ASSERT_TRUE(run.WaitFor<InstallationCompleteScreenCli>());
    auto* complete = run.ActiveAs<InstallationCompleteScreenCli>();
    EXPECT_TRUE(complete->successWithFail);
    EXPECT_EQ(complete->installFlow, Download);
    EXPECT_EQ(complete->installationLocation, QStringLiteral("/srv/downloads"));
    run.Press(&BaseScreen::Quit);
    ASSERT_TRUE(run.WaitForEnd());
    // The scripted SuccessWithFail ends the sequence as plain Success; the partial failure shows
    // only in the successWithFail flag of the final screen.
    EXPECT_EQ(*run.outcome, ExecutionStatus::Success);
    EXPECT_EQ(installer.CallCount("StartInstallation"), 1u);
    EXPECT_EQ(installer.CallCount("SetInstallationLocation"), 0u);
    // A download replaces nothing: no row asks for upgraded versions.
    EXPECT_EQ(installer.CallCount("GetUpgradedVersions"), 0u);
    // The whole list is compared, so the refused attempt must not add a line with this prefix.
    EXPECT_EQ(capture.TextsStartingWith("Download sequence: "),
        (std::vector<std::string>{ "Download sequence: show tsd screen",
            "Download sequence: Tools screen next", "Download sequence: start download",
            "Download sequence: download complete, exit" }));
}

TEST_F(DownloadSequenceTest, AFailedPayloadOffersRetryAndRollback)
{
    installer.script.payloadFailure = QStringLiteral("https://example.invalid/payload.tgz");
    SequenceHarness run(installer);
    run.Start(Download);
    ASSERT_TRUE(run.WaitFor<ToolsScreenCli>());
    run.Press(&BaseScreen::Next);
    ASSERT_TRUE(run.WaitFor<LocationDirectoryScreenCli>());
    run.Press(&BaseScreen::Next);
    ASSERT_TRUE(run.WaitFor<ProgressScreenCli>());
    ASSERT_TRUE(run.WaitFor<DownloadRetryScreenCli>());
    // Cleared before Next, so that the resumed download no longer meets the scripted failure.
    installer.script.payloadFailure.clear();
    run.Press(&BaseScreen::Next);
    ASSERT_TRUE(run.WaitFor<InstallationCompleteScreenCli>());
    EXPECT_EQ(installer.CallCount("ResumeInstallation"), 1u);
}

} // namespace
