// The signed sample package loads into the same products and graphs from a folder, from
// its copy in the installer cache and from a web server through the file receiver.
#include "core/download/DownloadManager.h"
#include "installclient/package/DownloadFileReceiver.h"
#include "installclient/package/Package.h"
#include "installclient/product/PackageContent.h"
#include "installclient/product/Product.h"
#include "metavariables/MetaVariablesManager.h"
#include "tests/installclient/ProductShape.h"
#include "tests/installclient/SamplePackage.h"
#include "tests/support/HttpServers.h"
#include "tests/support/LogCapture.h"

#include <QDirIterator>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace TarvoInstaller;
using namespace TarvoInstaller::InstallClient;

namespace {

const std::vector<std::string> expectedShape{
    "sample.core,v=1.0:",
    "sample.docs,v=1.0:",
    "sample.product,v=1.0,l=en-us: sample.core,v=1.0 sample.docs,v=1.0",
};

// The warnings and errors logged so far, for failure messages.
std::string Problems(const TarvoInstaller::Test::LogCapture& capture)
{
    std::string text;
    for (const std::string& entry : capture.Entries())
        if (entry.rfind("ERROR", 0) == 0 || entry.rfind("WARN", 0) == 0)
            text += entry + "\n";
    return text;
}

std::vector<std::string> Tree(const QString& root)
{
    std::vector<std::string> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.push_back(QDir(root).relativeFilePath(it.next()).toStdString());
    std::sort(files.begin(), files.end());
    return files;
}

struct Loaded
{
    explicit Loaded(const QString& manifest, IFileReceiver* receiver = nullptr)
        : package(manifest, std::make_shared<MetaVariables::MetaVariablesManager>())
    {
        package.SetFileReceiver(receiver);
        product = std::make_unique<Product>(&package, package.GetPackages().first().get());
        started = std::make_unique<QSignalSpy>(product.get(), &Product::ProductDataLoadingStarted);
        result = product->CreateProductGraph();
    }

    Package package;
    std::unique_ptr<Product> product;
    std::unique_ptr<QSignalSpy> started;
    int result = -1;
};

} // namespace

TEST(PackageLoadingTest, LoadsTheSameFromDiskCacheAndServer)
{
    const auto nginx = TarvoInstaller::Test::NginxServer::FromEnvironment("TARVO_TEST_NGINX");
    ASSERT_TRUE(nginx.IsValid());
    ASSERT_FALSE(TarvoInstaller::Test::SamplePackage::Pki().isEmpty());
    TarvoInstaller::Test::LogCapture capture;
    QTemporaryDir folder;
    TarvoInstaller::Test::SamplePackage sample(folder.filePath(QStringLiteral("package")),
        nginx.Url(QStringLiteral("sample")));
    ASSERT_TRUE(sample.Write());

    Loaded disk(sample.ManifestPath());
    ASSERT_EQ(disk.result, 0) << Problems(capture);
    EXPECT_EQ(disk.started->count(), 1);
    EXPECT_EQ(disk.product->GetIndex().id.toStdString(), "sample.product");
    EXPECT_EQ(TarvoInstaller::Test::GraphShape(PackageContent::Of(disk.package)), expectedShape);
    EXPECT_EQ(disk.product->GetProductManifest(),
        disk.product->GetGraph()->root->data.GetManifest());

    // The cache holds the manifests with their signatures and the cache-flagged payloads.
    const QString cache = folder.filePath(QStringLiteral("cache"));
    PackageContent::Of(disk.package).CacheTo(cache);
    const QString cached = QDir(cache).filePath(QStringLiteral("sample.package,v=1.0"));
    EXPECT_EQ(Tree(cached),
        (std::vector<std::string>{ "content.json", "content.json.sig", "core/core.bin",
            "core/manifest.json", "core/manifest.json.sig", "docs/guide.txt", "docs/manifest.json",
            "docs/manifest.json.sig", "more.json", "more.json.sig", "packagemanifest.json",
            "packagemanifest.json.sig", "product/manifest.json", "product/manifest.json.sig" }));
    // A second copy keeps what is there and adds only what is missing.
    QFile::remove(QDir(cached).filePath(QStringLiteral("docs/guide.txt")));
    sample.WriteFile(QStringLiteral("core/core.bin"), "changed since", false);
    PackageContent::Of(disk.package).CacheTo(cache);
    EXPECT_EQ(Tree(cached).size(), 14u);
    EXPECT_EQ(TarvoInstaller::Test::SamplePackage::ReadFile(
                  QDir(cached).filePath(QStringLiteral("core/core.bin"))),
        QByteArray("core payload"));
    Loaded fromCache(QDir(cached).filePath(QStringLiteral("packagemanifest.json")));
    ASSERT_EQ(fromCache.result, 0) << Problems(capture);
    EXPECT_EQ(TarvoInstaller::Test::GraphShape(PackageContent::Of(fromCache.package)),
        expectedShape);

    // From the server: only the package manifest is local; the rest is fetched, verified,
    // and the pre-download payload arrives beside its component manifest.
    for (const std::string& name : Tree(sample.folder))
        nginx.WriteFile(QStringLiteral("sample/") + QString::fromStdString(name),
            TarvoInstaller::Test::SamplePackage::ReadFile(
                sample.Path(QString::fromStdString(name))));
    const QString local = folder.filePath(QStringLiteral("local"));
    QDir().mkpath(local);
    for (const char* name : { "packagemanifest.json", "packagemanifest.json.sig" })
        ASSERT_TRUE(QFile::copy(sample.Path(QLatin1String(name)),
            QDir(local).filePath(QLatin1String(name))));
    Core::DownloadManager::DownloadManager manager;
    DownloadFileReceiver receiver(&manager);
    Loaded served(QDir(local).filePath(QStringLiteral("packagemanifest.json")), &receiver);
    ASSERT_EQ(served.result, 0) << Problems(capture);
    EXPECT_EQ(TarvoInstaller::Test::GraphShape(PackageContent::Of(served.package)), expectedShape);
    EXPECT_EQ(TarvoInstaller::Test::SamplePackage::ReadFile(
                  QDir(local).filePath(QStringLiteral("product/readme.txt"))),
        QByteArray("read me first"));
    EXPECT_FALSE(QFileInfo::exists(QDir(local).filePath(QStringLiteral("core/core.bin"))));
}
