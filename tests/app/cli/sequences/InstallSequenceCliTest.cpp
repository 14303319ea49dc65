// The install mode end to end over the scripted session: the screen chain, the calls made,
// the outcomes and Ctrl-C at each stage.

#include "tests/app/cli/sequences/SequenceHarness.h"

#include "app/cli/sequences/InstallSequenceCli.h"

#include <csignal>

using namespace TarvoInstaller;
using namespace TarvoInstaller::Test;
using namespace TarvoInstaller::InstallClient::CLI;

namespace {

// Fixture for the install runs. Tests that play one run use its installer directly; those that
// loop over cases build a session for each case and copy only the active product from here.
class InstallSequenceTest : public ScreenTest
{
protected:
    InstallSequenceTest()
    {
        installer.script.activeProduct = MakeProduct(QStringLiteral("product"),
            QStringLiteral("1.0"), QStringLiteral("Product"));
    }

    // Splash, welcome, accept and install, consent, begin: the progress screen runs.
    void RunToProgress(SequenceHarness& run)
    {
        // Takes the express path, where Next on the welcome screen leads straight to consent,
        // without the tools and location screens. Each press waits for its screen first, because
        // the change of screen does not happen within the press itself.
        run.Start(Install);
        ASSERT_TRUE(run.WaitFor<WelcomeScreenCli>());
        run.Press(&BaseScreen::Next);
        ASSERT_TRUE(run.WaitFor<SoftwareImprovementProgramScreenCli>());
        run.Press(&BaseScreen::Next);
        ASSERT_TRUE(run.WaitFor<ProgressScreenCli>());
    }

    ScriptedInstaller installer;
};

// Follows one undisturbed express run to its end and then checks the screens shown and the number
// of calls behind them.
TEST_F(InstallSequenceTest, ExpressInstallRunsTheChainAndStartsTheInstallationOnce)
{
    SequenceHarness run(installer);
    RunToProgress(run);
    ASSERT_TRUE(run.WaitFor<InstallationCompleteScreenCli>());
    auto* complete = run.ActiveAs<InstallationCompleteScreenCli>();
    EXPECT_FALSE(complete->successWithFail);
    EXPECT_EQ(complete->installationLocation, QStringLiteral("/opt/product"));
    EXPECT_EQ(complete->logFilePath, QStringLiteral("/logs/product.log"));
    run.Press(&BaseScreen::Quit);
    ASSERT_TRUE(run.WaitForEnd());
    EXPECT_EQ(*run.outcome, ExecutionStatus::Success);
    // The list is compared whole and in order, so an extra, missing or repeated screen fails the
    // test. It starts at the welcome screen, and the names carry their namespaces, as Qt's
    // className() returns them.
    EXPECT_EQ(run.Shown(),
        (std::vector<std::string>{ "TarvoInstaller::InstallClient::CLI::WelcomeScreenCli",
            "TarvoInstaller::InstallClient::CLI::SoftwareImprovementProgramScreenCli",
            "TarvoInstaller::InstallClient::CLI::ProgressScreenCli",
            "TarvoInstaller::InstallClient::CLI::InstallationCompleteScreenCli" }));
    EXPECT_EQ(installer.CallCount("LoadProductUnifiedPackages"), 1u);
    EXPECT_EQ(installer.CallCount("CheckPrerequisitesAfterComponentSelection"), 1u);
    EXPECT_EQ(installer.CallCount("SetTSIPConsentStatus"), 1u);
    EXPECT_EQ(installer.CallCount("CheckPrerequisitesBeforeInstall"), 1u);
    EXPECT_EQ(installer.CallCount("StartInstallation"), 1u);
    // A successful run sends nothing from the sequence; compare the Cancel row of the outcome
    // table below, which expects one call.
    EXPECT_EQ(installer.CallCount("SendStatistics"), 0u);
}

// One row of the outcome table: the status the scripted installation reports, then what the user
// sees and what the sequence ends with. The reported and ended statuses may differ; Rollback, for
// example, ends as Fail.
struct OutcomeCase
{
    ExecutionStatus reported;
    // Class name without its namespace, matched as a suffix of the active screen's full name.
    const char* screen;
    // Compared only in rows that reach the completion screen; elsewhere the value has no effect.
    bool successWithFail;
    ExecutionStatus ended;
    size_t statisticsSent;
};

// Runs the express path once for each reported status. SuccessWithFail, for example, must reach
// the completion screen with its flag set, yet end as Success with no statistics sent.
TEST_F(InstallSequenceTest, EachEndOfTheRunShowsItsScreenAndEndsWithItsStatus)
{
    const OutcomeCase cases[] = {
        { ExecutionStatus::Success, "InstallationCompleteScreenCli", false,
            ExecutionStatus::Success, 0 },
        { ExecutionStatus::SuccessWithFail, "InstallationCompleteScreenCli", true,
            ExecutionStatus::Success, 0 },
        { ExecutionStatus::Fail, "FailInstallationScreenCli", false, ExecutionStatus::Fail, 0 },
        { ExecutionStatus::Rollback, "FailInstallationScreenCli", false, ExecutionStatus::Fail, 0 },
        { ExecutionStatus::Cancel, "CancelScreenCli", false, ExecutionStatus::Cancel, 1 },
    };
    for (const OutcomeCase& row : cases)
    {
        SCOPED_TRACE(static_cast<int>(row.reported));
        // A new session for each row starts its call counts at zero, so the statistics check sees
        // this run alone.
        ScriptedInstaller session;
        session.script.activeProduct = installer.script.activeProduct;
        session.script.installation = row.reported;
        SequenceHarness run(session);
        run.Start(Install);
        ASSERT_TRUE(run.WaitFor<WelcomeScreenCli>());
        run.Press(&BaseScreen::Next);
        ASSERT_TRUE(run.WaitFor<SoftwareImprovementProgramScreenCli>());
        run.Press(&BaseScreen::Next);
        // The expected type changes from row to row, so the templated WaitFor cannot be used and
        // the class name is compared instead. The null check comes first because there may be no
        // active screen when the condition is evaluated.
        ASSERT_TRUE(WaitUntil([&] {
            return run.Active()
                && QString(run.Active()->metaObject()->className()).endsWith(row.screen);
        }));
        if (auto* complete = run.ActiveAs<InstallationCompleteScreenCli>())
        {
            EXPECT_EQ(complete->successWithFail, row.successWithFail);
        }
        if (auto* fail = run.ActiveAs<FailInstallationScreenCli>())
        {
            // The failure screen must show the scripted error list unchanged.
            EXPECT_EQ(fail->errors, session.script.errors);
            EXPECT_EQ(fail->developerForumLink, fail->faqLink);
        }
        run.Press(&BaseScreen::Quit);
        ASSERT_TRUE(run.WaitForEnd());
        EXPECT_EQ(*run.outcome, row.ended);
        EXPECT_EQ(session.CallCount("SendStatistics"), row.statisticsSent);
    }
}

// Follows the longer path opened by Configure, with prerequisite findings at both checks, and ends
// with the one recheck that lets the installation start.
TEST_F(InstallSequenceTest, ConfiguredInstallGoesThroughToolsLocationAndPrerequisites)
{
    // Each check takes the next entry, critical findings first and warnings second. The order must
    // match the calls: one check after component selection, then two before installation, the
    // second being the recheck.
    installer.script.checkResults = {
        { {}, { Prerequisite(QStringLiteral("Old compiler")) } }, // after selection: a warning
        { { Prerequisite(QStringLiteral("No disk")) }, {} }, // before install: critical
        { {}, {} }, // the recheck finds nothing
    };
    SequenceHarness run(installer);
    run.Start(Install);
    ASSERT_TRUE(run.WaitFor<WelcomeScreenCli>());
    run.Press<WelcomeScreenCli>(&WelcomeScreenCli::Configure);
    ASSERT_TRUE(run.WaitFor<ToolsScreenCli>());
    run.Press(&BaseScreen::Next);
    ASSERT_TRUE(run.WaitFor<LocationDirectoryScreenCli>());
    run.Press(&BaseScreen::Next);
    ASSERT_TRUE(run.WaitFor<PrerequisitesScreenCli>());
    auto* afterSelection = run.ActiveAs<PrerequisitesScreenCli>();
    // ASSERT rather than EXPECT, because the next line reads element 0 and must not run on an
    // empty list.
    ASSERT_EQ(afterSelection->warningPrerequisites.size(), 1);
    EXPECT_EQ(afterSelection->warningPrerequisites.at(0).first, QStringLiteral("Old compiler"));
    // The first findings are warnings only, and Next carries on past them to the consent screen.
    run.Press(&BaseScreen::Next);
    ASSERT_TRUE(run.WaitFor<SoftwareImprovementProgramScreenCli>());
    run.Press(&BaseScreen::Next);
    ASSERT_TRUE(run.WaitFor<PrerequisitesScreenCli>());
    auto* beforeInstall = run.ActiveAs<PrerequisitesScreenCli>();
    // The two checks must use separate screen objects, so the findings of the later one do not
    // land on the screen already shown.
    EXPECT_NE(beforeInstall, afterSelection);
    ASSERT_EQ(beforeInstall->criticalPrerequisites.size(), 1);
    // The recheck takes the third, empty entry, and the sequence goes on to the progress screen
    // without another press.
    run.Press<PrerequisitesScreenCli>(&PrerequisitesScreenCli::Recheck);
    ASSERT_TRUE(run.WaitFor<ProgressScreenCli>());
    ASSERT_TRUE(run.WaitFor<InstallationCompleteScreenCli>());
    EXPECT_EQ(installer.CallCount("SetInstallationLocation"), 1u);
    // Two calls: the one that found the missing disk and the recheck. The check after selection is
    // recorded under another name and is not counted here.
    EXPECT_EQ(installer.CallCount("CheckPrerequisitesBeforeInstall"), 2u);
    EXPECT_EQ(installer.CallCount("StartInstallation"), 1u);
}

// A refused location must hold the sequence where it is: no later check starts, and going back
// still works.
TEST_F(InstallSequenceTest, RefusedLocationKeepsTheLocationScreen)
{
    installer.script.locationStatus = SetLocationStatus::FailedInsufficientPermissions;
    SequenceHarness run(installer);
    run.Start(Install);
    ASSERT_TRUE(run.WaitFor<WelcomeScreenCli>());
    run.Press<WelcomeScreenCli>(&WelcomeScreenCli::Configure);
    ASSERT_TRUE(run.WaitFor<ToolsScreenCli>());
    run.Press(&BaseScreen::Next);
    ASSERT_TRUE(run.WaitFor<LocationDirectoryScreenCli>());
    run.Press(&BaseScreen::Next);
    ASSERT_TRUE(installer.WaitForCall("SetInstallationLocation"));
    // Waiting for the call alone is not enough, since the answer is handled after it; the pause
    // leaves time for a wrong step forward to show.
    SequenceHarness::Settle();
    EXPECT_NE(run.ActiveAs<LocationDirectoryScreenCli>(), nullptr);
    EXPECT_EQ(installer.CallCount("CheckPrerequisitesAfterComponentSelection"), 0u);
    // Back returns to the tools screen.
    run.Press(&BaseScreen::Back);
    ASSERT_TRUE(run.WaitFor<ToolsScreenCli>());
}

// The load is scripted to fail in both rounds, first with an active product and then without one.
// Either way the failure screen must appear and the run must end with Fail.
TEST_F(InstallSequenceTest, FailedLoadAndMissingProductEndWithFail)
{
    for (const bool withProduct : { true, false })
    {
        SCOPED_TRACE(withProduct);
        ScriptedInstaller session;
        session.script.loadSucceeds = false;
        if (withProduct)
            session.script.activeProduct = installer.script.activeProduct;
        SequenceHarness run(session);
        run.Start(Install);
        // No key is pressed before this point: the failure screen has to come up by itself.
        ASSERT_TRUE(run.WaitFor<FailInstallationScreenCli>());
        run.Press(&BaseScreen::Quit);
        ASSERT_TRUE(run.WaitForEnd());
        EXPECT_EQ(*run.outcome, ExecutionStatus::Fail);
    }
}

// Switching to download mode from the welcome screen can be refused by the session, and the
// refusal must end on the failure screen.
TEST_F(InstallSequenceTest, RefusedDownloadModeShowsTheFailureScreen)
{
    // A non-zero result is the refusal; the base double answers 0.
    installer.script.setActiveProductResult = 3;
    SequenceHarness run(installer);
    run.Start(Install);
    ASSERT_TRUE(run.WaitFor<WelcomeScreenCli>());
    run.Press<WelcomeScreenCli>(&WelcomeScreenCli::Download);
    ASSERT_TRUE(run.WaitFor<FailInstallationScreenCli>());
    // The request is kept even though it was refused, which lets the test check that the fixture's
    // product was asked for in Download mode.
    EXPECT_EQ(installer.activeRequest.mode, Core::InstallMode::Download);
    EXPECT_EQ(installer.activeRequest.id, QStringLiteral("product"));
    EXPECT_EQ(installer.activeRequest.version, QStringLiteral("1.0"));
}

// Cancels twice: the first time the user changes their mind and the installation goes on, the
// second time the rollback starts.
TEST_F(InstallSequenceTest, CancelDuringTheRunRollsBackAfterConfirmation)
{
    installer.script.installation = ExecutionStatus::Unknown; // keeps running
    SequenceHarness run(installer);
    RunToProgress(run);
    run.Press<ProgressScreenCli>(&ProgressScreenCli::Cancel);
    ASSERT_TRUE(run.WaitFor<ConfirmationScreenCli>());
    // On this confirmation Back keeps the installation and Next quits. The Ctrl-C confirmation
    // further down has the two the other way round.
    run.Press(&BaseScreen::Back); // continue the installation
    ASSERT_TRUE(run.WaitFor<ProgressScreenCli>());
    // Opening the question and declining it must not start the rollback.
    EXPECT_EQ(installer.CallCount("StartRollback"), 0u);
    run.Press<ProgressScreenCli>(&ProgressScreenCli::Cancel);
    ASSERT_TRUE(run.WaitFor<ConfirmationScreenCli>());
    run.Press(&BaseScreen::Next); // quit: roll back
    ASSERT_TRUE(run.WaitFor<CancelScreenCli>());
    EXPECT_EQ(installer.CallCount("StartRollback"), 1u);
    run.Press(&BaseScreen::Quit);
    ASSERT_TRUE(run.WaitForEnd());
    EXPECT_EQ(*run.outcome, ExecutionStatus::Cancel);
}

// A payload that cannot be downloaded leads to the retry screen, and retrying must continue the
// started installation through ResumeInstallation.
TEST_F(InstallSequenceTest, FailedPayloadDownloadOffersARetryThatResumes)
{
    installer.script.payloadFailure = QStringLiteral("https://example.invalid/payload.tgz");
    SequenceHarness run(installer);
    RunToProgress(run);
    ASSERT_TRUE(run.WaitFor<DownloadRetryScreenCli>());
    // The failure has to be gone before the retry, so that the resumed run can reach the
    // completion screen.
    installer.script.payloadFailure.clear();
    run.Press(&BaseScreen::Next);
    ASSERT_TRUE(run.WaitFor<InstallationCompleteScreenCli>());
    EXPECT_EQ(installer.CallCount("ResumeInstallation"), 1u);
}

// Ctrl-C at each stage: before the welcome screen it does nothing; from then on it asks
// whether to leave, Back returns to the same screen, and Exit ends with Cancel (during the
// run only after the rollback has ended).
enum class Stage
{
    Splash,
    ProductPrerequisites,
    Welcome,
    Tools,
    Location,
    Consent,
    Progress
};

// Adds a Stage parameter to the install fixture, so the test body runs once for each stage with a
// newly built installer.
class InstallInterruptTest : public InstallSequenceTest, public ::testing::WithParamInterface<Stage>
{
protected:
    // Brings the run to the given stage and stops there. The script is filled before Start,
    // because the first two stages depend on how loading and the product check turn out.
    void Reach(SequenceHarness& run, Stage stage)
    {
        // Holding the load keeps the splash screen up for as long as the test needs it.
        if (stage == Stage::Splash)
            installer.script.holdLoad = true;
        // A product warning puts a prerequisites screen ahead of the welcome screen.
        if (stage == Stage::ProductPrerequisites)
            installer.script.productWarnings = { Prerequisite(QStringLiteral("Warned")) };
        // An installation that never reports an end keeps the progress screen from being replaced
        // while Ctrl-C is tested.
        installer.script.installation = ExecutionStatus::Unknown;
        run.Start(Install);
        if (stage == Stage::Splash)
        {
            ASSERT_TRUE(run.WaitFor<SplashScreenCli>());
            return;
        }
        if (stage == Stage::ProductPrerequisites)
        {
            ASSERT_TRUE(run.WaitFor<PrerequisitesScreenCli>());
            return;
        }
        ASSERT_TRUE(run.WaitFor<WelcomeScreenCli>());
        if (stage == Stage::Welcome)
            return;
        // Consent and progress are reached by the express path; tools and location need Configure,
        // further down.
        if (stage == Stage::Consent || stage == Stage::Progress)
        {
            run.Press(&BaseScreen::Next);
            ASSERT_TRUE(run.WaitFor<SoftwareImprovementProgramScreenCli>());
            if (stage == Stage::Progress)
            {
                run.Press(&BaseScreen::Next);
                ASSERT_TRUE(run.WaitFor<ProgressScreenCli>());
            }
            return;
        }
        run.Press<WelcomeScreenCli>(&WelcomeScreenCli::Configure);
        ASSERT_TRUE(run.WaitFor<ToolsScreenCli>());
        if (stage == Stage::Location)
        {
            run.Press(&BaseScreen::Next);
            ASSERT_TRUE(run.WaitFor<LocationDirectoryScreenCli>());
        }
    }
};

// Interrupts twice where a question is expected: once to decline and return, once to leave. Before
// the welcome screen a single interrupt must change nothing.
TEST_P(InstallInterruptTest, CtrlCAsksOnceTheWelcomeScreenWasShown)
{
    const Stage stage = GetParam();
    SequenceHarness run(installer);
    // A fatal assertion inside Reach only returns from Reach; this wrapper stops the test body as
    // well.
    ASSERT_NO_FATAL_FAILURE(Reach(run, stage));
    // The pointer is kept so that declining can be checked against the very same screen object,
    // not just one of the same type.
    BaseScreen* before = run.Active();
    std::raise(SIGINT);
    if (stage == Stage::Splash || stage == Stage::ProductPrerequisites)
    {
        // There is no event to wait for when nothing should happen, so the test pauses and then
        // compares.
        SequenceHarness::Settle();
        EXPECT_EQ(run.Active(), before);
        EXPECT_FALSE(run.outcome.has_value());
        return;
    }
    ASSERT_TRUE(run.WaitFor<ConfirmationScreenCli>());
    // Here Next declines and Back leaves, the reverse of the confirmation shown for Cancel on the
    // progress screen.
    run.Press(&BaseScreen::Next); // "Back"
    ASSERT_TRUE(WaitUntil([&] { return run.Active() == before; }));
    std::raise(SIGINT);
    ASSERT_TRUE(run.WaitFor<ConfirmationScreenCli>());
    run.Press(&BaseScreen::Back); // "Exit"
    ASSERT_TRUE(run.WaitForEnd());
    EXPECT_EQ(*run.outcome, ExecutionStatus::Cancel);
    EXPECT_EQ(installer.CallCount("SendStatistics"), 1u);
    // Only the progress stage has a running installation to undo, so it expects one rollback and
    // the other stages none.
    EXPECT_EQ(installer.CallCount("StartRollback"), stage == Stage::Progress ? 1u : 0u);
}

// A new Stage value runs only if it is listed here, and it needs its own branch in Reach, where a
// value without one ends at the tools screen.
INSTANTIATE_TEST_SUITE_P(Stages, InstallInterruptTest,
    ::testing::Values(Stage::Splash, Stage::ProductPrerequisites, Stage::Welcome, Stage::Tools,
        Stage::Location, Stage::Consent, Stage::Progress));

} // namespace
