/*
 * Runs the complete filter pipelines for install, modify, repair, remove and download against a
 * fixture graph, a package and a cache database. Machine sets up the inputs, an action executes
 * its filters in order on the shared graph, and the outcome is read from the step names in the
 * log, the state table and the node data. Filters change the graph in place, so each run needs a
 * Machine of its own. The last test covers a pipeline that stops halfway and how the cause is
 * reported.
 */
#include "installclient/graph/FilterActions.h"

#include "core/CoreException.h"
#include "installclient/package/Package.h"
#include "tests/installclient/graph/GraphTestSupport.h"
#include "tests/support/ExceptionReason.h"
#include "tests/support/LogCapture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace TarvoInstaller;
using namespace TarvoInstaller::InstallClient;
using TarvoInstaller::Test::DataPath;
using TarvoInstaller::Test::FixedCheck;
using TarvoInstaller::Test::PackageFixture;
using Sequence = DataModel::PreRequisiteSequence;
using Severity = DataModel::PreRequisiteType;

namespace {

// Everything an action works on, already built and with two failing checks attached. The member
// order matters: database takes its path from folder, so folder must be constructed first, and
// reverse destruction ends the database before its folder is deleted.
struct Machine
{
    Machine()
        : database(folder.filePath(QStringLiteral("cache.db")), Core::Database::OpenMode::ReadWrite)
        , package(DataPath(QStringLiteral("package")),
              DataPath(QStringLiteral("package/state.json")))
    {
        TarvoInstaller::Test::WriteCacheDatabase(database);
        fixture.Build();
        // extras fails a critical check after loading; member a critical installation condition.
        fixture.Node("extras")->data.preRequisiteChecks = {
            std::make_shared<FixedCheck>(QStringLiteral("extras-check"), Severity::Critical,
                QVector<Sequence>{ Sequence::AfterLoading }, false)
        };
        fixture.Node("member")->data.installationConditionChecks = {
            std::make_shared<FixedCheck>(QStringLiteral("member-condition"), Severity::Critical,
                QVector<Sequence>{ Sequence::InstallationCondition }, false)
        };
    }

    QTemporaryDir folder;
    PackageManagerCommon::DB::CacheDatabase database;
    Package package;
    PackageFixture fixture;
    // Actions receive a pointer to this and record the outcome of checks in it, so it must outlive
    // the run.
    PreRequisiteManager::ExecutedPrerequisites results;
};

// Returns the filter names in the order they were started. "Executing step 4: SizeFilter" yields
// "SizeFilter", because the cut is made two characters after the colon, past the space. Each step
// message must therefore contain ": ".
std::vector<std::string> StepNames(const TarvoInstaller::Test::LogCapture& capture)
{
    std::vector<std::string> names;
    const std::string prefix = "Executing step ";
    for (const std::string& text : capture.Texts())
        if (text.rfind(prefix, 0) == 0)
            names.push_back(text.substr(text.find(": ") + 2));
    return names;
}

// Wraps an action type in a function so that the table can hold different types in one column. It
// fits actions with this seven-argument constructor; the three folders are paths inside the
// temporary folder of the Machine, so runs don't share files.
template <class Action> std::function<void(Machine&)> RunAction()
{
    return [](Machine& m) {
        Action action(&m.fixture.graph, &m.package, &m.database,
            m.folder.filePath(QStringLiteral("installer")),
            m.folder.filePath(QStringLiteral("packages")),
            m.folder.filePath(QStringLiteral("downloads")), &m.results);
        action.Execute();
    };
}

// One row of the table: mode labels failures and also selects the reference file, so "install" is
// compared with states/install.txt.
struct PipelineCase
{
    const char* mode;
    std::function<void(Machine&)> run;
    std::vector<std::string> steps;
    const char* opening;
    const char* closing;
};

TEST(FilterActionsTest, EachModeRunsItsPipelineOnTheFixture)
{
    const std::vector<std::string> installSteps{ "SearcherFilter", "DefaultSelectionFilter",
        "InstallationDirectoryFilter", "InstalledFilter", "LockInstallationDirectoryFilter",
        "CoexistenceFilter", "PreRequisitesFilter", "IDEIntegrationDataFilter",
        "InstallConditionFilter", "SizeFilter" };
    // The same order as for install, but without DefaultSelectionFilter. Repair uses this list
    // too, while remove additionally drops CoexistenceFilter and InstallConditionFilter.
    const std::vector<std::string> modifySteps{ "SearcherFilter", "InstallationDirectoryFilter",
        "InstalledFilter", "LockInstallationDirectoryFilter", "CoexistenceFilter",
        "PreRequisitesFilter", "IDEIntegrationDataFilter", "InstallConditionFilter", "SizeFilter" };
    const PipelineCase cases[] = {
        { "install", RunAction<InstallFilterAction>(), installSteps, "Run install filters sequence",
            "Install filters sequence - done." },
        { "modify", RunAction<ModifyFilterAction>(), modifySteps, "Run modify filters sequence",
            "Modify filters sequence - done." },
        { "repair", RunAction<RepairFilterAction>(), modifySteps, "Run repair filters sequence",
            "Repair filters sequence - done." },
        { "remove", RunAction<RemoveFilterAction>(),
            { "SearcherFilter", "InstallationDirectoryFilter", "InstalledFilter",
                "LockInstallationDirectoryFilter", "PreRequisitesFilter",
                "IDEIntegrationDataFilter", "SizeFilter" },
            "Run remove filters sequence", "Remove filters sequence - done." },
        { "download",
            [](Machine& m) {
                // The download action takes only the graph and two folders, with no package,
                // database or results, so it can't go through RunAction.
                DownloadFilterAction(&m.fixture.graph,
                    m.folder.filePath(QStringLiteral("packages")),
                    m.folder.filePath(QStringLiteral("downloads")))
                    .Execute();
            },
            { "ResetFilter", "SearcherFilter", "DefaultSelectionFilter", "SizeFilter" },
            "Run download filters sequence", "Download filters sequence - done." },
    };
    for (const PipelineCase& row : cases)
    {
        // A new capture for each row keeps the step names of earlier modes out of StepNames.
        TarvoInstaller::Test::LogCapture capture(false);
        // A fresh Machine undoes whatever the previous pipeline did to selection, states and
        // sizes; reusing one would make the rows depend on their order.
        Machine machine;
        try
        {
            row.run(machine);
        }
        catch (const Core::CoreException& e)
        {
            // An exception is turned into a test failure together with the logged errors, since
            // the exception itself may carry only a general text. The loop then goes on to the
            // remaining modes.
            ADD_FAILURE() << row.mode << ": " << e.GetReason().toStdString();
            for (const std::string& line : capture.Entries())
                if (line.rfind("ERROR", 0) == 0)
                    ADD_FAILURE() << line;
        }
        EXPECT_EQ(StepNames(capture), row.steps) << row.mode;
        EXPECT_TRUE(capture.ContainsText(row.opening)) << row.mode;
        EXPECT_TRUE(capture.ContainsText(row.closing)) << row.mode;
        EXPECT_EQ(machine.fixture.StateTable(),
            TarvoInstaller::Test::ReadText(
                DataPath(QStringLiteral("states/%1.txt").arg(QLatin1String(row.mode)))))
            << row.mode;
        EXPECT_FALSE(machine.fixture.AnyExplored()) << row.mode;
    }
}

} // namespace

namespace {

TEST(FilterActionsTest, InstallPipelineRecordsUpgradesDirectoriesResultsAndSizes)
{
    TarvoInstaller::Test::LogCapture capture(false);
    Machine machine;
    // Without cache folders only the manifests' own sizes count.
    InstallFilterAction(&machine.fixture.graph, &machine.package, &machine.database, QString(),
        QString(), QString(), &machine.results)
        .Execute();
    const ComponentData& core = machine.fixture.Node("core")->data;
    // The cache database holds core 3.0 under oldsuite, while the fixture's core is 2.0. The newer
    // installed version disables the component, and oldsuite is listed as the product it belongs
    // to.
    EXPECT_EQ(core.disableState, DisabledByHigherVersionInstalled);
    ASSERT_EQ(core.higherInstalledVersions.size(), 1);
    EXPECT_EQ(core.higherInstalledVersions.first().ToString(), QStringLiteral("3.0"));
    ASSERT_EQ(core.upgradableComponents.size(), 1);
    EXPECT_EQ(core.upgradableComponents.first().productId, QStringLiteral("oldsuite"));
    EXPECT_FALSE(machine.fixture.Node("suite")->children.front().data->active);

    const ComponentData& root = machine.fixture.Node("suite")->data;
    // The suite is already installed in /opt/suite according to the cache database, so that
    // directory is taken over and locked.
    EXPECT_TRUE(root.installDirectoryLocked);
    EXPECT_EQ(root.metaVariables->GetValue(QStringLiteral("InstallDir")).toString(),
        QStringLiteral("/opt/suite"));
    EXPECT_EQ(machine.fixture.Node("tools")
                  ->data.metaVariables->GetValue(QStringLiteral("DisplayName"))
                  .toString(),
        QStringLiteral("tools"));

    ASSERT_TRUE(machine.results.contains(QStringLiteral("extras-check")));
    // The result is filed under the check's id and names the nodes it applies to, here only
    // extras.
    EXPECT_EQ(machine.results.value(QStringLiteral("extras-check")).componentNodes,
        (QVector<ComponentNode*>{ machine.fixture.Node("extras") }));
    // FixedCheck builds its title as "title " + id, so this text proves that the failed condition
    // reached the node.
    EXPECT_EQ(machine.fixture.Node("member")->data.disableTitle,
        QStringLiteral("title member-condition"));

    // Selected and not installed: tools 200 and helper 20; the installed root and docs add
    // nothing; shared lies only below disabled components, which the walk does not enter.
    EXPECT_EQ(machine.fixture.graph.installationSize, 200 + 20);
    // 200 of its own plus 20 from helper. The two nodes form a cycle, so the total also shows that
    // neither is counted twice.
    EXPECT_EQ(machine.fixture.Node("tools")->data.installationSizeOwnPlusChildren, 220);

    // The directory variable is stored as text and not yet replaced by /opt/suite.
    EXPECT_EQ(machine.package.GetIDEIntegrationData().GetEmbeddedEclipsePath(),
        QStringLiteral("[InstallDir]/eclipse"));
    EXPECT_EQ(machine.package.GetIDEIntegrationData().GetEmbeddedEclipseComponent(),
        machine.fixture.Node("tools"));
}

TEST(FilterActionsTest, ARootThatIsNoProductStopsTheInstallPipeline)
{
    TarvoInstaller::Test::LogCapture capture(false);
    // The first name becomes the root, so this graph starts at a component instead of a product.
    PackageFixture fixture({ "core", "shared" });
    fixture.Build();
    InstallFilterAction action(&fixture.graph, nullptr, nullptr, QString(), QString(), QString(),
        nullptr);
    // The caller gets only the general text; the failing step and its cause are found in the log.
    EXPECT_EQ(TarvoInstaller::Test::ReasonOf<Core::CoreException>([&] { action.Execute(); }),
        QStringLiteral("Sequence execution failed."));
    EXPECT_TRUE(capture.ContainsText(
        "Execution of step 3 failed with error: Graph's root node "
        "'core,v=2.0' type should be 'product', but real value is 'component'"));
    EXPECT_FALSE(capture.ContainsText("Executing step 4: LockInstallationDirectoryFilter"));
    EXPECT_FALSE(capture.ContainsText("Install filters sequence - done."));
    // Stopping doesn't undo the work of earlier steps: core is still selected.
    EXPECT_EQ(fixture.Node("core")->data.selected, 1);
}

} // namespace
