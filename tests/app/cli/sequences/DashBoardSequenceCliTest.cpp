// The dashboard over the scripted session: the update check, the product page chosen by its
// key, the hand-over to an action and its refusal, and the flows it goes back through.

#include "tests/app/cli/sequences/SequenceHarness.h"

#include "app/cli/sequences/DashBoardSequenceCli.h"

using namespace TarvoInstaller;
using namespace TarvoInstaller::Test;
using namespace TarvoInstaller::InstallClient::CLI;

namespace {

// Sets up a session with two installed products that differ only in their id. Code that looked a
// product up by name or version would confuse them, and the tests would notice.
class DashBoardSequenceTest : public ScreenTest
{
protected:
    DashBoardSequenceTest()
    {
        // Same name and version, different ids: only the first has an update.
        first =
            MakeProduct(QStringLiteral("first"), QStringLiteral("1.0"), QStringLiteral("Tools"));
        second =
            MakeProduct(QStringLiteral("second"), QStringLiteral("1.0"), QStringLiteral("Tools"));
        installer.script.installedProducts = { first, second };
        // Updates are keyed by the product index, and only the first product has an entry.
        installer.script.updates.insert(first->index, DataModel::Display());
    }

    // Takes a running dashboard to the page of one product. It waits for the dashboard twice,
    // because the result of the update check shows it again, and a key pressed before that would
    // meet a screen about to be replaced. A failed ASSERT only leaves this function, so callers
    // wrap it in ASSERT_NO_FATAL_FAILURE to stop as well.
    void Open(SequenceHarness& run, const std::shared_ptr<ProductSpec>& product)
    {
        ASSERT_TRUE(run.WaitFor<DashboardScreenCli>());
        ASSERT_TRUE(installer.WaitForCall("StartProductUpdateCheck"));
        // The result redraws the dashboard with the update flags.
        ASSERT_TRUE(run.WaitFor<DashboardScreenCli>());
        BaseProductInfo info{ product->name, product->version, product->description, product->index,
            false };
        run.Press<DashboardScreenCli>(&DashboardScreenCli::ProductSelected, info);
        ASSERT_TRUE(run.WaitFor<DashboardSelectedProductScreenCli>());
    }

    ScriptedInstaller installer;
    std::shared_ptr<ProductSpec> first, second;
};

// Opens the second product, goes back and opens the first. The pressed record ends in false both
// times, yet only the first page offers the update, so the offer comes from the result of the
// check and not from the record.
TEST_F(DashBoardSequenceTest, TheUpdateFlagFollowsTheProductKey)
{
    SequenceHarness run(installer);
    run.Start(Dashboard);
    ASSERT_NO_FATAL_FAILURE(Open(run, second));
    EXPECT_FALSE(run.ActiveAs<DashboardSelectedProductScreenCli>()->showInstallUpdate);
    EXPECT_TRUE(run.ActiveAs<DashboardSelectedProductScreenCli>()->showDownloadOnly == false);
    run.Press(&BaseScreen::Back);
    // One wait is enough here: the check is not repeated on the way back, as the call count of one
    // confirms below.
    ASSERT_TRUE(run.WaitFor<DashboardScreenCli>());
    BaseProductInfo info{ first->name, first->version, first->description, first->index, false };
    run.Press<DashboardScreenCli>(&DashboardScreenCli::ProductSelected, info);
    ASSERT_TRUE(run.WaitFor<DashboardSelectedProductScreenCli>());
    EXPECT_TRUE(run.ActiveAs<DashboardSelectedProductScreenCli>()->showInstallUpdate);
    EXPECT_EQ(installer.CallCount("StartProductUpdateCheck"), 1u);
    run.Press(&BaseScreen::Quit);
    ASSERT_TRUE(run.WaitForEnd());
    EXPECT_EQ(*run.outcome, ExecutionStatus::Cancel);
    EXPECT_EQ(installer.CallCount("SendStatistics"), 0u);
}

TEST_F(DashBoardSequenceTest, NoProductsMeansNoUpdateCheck)
{
    installer.script.installedProducts.clear();
    SequenceHarness run(installer);
    run.Start(Dashboard);
    ASSERT_TRUE(run.WaitFor<DashboardScreenCli>());
    // A count of zero proves something only after a late call has had time to arrive.
    SequenceHarness::Settle();
    EXPECT_EQ(installer.CallCount("StartProductUpdateCheck"), 0u);
    run.Press(&BaseScreen::Quit);
    ASSERT_TRUE(run.WaitForEnd());
    EXPECT_EQ(*run.outcome, ExecutionStatus::Cancel);
}

// Ties a button's signal on the product page to the mode requested from the installer and the flow
// that must start. Mode and flow are separate enums, so both are listed.
struct ActionCase
{
    void (DashboardSelectedProductScreenCli::*signal)();
    Core::InstallMode mode;
    InstallFlow flow;
};

// For each action the installer must be asked to activate the chosen product in the matching mode,
// and the flow manager must start the matching flow.
TEST_F(DashBoardSequenceTest, AnActionMakesTheProductActiveAndHandsOver)
{
    const ActionCase cases[] = {
        { &DashboardSelectedProductScreenCli::Remove, Core::InstallMode::Remove, Remove },
        { &DashboardSelectedProductScreenCli::Repair, Core::InstallMode::Repair, Repair },
        { &DashboardSelectedProductScreenCli::Modify, Core::InstallMode::Modify, Modify },
        { &DashboardSelectedProductScreenCli::Download, Core::InstallMode::Download, Download },
        { &DashboardSelectedProductScreenCli::Update, Core::InstallMode::Update, Update },
    };
    for (const ActionCase& row : cases)
    {
        SCOPED_TRACE(row.flow);
        // Each row gets its own session with a copy of the script, so the active request and the
        // flows of one action can't leak into the next.
        ScriptedInstaller session;
        session.script = installer.script;
        SequenceHarness run(session);
        run.Start(Dashboard);
        ASSERT_TRUE(run.WaitFor<DashboardScreenCli>());
        BaseProductInfo info{ second->name, second->version, second->description, second->index,
            false };
        run.Press<DashboardScreenCli>(&DashboardScreenCli::ProductSelected, info);
        ASSERT_TRUE(run.WaitFor<DashboardSelectedProductScreenCli>());
        run.Press<DashboardSelectedProductScreenCli>(row.signal);
        // The first flow is the dashboard itself, the second the action. The manager hands over
        // asynchronously, hence the polling.
        ASSERT_TRUE(WaitUntil([&] { return run.flows.size() == 2; }));
        EXPECT_EQ(run.flows.back(), row.flow);
        // Name and version are the same for both products, so only the id shows that the right one
        // was activated.
        EXPECT_EQ(session.activeRequest.id, QStringLiteral("second"));
        EXPECT_EQ(session.activeRequest.version, QStringLiteral("1.0"));
        EXPECT_EQ(session.activeRequest.mode, row.mode);
    }
}

TEST_F(DashBoardSequenceTest, ARefusedActionShowsTheFailureAndEndsWithFail)
{
    // A result other than zero makes the installer refuse the product. The action then never
    // starts, the failure page names that product's log file, and Quit from there ends with Fail
    // instead of Cancel.
    installer.script.setActiveProductResult = 2;
    SequenceHarness run(installer);
    run.Start(Dashboard);
    ASSERT_NO_FATAL_FAILURE(Open(run, first));
    run.Press<DashboardSelectedProductScreenCli>(&DashboardSelectedProductScreenCli::Repair);
    ASSERT_TRUE(run.WaitFor<FailInstallationScreenCli>());
    EXPECT_EQ(run.ActiveAs<FailInstallationScreenCli>()->logFilePath,
        QStringLiteral("/logs/first.log"));
    run.Press(&BaseScreen::Quit);
    ASSERT_TRUE(run.WaitForEnd());
    EXPECT_EQ(*run.outcome, ExecutionStatus::Fail);
}

// Follows Remove as far as its confirmation page and steps back, which must start the dashboard
// flow again instead of ending the interface.
TEST_F(DashBoardSequenceTest, BackFromAnActionReturnsToAFreshDashboard)
{
    installer.script.activeProduct = first;
    SequenceHarness run(installer);
    run.Start(Dashboard);
    ASSERT_NO_FATAL_FAILURE(Open(run, first));
    run.Press<DashboardSelectedProductScreenCli>(&DashboardSelectedProductScreenCli::Remove);
    ASSERT_TRUE(run.WaitFor<ConfirmationScreenCli>());
    run.Press(&BaseScreen::Back); // exit the removal before it starts
    ASSERT_TRUE(run.WaitFor<DashboardScreenCli>());
    // The harness keeps each flow that was started, three in all, while the manager's history is
    // back to the single None: going back has taken Dashboard and Remove out of it.
    EXPECT_EQ(run.flows, (std::vector<InstallFlow>{ Dashboard, Remove, Dashboard }));
    EXPECT_EQ(run.manager.FlowHistory(), (QVector<InstallFlow>{ None }));
    run.Press(&BaseScreen::Quit);
    ASSERT_TRUE(run.WaitForEnd());
    EXPECT_EQ(*run.outcome, ExecutionStatus::Cancel);
}

} // namespace
