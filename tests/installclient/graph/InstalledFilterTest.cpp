/*
 * Runs InstalledFilter over a small component graph and checks which nodes it marks as installed,
 * selects and locks to a folder. Each table row feeds the filter from two sources: a cache
 * database holding one row for member, and a state manifest holding one entry for tools. The graph
 * is built first, InstallationDirectoryFilter runs next, and InstalledFilter runs last on the
 * prepared nodes. The expectations then read the node data directly from the graph.
 */
#include "installclient/graph/InstalledFilter.h"

#include "datamodel/StateManifest.h"
#include "installclient/graph/BaseFilter.h"
#include "metavariables/MetaVariablesManager.h"
#include "tests/installclient/graph/GraphTestSupport.h"
#include "tests/support/LogCapture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace TarvoInstaller;
using namespace TarvoInstaller::InstallClient;
using TarvoInstaller::Test::PackageFixture;

namespace {

struct InstalledCase
{
    const char* name;
    Core::InstallMode mode;
    // Who owns the installed row of member: the suite itself, or another product.
    const char* owner;
    // The state manifest's entry for tools.
    const char* toolsState;
    const char* toolsDirectory;
    bool memberInstalled;
    bool toolsInstalled;
    bool toolsLocked;
};

TEST(InstalledFilterTest, DatabaseRowsAndStateManifestEntries)
{
    // The first two rows differ in the mode alone: the same row of product "other" makes member
    // installed under Install and leaves it untouched under Modify. The third row turns the owner
    // into "suite", and Modify then accepts it.
    const InstalledCase cases[] = {
        { "install counts a row of any product", Core::InstallMode::Install, "other", "Installed",
            "/opt/t", true, true, true },
        { "modify counts only rows of this product", Core::InstallMode::Modify, "other",
            "Installed", "/opt/t", false, true, true },
        { "modify with a row of this product", Core::InstallMode::Modify, "suite", "notinstalled",
            "/opt/t", true, false, false },
        { "state entry without folder installs but does not lock", Core::InstallMode::Install,
            "suite", "Installed", "", true, true, false },
    };
    for (const InstalledCase& row : cases)
    {
        TarvoInstaller::Test::LogCapture capture(false);
        // Declared before the database, so it is destroyed after it: the database object is gone
        // before its folder is removed. A new folder for each row also means that no rows carry
        // over from the case before.
        QTemporaryDir folder;
        PackageManagerCommon::DB::CacheDatabase database(folder.filePath(
                                                             QStringLiteral("cache.db")),
            Core::Database::OpenMode::ReadWrite);
        using namespace PackageManagerCommon::DB;
        // Set before the first write so that it governs both Put calls below, which are handed the
        // same owner, directory and package.
        database.SetOnConflictAction(Core::Database::ConflictAction::Ignore);
        const InstallDir directory("suite.dir", "/opt/suite", 0);
        const PackageRecord package("p", "1.0", "inst", "/c", "/d", 0);
        const Product owner(QLatin1String(row.owner), "1.0", "", 0);
        database.PutProduct(owner, directory, package);
        database.PutComponent(Component("member", "1.0", "", "component", 0), owner, directory,
            package);

        DataModel::StateManifest state;
        DataModel::PackageState tools;
        tools.SetId(QStringLiteral("tools"));
        tools.SetVersion(QStringLiteral("1.0"));
        // Just the exact text "Installed" maps to Installed. Any other spelling, such as
        // "notinstalled" in the third row, becomes NotInstalled.
        tools.SetInstallationState(QLatin1String(row.toolsState) == QLatin1String("Installed")
                ? DataModel::InstallationState::Installed
                : DataModel::InstallationState::NotInstalled);
        tools.SetInstallationDirectory(QLatin1String(row.toolsDirectory));
        state.PushBackPackage(tools);

        // Built anew for each row, because the filters write state, selection and locks into the
        // nodes.
        PackageFixture fixture;
        fixture.Build();
        InstallationDirectoryFilter(&fixture.graph).Execute();
        InstalledFilter(&fixture.graph, row.mode, &database, &state).Execute();
        const ComponentData& member = fixture.Node("member")->data;
        const ComponentData& toolsData = fixture.Node("tools")->data;
        // Both sides are booleans, so a row expecting false also fails when the filter marks the
        // node by mistake.
        EXPECT_EQ(member.installationState == DataModel::InstallationState::Installed,
            row.memberInstalled)
            << row.name;
        // Selection has to follow the installed state: a member found in the database ends up
        // selected, one that does not count stays unselected.
        EXPECT_EQ(member.selected == 1, row.memberInstalled) << row.name;
        EXPECT_EQ(toolsData.installationState == DataModel::InstallationState::Installed,
            row.toolsInstalled)
            << row.name;
        EXPECT_EQ(toolsData.installDirectoryLocked, row.toolsLocked) << row.name;
        // The folder is compared just for locked rows. In the last row the entry has an empty
        // folder, so tools is installed but unlocked, and its InstallDir is not looked at.
        if (row.toolsLocked)
        {
            EXPECT_EQ(toolsData.metaVariables->GetValue(QStringLiteral("InstallDir"), true)
                          .toString(),
                QLatin1String(row.toolsDirectory))
                << row.name;
        }
        EXPECT_FALSE(fixture.AnyExplored()) << row.name;
    }
}

} // namespace
