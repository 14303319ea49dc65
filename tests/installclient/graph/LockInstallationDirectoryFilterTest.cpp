/*
 * Checks how LockInstallationDirectoryFilter settles the InstallDir variable of the nodes. With a
 * cache database, the recorded folder is written to the nodes and locked; with a null database,
 * the default folder is used and stays open to change. Bad defaults have to end in a CoreException
 * with an exact reason. On built graphs InstallationDirectoryFilter runs first, while the error
 * cases write a directory record straight into the root's manifest.
 */
#include "installclient/graph/LockInstallationDirectoryFilter.h"

#include "core/CoreException.h"
#include "installclient/graph/BaseFilter.h"
#include "metavariables/MetaVariablesManager.h"
#include "tests/installclient/graph/GraphTestSupport.h"
#include "tests/support/ExceptionReason.h"
#include "tests/support/LogCapture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace TarvoInstaller;
using namespace TarvoInstaller::InstallClient;
using TarvoInstaller::Test::PackageFixture;

namespace {

// Reads the folder through the node's own variables manager, which must already be set because it
// is dereferenced without a check.
QString InstallDir(ComponentNode* node)
{
    return node->data.metaVariables->GetValue(QStringLiteral("InstallDir"), true).toString();
}

TEST(LockInstallationDirectoryFilterTest, DatabasePathLocksAndPassesDown)
{
    TarvoInstaller::Test::LogCapture capture(false);
    QTemporaryDir folder;
    PackageManagerCommon::DB::CacheDatabase database(folder.filePath(QStringLiteral("cache.db")),
        Core::Database::OpenMode::ReadWrite);
    // The database has to be filled before the filter runs, since the folder and the lock expected
    // below come from its rows.
    TarvoInstaller::Test::WriteCacheDatabase(database);
    PackageFixture fixture;
    fixture.Build();
    InstallationDirectoryFilter(&fixture.graph).Execute();
    LockInstallationDirectoryFilter(&fixture.graph, &database).Execute();
    for (const char* name : { "suite", "core", "shared", "member" })
    {
        EXPECT_EQ(InstallDir(fixture.Node(name)), QStringLiteral("/opt/suite")) << name;
        EXPECT_TRUE(fixture.Node(name)->data.installDirectoryLocked) << name;
    }
    // Children with the same id take the parent's folder without a query of their own.
    int queries = 0;
    // The search is limited to position 0, so a text counts when it starts with the phrase. Each
    // match adds 1 to the sum.
    for (const std::string& text : capture.Texts())
        queries += text.rfind("Get install dir data from DB by ID", 0) == 0;
    // Four nodes carry the folder, yet one lookup is logged.
    EXPECT_EQ(queries, 1);
    EXPECT_FALSE(fixture.AnyExplored());
}

TEST(LockInstallationDirectoryFilterTest, DefaultsWithoutDatabaseAndTheirErrors)
{
    TarvoInstaller::Test::LogCapture capture(false);
    PackageFixture fixture;
    fixture.Build();
    InstallationDirectoryFilter(&fixture.graph).Execute();
    // A null database is valid input. The folder then comes from the defaults, and tools must
    // receive it without a lock.
    LockInstallationDirectoryFilter(&fixture.graph, nullptr).Execute();
    EXPECT_EQ(InstallDir(fixture.Node("tools")), QStringLiteral("/opt/suite"));
    EXPECT_FALSE(fixture.Node("tools")->data.installDirectoryLocked);

    struct Row
    {
        const char* path;
        const char* reason;
    };
    // The two rows fail with different messages. The relative path is quoted back in the reason;
    // the path with an unknown name in brackets is reported by node alone.
    const Row rows[] = {
        { "relative/dir",
            "Incorrect value of default installation directory for node 'suite,v=1.0': "
            "'relative/dir'" },
        { "[NoSuchName]/dir",
            "Failed to set default installation directory for node 'suite,v=1.0'." },
    };
    for (const Row& row : rows)
    {
        // Build is not called here: the root node alone is enough to make the filter fail, and the
        // messages name the suite.
        PackageFixture other;
        DataModel::InstallationDirectory directory;
        directory.SetId(QStringLiteral("x"));
        // The same path goes into both roles, so the outcome does not depend on whether the run
        // counts as per machine or per user.
        DataModel::RoleDependentData<QString> path;
        path.SetPerMachine(QLatin1String(row.path));
        path.SetPerUser(QLatin1String(row.path));
        directory.SetLinuxPath(path);
        other.graph.root->data.GetManifest()->SetInstallationDirectory(directory);
        // The filter is built and executed inside the lambda, so a CoreException from either step
        // reaches ReasonOf.
        EXPECT_EQ(TarvoInstaller::Test::ReasonOf<Core::CoreException>(
                      [&] { LockInstallationDirectoryFilter(&other.graph, nullptr).Execute(); }),
            QLatin1String(row.reason))
            << row.path;
    }
}

} // namespace
