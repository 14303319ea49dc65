// The remove and repair modes over the scripted session: confirmation, the merged results of
// both checks, progress, retry of a failed download, and the outcome table.

#include "tests/app/cli/sequences/SequenceHarness.h"

#include "app/cli/sequences/RemoveSequenceCli.h"
#include "app/cli/sequences/RepairSequenceCli.h"

using namespace TarvoInstaller;
using namespace TarvoInstaller::Test;
using namespace TarvoInstaller::InstallClient::CLI;

namespace {

class MaintenanceSequenceTest : public ScreenTest
{
protected:
    // Gives the session an active product; left alone, GetActiveProductModel answers null. The id
    // "product" also decides the log path checked below. Call it before Start, on each new
    // session.
    static void Script(ScriptedInstaller& session)
    {
        session.script.activeProduct = MakeProduct(QStringLiteral("product"), QStringLiteral("1.0"),
            QStringLiteral("Product"));
    }
};

// One run of a mode: reported is the status the session ends the installation with, ended is the
// outcome the whole sequence must give. The two can differ: SuccessWithFail ends as Success and
// shows only in the screen's flag, and Rollback ends as Fail.
struct OutcomeCase
{
    InstallFlow flow;
    ExecutionStatus reported;
    // Compared with the end of the class name, because Qt's className() puts the namespaces in
    // front of it.
    const char* screen;
    bool successWithFail;
    ExecutionStatus ended;
};

TEST_F(MaintenanceSequenceTest, ConfirmationProgressAndEachOutcome)
{
    const OutcomeCase cases[] = {
        { Remove, ExecutionStatus::Success, "InstallationCompleteScreenCli", false,
            ExecutionStatus::Success },
        { Remove, ExecutionStatus::SuccessWithFail, "InstallationCompleteScreenCli", true,
            ExecutionStatus::Success },
        { Remove, ExecutionStatus::Rollback, "FailInstallationScreenCli", false,
            ExecutionStatus::Fail },
        { Remove, ExecutionStatus::Cancel, "CancelScreenCli", false, ExecutionStatus::Cancel },
        { Repair, ExecutionStatus::Success, "InstallationCompleteScreenCli", false,
            ExecutionStatus::Success },
        { Repair, ExecutionStatus::SuccessWithFail, "InstallationCompleteScreenCli", true,
            ExecutionStatus::Success },
        { Repair, ExecutionStatus::Fail, "FailInstallationScreenCli", false,
            ExecutionStatus::Fail },
    };
    for (const OutcomeCase& row : cases)
    {
        SCOPED_TRACE(std::to_string(row.flow) + " " + std::to_string(int(row.reported)));
        // Each row gets its own session, so call counts start from zero. The session is declared
        // before the harness and so outlives it.
        ScriptedInstaller session;
        Script(session);
        session.script.installation = row.reported;
        SequenceHarness run(session);
        run.Start(row.flow);
        // A failed ASSERT leaves the whole test, so the rows after it do not run.
        ASSERT_TRUE(run.WaitFor<ConfirmationScreenCli>());
        run.Press(&BaseScreen::Next);
        ASSERT_TRUE(run.WaitFor<ProgressScreenCli>());
        EXPECT_EQ(run.ActiveAs<ProgressScreenCli>()->installFlow, row.flow);
        EXPECT_EQ(bool(run.ActiveAs<ProgressScreenCli>()->showDownloadProgress),
            row.flow == Repair);
        // The expected type differs by row, so the wait compares names instead of using WaitFor
        // with a fixed type. Active() is tested first because it may be null while no screen is
        // shown.
        ASSERT_TRUE(WaitUntil([&] {
            return run.Active()
                && QString(run.Active()->metaObject()->className()).endsWith(row.screen);
        }));
        // Rows that end on the fail or cancel screen get null here and skip these checks.
        if (auto* complete = run.ActiveAs<InstallationCompleteScreenCli>())
        {
            EXPECT_EQ(complete->installFlow, row.flow);
            EXPECT_EQ(complete->successWithFail, row.successWithFail);
            EXPECT_EQ(complete->logFilePath, QStringLiteral("/logs/product.log"));
        }
        run.Press(&BaseScreen::Quit);
        ASSERT_TRUE(run.WaitForEnd());
        EXPECT_EQ(*run.outcome, row.ended);
        // Both checks run once even though this script has no check results. Empty answers bring
        // up no prerequisites screen, which is why progress follows the confirmation directly.
        EXPECT_EQ(session.CallCount("CheckPrerequisitesAfterComponentSelection"), 1u);
        EXPECT_EQ(session.CallCount("CheckPrerequisitesBeforeInstall"), 1u);
        EXPECT_EQ(session.CallCount("StartInstallation"), 1u);
    }
}

TEST_F(MaintenanceSequenceTest, ExitOnTheConfirmationGoesBackWithoutWork)
{
    ScriptedInstaller session;
    Script(session);
    SequenceHarness run(session);
    run.Start(Remove);
    ASSERT_TRUE(run.WaitFor<ConfirmationScreenCli>());
    run.Press(&BaseScreen::Back);
    ASSERT_TRUE(run.WaitForEnd());
    EXPECT_EQ(*run.outcome, ExecutionStatus::Cancel);
    EXPECT_EQ(session.CallCount("StartInstallation"), 0u);
    // The checks start only after Next on the confirmation, so leaving with Back must not request
    // any.
    EXPECT_EQ(session.CallCount("CheckPrerequisitesAfterComponentSelection"), 0u);
}

TEST_F(MaintenanceSequenceTest, BothChecksShowOnOneScreenAndARecheckReplacesThem)
{
    ScriptedInstaller session;
    Script(session);
    // Used up in order, each entry holding critical results first and warnings second. The first
    // two entries answer the two checks after the confirmation, the last two answer the same
    // checks after Recheck.
    session.script.checkResults = {
        { { Prerequisite(QStringLiteral("Selection critical")) }, {} },
        { {}, { Prerequisite(QStringLiteral("Install warning")) } },
        { {}, {} },
        { {}, { Prerequisite(QStringLiteral("Still warned")) } },
    };
    SequenceHarness run(session);
    run.Start(Remove);
    ASSERT_TRUE(run.WaitFor<ConfirmationScreenCli>());
    run.Press(&BaseScreen::Next);
    ASSERT_TRUE(run.WaitFor<PrerequisitesScreenCli>());
    auto* screen = run.ActiveAs<PrerequisitesScreenCli>();
    // The critical result comes from the first check and the warning from the second, so one of
    // each shows that the lists were merged and the second answer did not wipe out the first.
    ASSERT_EQ(screen->criticalPrerequisites.size(), 1);
    EXPECT_EQ(screen->criticalPrerequisites.at(0).first, QStringLiteral("Selection critical"));
    ASSERT_EQ(screen->warningPrerequisites.size(), 1);
    EXPECT_EQ(screen->installFlow, Remove);
    run.Press<PrerequisitesScreenCli>(&PrerequisitesScreenCli::Recheck);
    ASSERT_TRUE(run.WaitFor<PrerequisitesScreenCli>());
    // The recheck must refill the same screen object; the reads through the earlier pointer below
    // rely on that.
    EXPECT_EQ(run.ActiveAs<PrerequisitesScreenCli>(), screen);
    EXPECT_TRUE(screen->criticalPrerequisites.isEmpty());
    ASSERT_EQ(screen->warningPrerequisites.size(), 1);
    EXPECT_EQ(screen->warningPrerequisites.at(0).first, QStringLiteral("Still warned"));
    // Only a warning is left, and a warning does not stop the user from going on.
    run.Press(&BaseScreen::Next);
    ASSERT_TRUE(run.WaitFor<ProgressScreenCli>());
    ASSERT_TRUE(run.WaitFor<InstallationCompleteScreenCli>());
    EXPECT_EQ(session.CallCount("StartInstallation"), 1u);
}

TEST_F(MaintenanceSequenceTest, RepairRetriesAFailedDownloadOrRollsBack)
{
    for (const bool retry : { true, false })
    {
        SCOPED_TRACE(retry);
        ScriptedInstaller session;
        Script(session);
        // Makes StartInstallation report a failed download instead of an end, so the run stays
        // open until it is resumed or rolled back.
        session.script.payloadFailure = QStringLiteral("https://example.invalid/payload.tgz");
        SequenceHarness run(session);
        run.Start(Repair);
        ASSERT_TRUE(run.WaitFor<ConfirmationScreenCli>());
        run.Press(&BaseScreen::Next);
        ASSERT_TRUE(run.WaitFor<ProgressScreenCli>());
        ASSERT_TRUE(run.WaitFor<DownloadRetryScreenCli>());
        if (retry)
        {
            // The script's failure is reported only by StartInstallation, so the resumed run goes
            // straight to its scripted Success.
            run.Press(&BaseScreen::Next);
            ASSERT_TRUE(run.WaitFor<InstallationCompleteScreenCli>());
            EXPECT_EQ(session.CallCount("ResumeInstallation"), 1u);
            continue;
        }
        // Quit does not roll back at once but asks first, on the same screen type that opened the
        // mode.
        run.Press(&BaseScreen::Quit);
        ASSERT_TRUE(run.WaitFor<ConfirmationScreenCli>());
        run.Press(&BaseScreen::Next); // quit and roll back
        // The session ends a rolled back run with Cancel, which selects this screen.
        ASSERT_TRUE(run.WaitFor<CancelScreenCli>());
        EXPECT_EQ(session.CallCount("StartRollback"), 1u);
    }
}

TEST_F(MaintenanceSequenceTest, NoProductOrFailedLoadEndsWithFail)
{
    for (const bool withProduct : { true, false })
    {
        SCOPED_TRACE(withProduct);
        ScriptedInstaller session;
        if (withProduct)
            Script(session);
        // The load fails in both passes; the second also has no active product. Either way the
        // fail screen must come without a confirmation before it.
        session.script.loadSucceeds = false;
        SequenceHarness run(session);
        run.Start(Repair);
        ASSERT_TRUE(run.WaitFor<FailInstallationScreenCli>());
        run.Press(&BaseScreen::Quit);
        ASSERT_TRUE(run.WaitForEnd());
        EXPECT_EQ(*run.outcome, ExecutionStatus::Fail);
    }
}

} // namespace
