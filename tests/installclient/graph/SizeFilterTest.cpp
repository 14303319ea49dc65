/*
 * Checks the sizes SizeFilter computes for a product of two components, box and its child pay,
 * whose payload files partly exist on disk. The filter looks at the package, the packages cache
 * and the download cache to decide what must be copied and what must be downloaded. It writes the
 * sums into the nodes and the graph, and can also split them by directory. Expected values combine
 * fixed payload sizes with the real sizes of the manifest files. The tests also repeat a
 * calculation after changing the selection, the cache or the disable state.
 */
#include "installclient/graph/SizeFilter.h"

#include "core/Log.h"
#include "installclient/graph/Selection.h"
#include "metavariables/MetaVariablesManager.h"
#include "tests/installclient/graph/GraphTestSupport.h"
#include "tests/support/LogCapture.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace TarvoInstaller;
using namespace TarvoInstaller::InstallClient;
using TarvoInstaller::Test::DataPath;
using TarvoInstaller::Test::PackageFixture;

namespace {

// The prepared product shared by the tests: a built and selected graph, plus cache folders inside
// a temporary directory.
struct SizedProduct
{
    SizedProduct()
        : fixture({ "box", "pay" }, {}, QStringLiteral("sizes"))
        , packages(folder.filePath(QStringLiteral("packages")))
        , downloads(folder.filePath(QStringLiteral("downloads")))
    {
        fixture.Build();
        Select(&fixture.graph, fixture.graph.root, false);
        // Both components use the same folder, so their shares have to be added up under one key
        // in the sizes by directory.
        fixture.Node("pay")->data.metaVariables->SetVariable(QStringLiteral("InstallDir"),
            QStringLiteral("/opt/box"));
        fixture.Node("box")->data.metaVariables->SetVariable(QStringLiteral("InstallDir"),
            QStringLiteral("/opt/box"));
        // b.bin waits in the download cache with its right size.
        QDir().mkpath(downloads + QStringLiteral("/pay,v=1.0"));
        // Opening for writing creates the file but not its folder, hence the mkpath before it. The
        // file is closed when the constructor ends, so its three bytes are on disk before a filter
        // looks at them.
        QFile file(downloads + QStringLiteral("/pay,v=1.0/b.bin"));
        file.open(QIODevice::WriteOnly);
        file.write("xyz");
    }

    // Reads the size from the test data at run time, so editing a manifest does not break the
    // expected sums. A missing file would count as 0.
    qint64 ManifestSize(const char* name) const
    {
        return QFileInfo(DataPath(QStringLiteral("sizes/%1.json").arg(QLatin1String(name)))).size();
    }

    // Must stay the first member. Members are initialized in the order of declaration, and
    // packages and downloads are built from this folder.
    QTemporaryDir folder;
    PackageFixture fixture;
    QString packages;
    QString downloads;
};

TEST(SizeFilterTest, OwnAndGraphSizesFromPayloadsAndCaches)
{
    TarvoInstaller::Test::LogCapture capture(false);
    SizedProduct product;
    SizeFilter filter(&product.fixture.graph, QString(), product.packages, product.downloads,
        QString(), {});
    filter.Execute();
    const ComponentData& pay = product.fixture.Node("pay")->data;
    // a.bin: in the package, so copied (own size), and once more into the packages cache;
    // b.bin: already in the download cache; c.bin: nowhere, so downloaded.
    const qint64 manifests = 2 * product.ManifestSize("pay");
    // The 5 belongs to c.bin alone. It counts as download and does not appear in the component's
    // own installation size below.
    EXPECT_EQ(pay.downloadSize, 5);
    // 1000 goes to the installation folder and 7 to /var/extra. The manifest is stored in both
    // caches, hence the factor 2, and a.bin adds 4 twice. Without the manifests that makes 1015.
    EXPECT_EQ(pay.installationSizeOwn, 1000 + 7 + manifests + 4 + 4);
    const qint64 box = 2 * product.ManifestSize("box");
    EXPECT_EQ(product.fixture.Node("box")->data.installationSizeOwnPlusChildren,
        box + pay.installationSizeOwn);
    EXPECT_EQ(product.fixture.Node("box")->data.downloadSizeOwnPlusChildren, 5);
    // The graph's total equals the root's sum with its children, here the two manifests of box
    // plus everything pay needs.
    EXPECT_EQ(product.fixture.graph.installationSize, box + pay.installationSizeOwn);
    EXPECT_EQ(product.fixture.graph.downloadSize, 5);
    EXPECT_FALSE(product.fixture.AnyExplored());
}

TEST(SizeFilterTest, PerDirectorySizesAndRemovals)
{
    TarvoInstaller::Test::LogCapture capture(false);
    SizedProduct product;
    SizeFilter filter(&product.fixture.graph, QString(), product.packages, product.downloads,
        QString(), {});
    const QString logFolder = QFileInfo(Core::Log::GetLogFilePath(false)).absolutePath();
    const qint64 payManifest = product.ManifestSize("pay");
    const qint64 boxManifest = product.ManifestSize("box");
    // Execute has not been called in this test: this function computes the sizes itself, and the
    // graph's total is up to date after it, as the last check shows.
    QHash<QString, long> sizes = filter.GetInstallationDirectoriesSizes();
    EXPECT_EQ(sizes.value(QStringLiteral("/opt/box")), 1000);
    EXPECT_EQ(sizes.value(QStringLiteral("/var/extra")), 7);
    EXPECT_EQ(sizes.value(product.packages), payManifest + boxManifest + 4);
    // The download cache receives both manifests and a.bin, like the packages cache, and in
    // addition the 5 of c.bin.
    EXPECT_EQ(sizes.value(product.downloads), payManifest + boxManifest + 4 + 5);
    // A fixed allowance for the log folder, 25165824 in total, which does not depend on the
    // components.
    EXPECT_EQ(sizes.value(logFolder), 20971520 + 2 * 2097152);

    // Installed and no longer selected: its files go away.
    ComponentData& pay = product.fixture.Node("pay")->data;
    pay.installationState = DataModel::InstallationState::Installed;
    pay.selected = 0;
    sizes = filter.GetInstallationDirectoriesSizes();
    // A negative size means that space is given back: 1000 were needed before, and now the same
    // 1000 are released.
    EXPECT_EQ(sizes.value(QStringLiteral("/opt/box")), -1000);
    // box is still to be installed and adds its two manifests, while pay is subtracted with its
    // whole own size, cache shares included.
    EXPECT_EQ(product.fixture.graph.installationSize, 2 * boxManifest - pay.installationSizeOwn);
}

TEST(SizeFilterTest, DisabledComponentsAndAnotherDownloadCache)
{
    TarvoInstaller::Test::LogCapture capture(false);
    SizedProduct product;
    SizeFilter filter(&product.fixture.graph, QString(), product.packages, product.downloads,
        QString(), {});
    filter.Execute();
    ComponentData& pay = product.fixture.Node("pay")->data;
    // Copied now, because pay is a reference and the next Execute writes the field again.
    const qint64 own = pay.installationSizeOwn;
    // A new download cache without b.bin: b.bin is downloaded now.
    filter.SetDownloadCache(product.folder.filePath(QStringLiteral("elsewhere")));
    // The same filter runs again and has to start its sums from zero. The expected 8 is 5 for
    // c.bin plus 3 for b.bin, with nothing left from the first run.
    filter.Execute();
    EXPECT_EQ(pay.downloadSize, 5 + 3);
    // Moving the cache changes where b.bin comes from, not how much pay needs once it is
    // installed.
    EXPECT_EQ(pay.installationSizeOwn, own);
    pay.SetDisableState(DisabledByPreRequisite, QStringLiteral("t"), QStringLiteral("d"));
    filter.Execute();
    EXPECT_EQ(product.fixture.graph.downloadSize, 0);
    // A disabled child contributes nothing, so the sum with children shrinks to what box needs for
    // itself.
    EXPECT_EQ(product.fixture.Node("box")->data.installationSizeOwnPlusChildren,
        product.fixture.Node("box")->data.installationSizeOwn);
}

} // namespace
