/*
 * Checks the component graph before any filter runs: linking nodes into a graph, reading
 * visibility, dumping it, failing to build, and resetting node state. PackageFixture loads the
 * manifests into its own node pool, Build links them from the root, and the assertions read nodes,
 * log texts and reference files in the data folder. StateTable is the shared yardstick: the same
 * states/built.txt must match after a plain build and after a reset. Tests that compare log texts
 * create their LogCapture before calling Build, because those messages are written while it runs.
 */
#include "installclient/graph/ComponentGraphAlgorithms.h"

#include "core/CoreException.h"
#include "installclient/graph/GraphDump.h"
#include "tests/installclient/graph/GraphTestSupport.h"
#include "tests/support/ExceptionReason.h"
#include "tests/support/LogCapture.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace TarvoInstaller;
using namespace TarvoInstaller::InstallClient;
using Test::DataPath;
using Test::PackageFixture;

namespace {

TEST(ComponentGraphTest, BuildsTheFixtureWithSharedChildAndCycle)
{
    TarvoInstaller::Test::LogCapture capture;
    PackageFixture fixture;
    fixture.Build();
    EXPECT_FALSE(fixture.AnyExplored());
    // Both nodes are reached along two edges but exist once in the pool, so each gets a second
    // parent instead of a copy. The two log lines below show that the second visit stopped early,
    // which also ends the cycle.
    EXPECT_EQ(fixture.Node("shared")->parents.size(), 2u);
    EXPECT_EQ(fixture.Node("tools")->parents.size(), 2u);
    EXPECT_TRUE(capture.ContainsText("'shared,v=1.0' already processed."));
    EXPECT_TRUE(capture.ContainsText("'tools,v=1.0' already processed."));
    for (const char* name : { "suite", "core", "member" })
        EXPECT_FALSE(fixture.Node(name)->data.unlinked) << name;

    // Visibility: root none, visible optional edge, stated hidden edge, manifest decides.
    EXPECT_FALSE(IsNodeVisible(fixture.Node("suite")));
    EXPECT_TRUE(IsNodeVisible(fixture.Node("docs")));
    EXPECT_FALSE(IsNodeVisible(fixture.Node("extras")));
    EXPECT_FALSE(IsNodeVisible(fixture.Node("grp")));
    EXPECT_TRUE(IsNodeVisible(fixture.Node("member")));

    DumpGraphAsDot(&fixture.graph, QStringLiteral(".before_install"));
    const QString dot =
        DotFilePath(QStringLiteral("suite,v=1.0"), QStringLiteral(".before_install"));
    // The name is the node's index text, then the caller's suffix, then the extension:
    // "suite,v=1.0" + ".before_install" + ".dot".
    EXPECT_EQ(QFileInfo(dot).fileName(), QStringLiteral("suite,v=1.0.before_install.dot"));
    EXPECT_EQ(TarvoInstaller::Test::ReadText(dot),
        TarvoInstaller::Test::ReadText(DataPath(QStringLiteral("suite.dot"))));
    EXPECT_EQ(fixture.StateTable(),
        TarvoInstaller::Test::ReadText(DataPath(QStringLiteral("states/built.txt"))));
    EXPECT_FALSE(fixture.AnyExplored());
}

TEST(ComponentGraphTest, NoDumpWithoutAMainLog)
{
    // No LogCapture is created here, unlike in the test above, so the dump has no main log to go
    // with.
    PackageFixture fixture;
    fixture.Build();
    QTemporaryDir working;
    const QString previous = QDir::currentPath();
    // An empty temporary folder becomes the working directory, so a dump written to a relative
    // path would show up in the listing.
    ASSERT_TRUE(QDir::setCurrent(working.path()));
    DumpGraphAsDot(&fixture.graph, QString());
    const QStringList left =
        QDir(working.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
    // The old directory is restored before the expectation, so a failing check can't leave later
    // tests running in a folder that is about to be deleted.
    QDir::setCurrent(previous);
    EXPECT_TRUE(left.isEmpty()) << left.join(' ').toStdString();
}

TEST(ComponentGraphTest, BuildFailuresCarryTheirTexts)
{
    TarvoInstaller::Test::LogCapture capture;
    // The pool holds only these two manifests, so the dependency of broken on 'absent' finds no
    // node in the required range.
    PackageFixture missing({ "broken", "docs" });
    EXPECT_EQ(TarvoInstaller::Test::ReasonOf<Core::UnsatisfiedDependencyException>(
                  [&] { missing.Build(); }),
        QStringLiteral("Unsatisfied dependency: 'absent' version '[2.0,3.0)' is required for "
                       "'broken,v=1.0', but is not found!"));
    // The failed build is not rolled back: the child already linked to broken stays.
    EXPECT_EQ(missing.Node("broken")->children.size(), 1u);

    // shared.json is given the checksum listed for docs.json. The fixture constructor still
    // succeeds, since the mismatch is reported only when Build loads the manifest through the
    // node.
    PackageFixture badChecksum(PackageFixture::SuiteFiles(), { { "shared", "docs" } });
    EXPECT_EQ(TarvoInstaller::Test::ReasonOf<Core::ChecksumException>([&] { badChecksum.Build(); }),
        QStringLiteral("Failed to load manifest file.\nCannot validate integrity of JSON document "
                       "%1, checksum is "
                       "incorrect of file is missing.")
            .arg(DataPath(QStringLiteral("package/shared.json"))));
    // Nothing was kept: the next load checks again.
    EXPECT_EQ(badChecksum.Node("shared")->data.manifest->GetLoadedManifest(), nullptr);
    // The cast gives the null a type, so the overload that takes a node and a pool is chosen.
    EXPECT_THROW(BuildDependenciesFrom(static_cast<ComponentNode*>(nullptr), &badChecksum.pool),
        Core::ArgumentException);
}

TEST(ComponentGraphTest, ResetClearsWhatFiltersSet)
{
    PackageFixture fixture;
    fixture.Build();
    ComponentNode* core = fixture.Node("core");
    // These fields are dirtied by hand rather than by a pipeline, so the test depends on
    // ResetGraphState alone.
    core->data.selected = 1;
    core->data.installDirectoryLocked = true;
    core->data.SetDisableState(DisabledByPreRequisite, QStringLiteral("t"), QStringLiteral("d"));
    core->children.front().data->active = false;
    core->children.front().data->skipped = true;
    fixture.Node("docs")->data.installationState = DataModel::InstallationState::Installed;
    fixture.graph.installationSize = 5;
    ResetGraphState(&fixture.graph);
    EXPECT_EQ(fixture.StateTable(),
        TarvoInstaller::Test::ReadText(DataPath(QStringLiteral("states/built.txt"))));
    EXPECT_FALSE(core->data.installDirectoryLocked);
    EXPECT_TRUE(core->data.disableTitle.isEmpty());
    EXPECT_TRUE(core->children.front().data->active);
    EXPECT_FALSE(core->children.front().data->skipped);
    EXPECT_EQ(fixture.graph.installationSize, 0);
}

TEST(ComponentGraphTest, DisableStateKeepsInstalledComponentsEnabled)
{
    PackageFixture fixture({ "docs" });
    ComponentData& data = fixture.Node("docs")->data;
    data.SetDisableState(DisabledByPreRequisite, QStringLiteral("t"), QStringLiteral("d"));
    EXPECT_EQ(data.disableState, DisabledByPreRequisite);
    EXPECT_EQ(data.disableTitle, QStringLiteral("t"));
    // The same call now has the opposite outcome: on an installed component the state ends as
    // Enabled and the texts are empty, even though an earlier call had disabled it.
    data.installationState = DataModel::InstallationState::Installed;
    data.SetDisableState(DisabledByInstallCondition, QStringLiteral("t"), QStringLiteral("d"));
    EXPECT_EQ(data.disableState, Enabled);
    EXPECT_TRUE(data.disableDescription.isEmpty());
    data.PushBackHigherInstalledVersion(Core::Version(QStringLiteral("3.0")));
    // Pushing an equal version again adds nothing, so the list stays at one entry.
    data.PushBackHigherInstalledVersion(Core::Version(QStringLiteral("3.0")));
    EXPECT_EQ(data.higherInstalledVersions.size(), 1);
}

} // namespace
