/*
 * Checks the IDE settings of a package: validating Eclipse and Xcode paths, tracking Visual Studio
 * versions and collecting what the selected components contribute. The validators return a verdict
 * and write a bracketed message with the path into the reason argument. For the filter test,
 * components must be selected first, because unselected ones contribute nothing; the filter then
 * fills the package's integration data and checks the remembered settings again.
 */
#include "installclient/package/IDEIntegrationData.h"

#include "installclient/graph/IDEIntegrationDataFilter.h"
#include "installclient/graph/Selection.h"
#include "installclient/package/Package.h"
#include "metavariables/MetaVariablesManager.h"
#include "tests/installclient/graph/GraphTestSupport.h"
#include "tests/support/LogCapture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace TarvoInstaller;
using namespace TarvoInstaller::InstallClient;
using TarvoInstaller::Test::DataPath;
using TarvoInstaller::Test::PackageFixture;

namespace {

// Creates a small script file with exactly these permissions. They are set after writing, since
// the callers leave out write access; the file is closed when the function returns.
void WriteFile(const QString& path, QFileDevice::Permissions permissions)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("#!/bin/sh\n");
    file.setPermissions(permissions);
}

TEST(IDEIntegrationDataTest, EclipseAndXcodeValidators)
{
    TarvoInstaller::Test::LogCapture capture(false);
    QTemporaryDir folder;
    // The upper-case name is deliberate: the last Eclipse row expects it to be accepted, so the
    // name check must ignore case.
    const QString executable = folder.filePath(QStringLiteral("ECLIPSE"));
    WriteFile(executable, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const QString plain = folder.filePath(QStringLiteral("eclipse.ini"));
    WriteFile(plain, QFileDevice::ReadOwner);
    QDir(folder.path()).mkpath(QStringLiteral("eclipse"));
    QDir(folder.path()).mkpath(QStringLiteral("Xcode.app/Contents"));
    WriteFile(folder.filePath(QStringLiteral("Xcode.app/Contents/version.plist")),
        QFileDevice::ReadOwner);
    struct Row
    {
        QString path;
        bool valid;
        QString reason;
    };
    // Each row gets one step further: nothing at the path, a folder with the right name, a file
    // that can't be executed, and finally an acceptable file.
    const Row eclipseRows[] = {
        { folder.filePath("missing"), false, "[EclipseErrorPathNotFound|Path[%1]]" },
        { folder.filePath("eclipse"), false, "[EclipseErrorPathNotEclipseFile|Path[%1]]" },
        { plain, false, "[EclipseErrorPathNotExecutable|Path[%1]]" },
        { executable, true, "" },
    };
    for (const Row& row : eclipseRows)
    {
        // Starting with a leftover text shows that success clears the reason instead of leaving it
        // untouched.
        QString reason = QStringLiteral("old");
        EXPECT_EQ(ValidateEclipsePath(row.path, reason), row.valid) << row.path.toStdString();
        EXPECT_EQ(reason, row.reason.isEmpty() ? QString() : row.reason.arg(row.path))
            << row.path.toStdString();
    }
    QString reason;
    // The folder itself has no Contents directory, only the bundle inside it does, so the path is
    // refused.
    EXPECT_FALSE(ValidateXcodePath(folder.path(), reason));
    EXPECT_EQ(reason,
        QStringLiteral("[XcodeErrorNoApplicationContents|Path[%1]]").arg(folder.path()));
    // A complete bundle, but no tool on this system reads its version.
    const QString bundle = folder.filePath(QStringLiteral("Xcode.app"));
    EXPECT_TRUE(ValidateXcode(bundle, {}, reason).isEmpty());
    EXPECT_EQ(reason,
        QStringLiteral("[XcodeErrorNotReadVersion|Path[%1/Contents/version.plist]]").arg(bundle));
}

TEST(IDEIntegrationDataTest, VisualStudioStatesAndRanges)
{
    IDEIntegrationData data;
    const Core::Version v2017(QStringLiteral("2017"));
    const Core::Version v2019(QStringLiteral("2019"));
    data.PushBackVisualStudioVersionDisabled(v2017);
    // Selecting a disabled version has no effect: 2017 stays unselected and is missing from the
    // available versions. The incomplete 2019 remains available.
    data.SetVisualStudioVersionSelectedState(v2017, true);
    data.PushBackVisualStudioVersionIncomplete(v2019);
    data.SetVisualStudioVersionSelectedState(v2019, true);
    EXPECT_EQ(data.GetAvailableVisualStudioVersions(), QList<Core::Version>{ v2019 });
    EXPECT_FALSE(data.IsVisualStudioVersionSelected(v2017));
    data.PushBackEclipseVersionRange(Core::VersionRange(QStringLiteral("[4.6,5.0)")));
    // An equal range is stored only once.
    data.PushBackEclipseVersionRange(Core::VersionRange(QStringLiteral("[4.6,5.0)")));
    EXPECT_EQ(data.GetSupportedEclipseVersions().size(), 1);
}

TEST(IDEIntegrationDataTest, FilterContributionsAndRestoredSettings)
{
    TarvoInstaller::Test::LogCapture capture(false);
    PackageFixture fixture;
    fixture.Build();
    // tools is visible and not selected: it contributes nothing.
    QList<IDEType> found;
    GetIDEIntegrationData(&fixture.graph, { IDEType::Eclipse }, found);
    EXPECT_TRUE(found.isEmpty());
    // This search doesn't depend on selection, so it finds Eclipse where the call above found
    // nothing. Xcode is asked for but not returned, which shows that the result is limited to what
    // the graph offers.
    EXPECT_EQ(SearchIDEsToIntegrate(&fixture.graph, { IDEType::Eclipse, IDEType::Xcode }),
        QList<IDEType>{ IDEType::Eclipse });
    EXPECT_FALSE(fixture.AnyExplored());

    // Selecting from the root brings in tools, whose Eclipse contribution the filter is expected
    // to pick up.
    Select(&fixture.graph, fixture.graph.root, false);
    // The package reads its remembered settings from state.json, including the custom Eclipse path
    // that is checked below.
    Package package(DataPath(QStringLiteral("package")),
        DataPath(QStringLiteral("package/state.json")));
    IDEIntegrationDataFilter(&fixture.graph, Core::InstallMode::Modify, &package,
        { IDEType::Eclipse })
        .Execute();
    // The remembered custom Eclipse does not exist: the source falls back to none.
    EXPECT_TRUE(
        capture.ContainsText("EclipsePath /nonexistent/eclipse is not a valid path (reason: "
                             "[EclipseErrorPathNotFound|Path[/nonexistent/eclipse]]). "
                             "EclipseSource will be set to None"));
    EXPECT_EQ(package.GetEclipseSource(), DataModel::EclipseSource::None);
    // The fallback concerns only the user's own Eclipse; the embedded one supplied by tools is
    // still recorded.
    EXPECT_EQ(package.GetIDEIntegrationData().GetEmbeddedEclipseComponent(), fixture.Node("tools"));
}

} // namespace
