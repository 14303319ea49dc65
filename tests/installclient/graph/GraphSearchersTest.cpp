/*
 * Checks how installer variables get their values from the component graph and from the cache
 * database. Searcher records are handed to a MetaVariablesManager through SearchersInitializer,
 * and reading a variable then gives the searcher's answer. Answers are kept by the manager, so a
 * change in the graph becomes visible only after ClearUpdatableValues. Searchers without a graph
 * or database are called directly, and the last test runs SearcherFilter over a whole graph.
 */
#include "installclient/graph/GraphSearchers.h"

#include "installclient/graph/SearcherFilter.h"
#include "installclient/graph/Selection.h"
#include "metavariables/MetaVariablesManager.h"
#include "metavariables/SearchersCreator.h"
#include "tests/installclient/graph/GraphTestSupport.h"
#include "tests/support/LogCapture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace TarvoInstaller;
using namespace TarvoInstaller::InstallClient;
using TarvoInstaller::Test::PackageFixture;

namespace {

// Builds a record that asks the graph for a component by name and version range; id is the
// variable that will hold the answer.
DataModel::Searcher GraphRecord(const char* id, const char* name, const char* range)
{
    DataModel::Searcher record;
    record.PushBackId(QLatin1String(id));
    record.SetGraphUpName(QLatin1String(name));
    record.SetGraphUpVersion(QLatin1String(range));
    return record;
}

TEST(GraphSearchersTest, GraphSearcherAnswersFromTheGraphAndFollowsChanges)
{
    TarvoInstaller::Test::LogCapture capture(false);
    PackageFixture fixture;
    fixture.Build();
    // Registration comes before Initialize, which has to turn the records below into searchers of
    // these kinds.
    RegisterGraphSearchers();
    MetaVariables::MetaVariablesManager manager;
    // Reached only through the cycle of tools and helper.
    MetaVariables::SearchersInitializer::Initialize(&manager,
        { GraphRecord("Helper", "helper", "[1.0,2.0)"),
            GraphRecord("Gone", "helper", "[5.0,6.0)") },
        nullptr, &fixture.graph);
    struct Row
    {
        const char* variable;
        QVariant value;
    };
    // One id also gives variables with the suffixes _IsEnabled, _IsInstalled and _IsSelected.
    // "Gone" names an existing component, but its range [5.0,6.0) excludes the version in the
    // graph, so its value stays invalid instead of false.
    const Row before[] = { { "Helper", true }, { "Helper_IsEnabled", true },
        { "Helper_IsInstalled", false }, { "Helper_IsSelected", false }, { "Gone", QVariant() } };
    for (const Row& row : before)
        EXPECT_EQ(manager.GetValue(QLatin1String(row.variable)), row.value) << row.variable;
    EXPECT_TRUE(
        capture.ContainsText("<MetaVariablesManager> Component named 'helper' is not found!"));

    // Selecting from the root also selects helper, yet the manager still answers with the false it
    // read earlier. Without the clearing call below, conditions would go on using the old state.
    Select(&fixture.graph, fixture.graph.root, false);
    EXPECT_EQ(manager.GetValue(QStringLiteral("Helper_IsSelected")), QVariant(false));
    manager.ClearUpdatableValues();
    EXPECT_EQ(manager.GetValue(QStringLiteral("Helper_IsSelected")), QVariant(true));

    // With no graph the searcher returns an invalid value for its id and doesn't throw.
    MetaVariables::UnifiedPackageGraphSearcher orphan(&manager, { "X" }, "helper",
        Core::VersionRange(QStringLiteral("[1.0,2.0)")), QString(), nullptr);
    EXPECT_FALSE(orphan.Execute(QStringLiteral("X")).value(QStringLiteral("X")).isValid());
}

TEST(GraphSearchersTest, DatabaseSearcherAnswersTheInstallationFolder)
{
    TarvoInstaller::Test::LogCapture capture(false);
    QTemporaryDir folder;
    PackageManagerCommon::DB::CacheDatabase database(folder.filePath(QStringLiteral("cache.db")),
        Core::Database::OpenMode::ReadWrite);
    TarvoInstaller::Test::WriteCacheDatabase(database);
    RegisterGraphSearchers();
    MetaVariables::MetaVariablesManager manager;
    DataModel::Searcher record;
    // Two ids in one record share a single search, and both must receive the folder.
    record.PushBackId(QStringLiteral("CoreDir"));
    record.PushBackId(QStringLiteral("CoreDirAgain"));
    record.SetUpName(QStringLiteral("core"));
    MetaVariables::SearchersInitializer::Initialize(&manager, { record }, &database, nullptr);
    // The only core in the cache database is version 3.0 of oldsuite, which was installed in
    // /opt/old.
    EXPECT_EQ(manager.GetValue(QStringLiteral("CoreDir")).toString(), QStringLiteral("/opt/old"));
    EXPECT_EQ(manager.GetValue(QStringLiteral("CoreDirAgain")).toString(),
        QStringLiteral("/opt/old"));

    // Built by hand because the null database has to reach the searcher itself; the outcome is an
    // invalid value and a log entry.
    MetaVariables::UnifiedPackageDatabaseSearcher missing(&manager, { "M" }, "core",
        Core::VersionRange(QStringLiteral("[1.0,2.0)")), QString(), QString(),
        Core::VersionRange(QStringLiteral("[0.0,)")), QString(), nullptr);
    EXPECT_FALSE(missing.Execute(QStringLiteral("M")).value(QStringLiteral("M")).isValid());
    EXPECT_TRUE(capture.ContainsText(
        "<MetaVariablesManager> Can't execute UnifiedPackageDatabaseSearcher, because "
        "pointer to dataBase is nullptr."));
}

TEST(GraphSearchersTest, SearcherFilterSetsDisplayVariablesChildrenFirst)
{
    TarvoInstaller::Test::LogCapture capture(false);
    PackageFixture fixture;
    fixture.Build();
    SearcherFilter(&fixture.graph, nullptr).Execute();
    for (const char* name : { "suite", "core", "member" })
    {
        // The fixture creates its nodes with one common variables manager, yet each node must
        // answer with its own name and version. A filter that wrote into the common one would
        // leave the same name everywhere.
        auto& variables = *fixture.Node(name)->data.metaVariables;
        EXPECT_EQ(variables.GetValue(QStringLiteral("DisplayName"), true).toString(),
            QLatin1String(name));
        EXPECT_EQ(variables.GetValue(QStringLiteral("DisplayVersion"), true).toString(),
            fixture.Node(name)->data.GetManifest()->GetVersion().ToString());
    }
    EXPECT_FALSE(fixture.AnyExplored());
}

} // namespace
