/*
 * Checks the actions that surround a component's operations. Pre actions turn a node's manifest
 * records and variables into the properties handed to the operation, while post actions write the
 * outcome back to the node's installation state. Removing a replaced product additionally deletes
 * its cache folder, subject to checks on place, links and content. The last test covers the
 * clean-up of folders set aside by earlier runs. Each test works in temporary folders, with nodes
 * whose manifests are written there.
 */
#include "EngineTestSupport.h"

#include "installclient/engine/CacheFolderRemoval.h"
#include "installclient/engine/operations/OperationActions.h"
#include "tests/support/LogCapture.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace TarvoInstaller;
namespace T = TarvoInstaller::Test;
using namespace TarvoInstaller::InstallClient;
using namespace TarvoInstaller::InstallClient::Operations;
using Properties = QHash<QString, QString>;

namespace {

// Members without enclosing braces, to be placed inside the node's manifest. It holds all three
// IDE records and the arp record, so that what is left out of a result depends on the variables
// alone.
const QByteArray allIdes = R"json("ideIntegration": {
    "eclipse": { "supportedVersion": ["[4.6,5.0)"],
                 "eclipsePackages": [{ "id": "f", "version": "1.0", "fileName": "e/f.zip" }] },
    "visualStudio": { "supportedVersion": ["15.0", "16.0"], "supportedBuildToolsVersion": ["16.0"] },
    "xcode": { "supportedVersion": ["[12.0,16.0)"] } },
    "arp": { "id": "sample.arp" })json";

// Has neither a build tools list nor an arp record, so those properties must stay out although
// their variables are set. NEED_VS2017_INTEGRATION is passed on even though only 16.0 is listed.
const QByteArray vsOnly =
    R"json("ideIntegration": { "visualStudio": { "supportedVersion": ["16.0"] } })json";

// One manifest with one set of node variables. The install set is expected from the install and
// the repair action alike, the remove set from the remove action.
struct Row
{
    const char* name;
    QByteArray manifest;
    Properties variables;
    Properties install;
    Properties remove;
};

} // namespace

TEST(OperationActionsTest, PreActionProperties)
{
    // Sets every variable the actions look at, so a row that uses it shows which ones the manifest
    // lets through.
    const Properties chosen{ { "NEED_VS2017_INTEGRATION", "1" }, { "NEED_VS2019_INTEGRATION", "1" },
        { "NEED_VS2019_BuildTools_INTEGRATION", "1" }, { "EclipseSource", "EMBEDDED" },
        { "EclipsePath", "/opt/eclipse" }, { "XcodeSource", "Custom" }, { "XcodeVersion", "13.1" },
        { "ArpSize", "4096" }, { "InstallerFilePath", "/tmp/setup" } };
    // An install takes EclipsePath and XcodeVersion only when the matching source selects them:
    // "None" and "embedded" in the third row do not. A removal takes both whatever the source
    // says, as an empty text if the variable is missing, and never takes the NEED_ values.
    const Row rows[] = {
        { "no records", "", chosen, {}, {} },
        { "all chosen", allIdes, chosen,
            { { "NEED_VS2017_INTEGRATION", "1" }, { "NEED_VS2019_INTEGRATION", "1" },
                { "NEED_VS2019_BuildTools_INTEGRATION", "1" }, { "EclipsePath", "/opt/eclipse" },
                { "XcodeVersion", "13.1" }, { "ArpSize", "4096" },
                { "InstallerFilePath", "/tmp/setup" } },
            { { "EclipsePath", "/opt/eclipse" }, { "XcodeVersion", "13.1" }, { "ArpSize", "4096" },
                { "InstallerFilePath", "/tmp/setup" } } },
        { "only the exact text 1 selects", allIdes,
            { { "NEED_VS2019_INTEGRATION", "true" }, { "NEED_VS2017_INTEGRATION", " 1" },
                { "EclipseSource", "None" }, { "XcodeSource", "embedded" } },
            { { "ArpSize", "" }, { "InstallerFilePath", "" } },
            { { "EclipsePath", "" }, { "XcodeVersion", "" }, { "ArpSize", "" },
                { "InstallerFilePath", "" } } },
        { "no build tools versions", vsOnly, chosen,
            { { "NEED_VS2017_INTEGRATION", "1" }, { "NEED_VS2019_INTEGRATION", "1" } }, {} },
    };
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    int index = 0;
    for (const Row& row : rows)
    {
        // Each row gets a node of its own, c0, c1 and so on, so variables from one row do not
        // reach the next.
        T::TestNode node(folder.path(), QStringLiteral("c%1").arg(index++), row.manifest);
        ASSERT_TRUE(node.written);
        for (auto it = row.variables.cbegin(); it != row.variables.cend(); ++it)
            node.Set(it.key(), it.value());
        // The stale entry must vanish: an action replaces the content of the hash and does not add
        // to it.
        Properties properties{ { "stale", "x" } };
        PreInstallAction(node.node.get()).RetreiveProperties(properties);
        EXPECT_EQ(properties, row.install) << row.name;
        PreRepairAction(node.node.get()).RetreiveProperties(properties);
        EXPECT_EQ(properties, row.install) << row.name;
        // The hash still holds the install set here, so a NEED_ value that was not cleared would
        // show up as a difference.
        PreRemoveAction(node.node.get()).RetreiveProperties(properties);
        EXPECT_EQ(properties, row.remove) << row.name;
    }
}

TEST(OperationActionsTest, UnavailableManifestGivesNoProperties)
{
    T::LogCapture log;
    QTemporaryDir folder;
    T::TestNode node(folder.path(), QStringLiteral("broken"), allIdes);
    // Overwrites the good manifest once the node exists. With allIdes intact this node would give
    // properties, so the empty result comes from the replaced file.
    ASSERT_TRUE(T::WriteBytes(node.node->data.GetManifestFilePath(), "{}"));
    Properties properties{ { "stale", "x" } };
    PreInstallAction(node.node.get()).RetreiveProperties(properties);
    EXPECT_TRUE(properties.isEmpty());
    // A node pointer of null is accepted and gives no properties.
    PreRemoveAction(nullptr).RetreiveProperties(properties);
    EXPECT_TRUE(properties.isEmpty());
}

TEST(OperationActionsTest, PostActionsRecordStates)
{
    using State = DataModel::InstallationState;
    using S = OperationCompletionStatus;
    // One call on one kind of post action, with the node's state before and after it.
    struct StateRow
    {
        const char* name;
        // Takes the base interface, so the same call can be made on all three kinds of action.
        std::function<void(IPostOperationAction&)> call;
        int kind; // 0 install, 1 repair, 2 remove
        State before;
        State after;
    };
    // Only Success changes the state. A rollback matters for an install alone, where it returns
    // the node to NotInstalled; after a repair or a removal it leaves the state as it was.
    const StateRow rows[] = {
        { "install done", [](auto& a) { a.PostComplete(S::Success); }, 0, State::NotInstalled,
            State::Installed },
        { "install failed", [](auto& a) { a.PostComplete(S::Fail); }, 0, State::NotInstalled,
            State::NotInstalled },
        { "install undone", [](auto& a) { a.PostRollback(S::Success); }, 0, State::Installed,
            State::NotInstalled },
        { "undo failed", [](auto& a) { a.PostRollback(S::Fail); }, 0, State::Installed,
            State::Installed },
        { "repair done", [](auto& a) { a.PostComplete(S::Success); }, 1, State::NotInstalled,
            State::Installed },
        { "repair rollback", [](auto& a) { a.PostRollback(S::Success); }, 1, State::Installed,
            State::Installed },
        { "remove done", [](auto& a) { a.PostComplete(S::Success); }, 2, State::Installed,
            State::NotInstalled },
        { "remove failed", [](auto& a) { a.PostComplete(S::Fail); }, 2, State::Installed,
            State::Installed },
        { "remove rollback", [](auto& a) { a.PostRollback(S::Success); }, 2, State::NotInstalled,
            State::NotInstalled },
    };
    T::LogCapture log;
    QTemporaryDir folder;
    T::TestNode node(folder.path(), QStringLiteral("core"), "");
    for (const StateRow& row : rows)
    {
        // All rows share one node, so the state has to be set afresh for each.
        node.node->data.installationState = row.before;
        std::unique_ptr<IPostOperationAction> action;
        if (row.kind == 0)
            action = std::make_unique<PostInstallAction>(node.node.get());
        else if (row.kind == 1)
            action = std::make_unique<PostRepairAction>(node.node.get());
        else
            action = std::make_unique<PostRemoveAction>(node.node.get());
        row.call(*action);
        EXPECT_EQ(node.node->data.installationState, row.after) << row.name;
    }
    EXPECT_TRUE(log.ContainsText("Status of node 'core' is changed to Installed"));
    EXPECT_TRUE(log.ContainsText("Status of node 'core' is changed to NotInstalled"));
}

TEST(OperationActionsTest, ReplacedProductCacheIsDeletedOnlyWhenSafe)
{
    // One folder offered for deletion. A null logLine means that no line about the folder itself
    // is checked, and %1 in a line stands for the full path.
    struct CacheRow
    {
        const char* name;
        const char* folder; // below the test folder
        bool product;
        bool deleted;
        const char* logLine;
    };
    // Only a real folder inside the cache root that holds a package manifest and belongs to a
    // product is deleted. Each refused product row breaks one of these conditions, and the cache
    // root itself does not count as inside.
    const CacheRow rows[] = {
        { "product cache", "cache/old,v=1.0", true, true, "Removing package installer cache dir." },
        { "component node", "cache/old,v=1.0", false, false, nullptr },
        { "outside the cache", "elsewhere/old", true, false,
            "Package installer cache dir '%1' is not removed: it is not inside the installer "
            "cache" },
        { "the cache root itself", "cache", true, false,
            "Package installer cache dir '%1' is not removed: it is not inside the installer "
            "cache" },
        { "link into the cache", "cache/link", true, false,
            "Package installer cache dir '%1' is not removed: it is a symbolic link" },
        { "no package manifest", "cache/bare", true, false,
            "Package installer cache dir '%1' is not removed: it holds no package manifest" },
        { "gone already", "cache/gone", true, false, nullptr },
    };
    for (const CacheRow& row : rows)
    {
        // Captured anew for each row, so that a line logged for an earlier folder cannot satisfy a
        // later check.
        T::LogCapture log;
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        const QString cacheRoot = root.filePath("cache");
        // The folder outside the cache and the link's target hold a manifest as well, so they are
        // kept for their place or for being a link, not for lacking the file.
        for (const char* dir : { "cache/old,v=1.0", "elsewhere/old", "cache/target" })
            ASSERT_TRUE(T::WriteBytes(root.filePath(dir) + "/packagemanifest.json", "{}"));
        ASSERT_TRUE(QDir().mkpath(root.filePath("cache/bare")));
        ASSERT_TRUE(QFile::link(root.filePath("cache/target"), root.filePath("cache/link")));
        T::TestNode node(root.path(), QStringLiteral("prod"), "",
            row.product ? "product" : "component");
        node.node->data.installationState = DataModel::InstallationState::Installed;
        const QString target = root.filePath(row.folder);
        PostProductRemoveAction action(node.node.get(), target, cacheRoot,
            QStringLiteral("packagemanifest.json"));
        action.PostComplete(OperationCompletionStatus::Success);
        // The node becomes NotInstalled in every row: keeping the cache folder does not undo the
        // removal.
        EXPECT_EQ(node.node->data.installationState, DataModel::InstallationState::NotInstalled);
        // cache/gone is never created, so it is neither deleted nor kept. For cache/link, deleted
        // is false and the path must still exist, which for a link also means that its target
        // does.
        const bool kept = !row.deleted && QString(row.folder) != "cache/gone";
        EXPECT_EQ(QFileInfo::exists(target), kept) << row.name;
        // These two must survive every row, including the one whose path is a link to the first.
        EXPECT_TRUE(QFileInfo::exists(root.filePath("cache/target/packagemanifest.json")));
        EXPECT_TRUE(QFileInfo::exists(root.filePath("elsewhere/old/packagemanifest.json")));
        const QString cleanUp =
            QStringLiteral("The product is removed, package installer cache ('%1') clean up.")
                .arg(target);
        // Logged for every product, before it is settled whether the folder may go; a component
        // node does not reach this step.
        EXPECT_EQ(log.ContainsText(cleanUp.toStdString()), row.product) << row.name;
        if (row.logLine != nullptr)
        {
            EXPECT_TRUE(log.ContainsText(QString::fromUtf8(row.logLine).arg(target).toStdString()))
                << row.name;
        }
    }
}

// A set-aside folder left by a run that died goes at the next run; one of a live process,
// a link to it and a look-alike name stay.
TEST(OperationActionsTest, AbandonedSetAsideFoldersGo)
{
    T::LogCapture log;
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // The set-aside folders lie beside the cache root, not in it. The root itself is not created
    // here.
    const QString cacheRoot = root.filePath("cache");
    // Above the kernel's largest process id: no such process.
    const QString deadPid = QStringLiteral("999999999");
    // The test's own process is certain to be alive while the clean-up runs.
    const QString livePid = QString::number(QCoreApplication::applicationPid());
    const QString dead = root.filePath(".removed-" + deadPid + "-abcdef");
    const QString live = root.filePath(".removed-" + livePid + "-abcdef");
    // Shares the prefix but has no process id in its name, so it must not be taken for a set-aside
    // folder.
    const QString lookAlike = root.filePath(".removed-xyz");
    for (const QString& folder : { dead, live, lookAlike, root.filePath("outside") })
        ASSERT_TRUE(T::WriteBytes(folder + "/old,v=1.0/packagemanifest.json", "{}"));
    // The name carries the dead process id, so being a link is the only thing that keeps it.
    const QString link = root.filePath(".removed-" + deadPid + "-linked");
    ASSERT_TRUE(QFile::link(root.filePath("outside"), link));

    // Cutting the last six characters, "abcdef", leaves the part up to the process id and its
    // dash; for process 1234 that is ".removed-1234-". This ties the names given to new folders to
    // the pattern the clean-up looks for.
    EXPECT_TRUE(SetAsideFolderTemplate(cacheRoot).startsWith(live.chopped(6)));
    RemoveAbandonedSetAsideFolders(cacheRoot);
    EXPECT_FALSE(QFileInfo::exists(dead));
    EXPECT_TRUE(QFileInfo::exists(live + "/old,v=1.0/packagemanifest.json"));
    EXPECT_TRUE(QFileInfo::exists(lookAlike + "/old,v=1.0/packagemanifest.json"));
    // Asks about the link itself, as a plain exists check would follow it to its target; the next
    // line checks the target's content.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(root.filePath("outside/old,v=1.0/packagemanifest.json")));
    EXPECT_TRUE(log.ContainsText(
        ("Removing '" + dead + "', left aside by an installer run that did not end.")
            .toStdString()));
}
