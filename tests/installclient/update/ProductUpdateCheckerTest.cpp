// The update check, download and launch against the test's nginx.
#include "installclient/update/ProductUpdateChecker.h"

#include "tests/installclient/update/UpdateSite.h"
#include "tests/support/EventWait.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedEnvironment.h"

#include <QDirIterator>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace TarvoInstaller;
using namespace TarvoInstaller::InstallClient;
using namespace TarvoInstaller::Test;

namespace {

struct Checker
{
    Checker()
        : checker(&manager)
        , checked(&checker, &ProductUpdateChecker::ProductUpdateCheckFinished)
        , downloaded(&checker, &ProductUpdateChecker::ProductUpdateDownloadFinished)
    {
        manager.SetDownloadRetryAttempts(0);
    }

    // The status and the updatable products of one check.
    std::pair<ExecutionStatus, ProductsWithUpdate> Check(UnifiedObjectsPool<Product>* pool)
    {
        const int before = checked.count();
        checker.Start(pool);
        if (!WaitUntil([&] { return checked.count() > before; }))
            return { ExecutionStatus::Unknown, {} };
        const QList<QVariant> result = checked.last();
        return { result[0].value<ExecutionStatus>(), result[1].value<ProductsWithUpdate>() };
    }

    ExecutionStatus Download(const Index& index)
    {
        const int before = downloaded.count();
        checker.DownloadUpdate(index);
        if (!WaitUntil([&] { return downloaded.count() > before; }))
            return ExecutionStatus::Unknown;
        return downloaded.last()[0].value<ExecutionStatus>();
    }

    Core::DownloadManager::DownloadManager manager;
    ProductUpdateChecker checker;
    QSignalSpy checked;
    QSignalSpy downloaded;
};

QStringList ReadLines(const QString& path)
{
    QString text = QString::fromUtf8(SamplePackage::ReadFile(path));
    if (text.endsWith('\n'))
        text.chop(1);
    return text.split('\n');
}

} // namespace

TEST(ProductUpdateCheckerTest, FoundDownloadedCheckedAndLaunched)
{
    const NginxServer nginx = NginxServer::FromEnvironment("TARVO_TEST_NGINX");
    ASSERT_TRUE(nginx.IsValid());
    LogCapture capture;
    UpdateSite site(nginx, QStringLiteral("found"));
    ASSERT_TRUE(site.Publish());
    Checker run;
    const auto result = run.Check(&site.Pool());
    ASSERT_EQ(result.first, ExecutionStatus::Success);
    EXPECT_EQ(result.second.keys(), QList<Index>{ site.installed });
    EXPECT_FALSE(run.checker.GetCheckForUpdateInProgress());

    ASSERT_EQ(run.Download(site.installed), ExecutionStatus::Success);
    const QString update =
        QFileInfo(capture.Path()).absolutePath() + "/tools.product,v=2.0,l=en-us";
    struct stat info
    { };
    ASSERT_EQ(::lstat(QFile::encodeName(update).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_TRUE(QFileInfo::exists(update + "/packages/packagemanifest.json"));
    EXPECT_TRUE(QFileInfo::exists(update + "/packages/packagemanifest.json.sig"));

    // The exit code becomes the status; the proxy reaches the child through its environment
    // and no log line shows its password.
    QTemporaryDir records;
    struct Case
    {
        const char* exitCode;
        ExecutionStatus status;
    };
    for (const Case& c :
        { Case{ "0", ExecutionStatus::Success }, Case{ "3", ExecutionStatus::Fail } })
    {
        const QString record = records.filePath(c.exitCode);
        const QMap<QString, QString> environment{ { "UPDATE_RECORD", record },
            { "UPDATE_EXIT", c.exitCode }, { "http_proxy", "http://tarvo:s3cret@127.0.0.1:9" } };
        EXPECT_EQ(run.checker.InstallUpdate({ "--silent",
                                                "--proxy=http://tarvo:s3cret@127.0.0.1:9" },
                      true, environment),
            c.status);
        EXPECT_EQ(ReadLines(record),
            (QStringList{ "--silent", "--proxy=http://tarvo:s3cret@127.0.0.1:9", "--product-id",
                "tools.product", "--product-ver", "2.0", "--product-lang", "en-us",
                "proxy=http://tarvo:s3cret@127.0.0.1:9" }));
    }
    EXPECT_TRUE(capture.EntriesContaining("s3cret").empty());
    EXPECT_FALSE(
        capture.EntriesContaining("with arguments '--silent --proxy=http://tarvo:***@").empty());

    // Detached: started, and the installer goes on.
    const QString detached = records.filePath("detached");
    EXPECT_EQ(run.checker.InstallUpdate({ "--cli" }, false, { { "UPDATE_RECORD", detached } }),
        ExecutionStatus::Success);
    EXPECT_TRUE(WaitUntil([&] { return ReadLines(detached).size() == 8; }));
    EXPECT_EQ(ReadLines(detached).first(), "--cli");

    // A program that cannot start, or that is no longer a regular file of the folder, is a Fail.
    QFile::setPermissions(update + "/bootstrapper", QFileDevice::ReadOwner);
    EXPECT_EQ(run.checker.InstallUpdate({}, true), ExecutionStatus::Fail);
    EXPECT_EQ(run.checker.InstallUpdate({}, false), ExecutionStatus::Fail);
    QFile::remove(update + "/bootstrapper");
    QFile::link(records.filePath("0"), update + "/bootstrapper");
    EXPECT_EQ(run.checker.InstallUpdate({}, true), ExecutionStatus::Fail);
}

TEST(ProductUpdateCheckerTest, RefusedChecksAndNoUpdate)
{
    const NginxServer nginx = NginxServer::FromEnvironment("TARVO_TEST_NGINX");
    ASSERT_TRUE(nginx.IsValid());
    struct Case
    {
        const char* name;
        UpdateOptions options;
        bool updateFound;
        const char* error;
    };
    UpdateOptions onlyInstalled;
    onlyInstalled.publishedVersions = QStringList{ QStringLiteral("1.0") };
    UpdateOptions badSignature;
    badSignature.tamperChannel = true;
    UpdateOptions traversal;
    traversal.packageFileName = QStringLiteral("../packagemanifest.json");
    UpdateOptions wrongChecksum;
    wrongChecksum.wrongArchiveChecksum = true;
    UpdateOptions climbing;
    climbing.climbingArchive = true;
    UpdateOptions noSignatureFile;
    noSignatureFile.packageWithoutSignature = true;
    const Case cases[] = {
        { "none", onlyInstalled, false, nullptr },
        { "signature", badSignature, false,
            "ERROR : <ProductUpdateChecker::ChannelManifestsAnalysis> Channel manifest loading "
            "failed:" },
        { "traversal", traversal, false,
            "ERROR : <ProductUpdateChecker> Refused the name '../packagemanifest.json' from a "
            "manifest" },
        { "checksum", wrongChecksum, true,
            "ERROR : <ProductUpdateChecker::InstallUpdate> bootstrapper's checksum in invalid:" },
        { "climbing", climbing, true,
            "ERROR : <ProductUpdateChecker::DownloadUpdate> extraction of" },
        { "nosig", noSignatureFile, true,
            "ERROR : <ProductUpdateChecker::DownloadUpdate> copying of the package manifest "
            "failed:" },
    };
    for (const Case& c : cases)
    {
        LogCapture capture;
        UpdateSite site(nginx, QString::fromLatin1(c.name), c.options);
        ASSERT_TRUE(site.Publish()) << c.name;
        Checker run;
        const auto result = run.Check(&site.Pool());
        EXPECT_EQ(result.first, ExecutionStatus::Success) << c.name;
        EXPECT_EQ(result.second.isEmpty(), !c.updateFound) << c.name;
        if (c.updateFound)
        {
            EXPECT_EQ(run.Download(site.installed), ExecutionStatus::Fail) << c.name;
            const QString logFolder = QFileInfo(capture.Path()).absolutePath();
            EXPECT_FALSE(QFileInfo::exists(
                logFolder + "/tools.product,v=2.0,l=en-us/packages/packagemanifest.json"))
                << c.name;
            EXPECT_FALSE(QFileInfo::exists(logFolder + "/evil")) << c.name;
            // Refused until the launch ran.
            run.checker.DownloadUpdate(site.installed);
            EXPECT_TRUE(capture.ContainsText(
                "<ProductUpdateChecker::DownloadUpdate> product update is already launched."));
        }
        if (c.error)
            EXPECT_FALSE(capture.EntriesContaining(c.error).empty()) << c.name;
        else
            EXPECT_TRUE(capture.EntriesOfLevel("ERROR").empty()) << c.name;
    }
}

TEST(ProductUpdateCheckerTest, SuppressedNetworkAndStop)
{
    const NginxServer nginx = NginxServer::FromEnvironment("TARVO_TEST_NGINX");
    ASSERT_TRUE(nginx.IsValid());
    LogCapture capture;
    UpdateSite site(nginx, QStringLiteral("offline"));
    ASSERT_TRUE(site.Publish());
    Checker run;
    {
        ScopedEnvironment suppressed("TARVO_SUPPRESS_INTERNET_CONNECTION", "1");
        EXPECT_EQ(run.Check(&site.Pool()).first, ExecutionStatus::Fail);
        EXPECT_EQ(run.Download(site.installed), ExecutionStatus::Fail);
    }
    run.checker.Stop();
    EXPECT_EQ(run.checked.last()[0].value<ExecutionStatus>(), ExecutionStatus::Cancel);
    EXPECT_EQ(run.checker.InstallUpdate({}, true), ExecutionStatus::Cancel);
    // A new check clears the cancellation; the second check reuses the verified copies.
    EXPECT_EQ(run.Check(&site.Pool()).first, ExecutionStatus::Success);
    capture.Clear();
    EXPECT_EQ(run.Check(&site.Pool()).first, ExecutionStatus::Success);
    EXPECT_TRUE(capture.EntriesContaining("Add download job for").empty());
}

TEST(ProductUpdateCheckerTest, LostConnectionFailsTheCheck)
{
    const NginxServer nginx = NginxServer::FromEnvironment("TARVO_TEST_NGINX");
    ASSERT_TRUE(nginx.IsValid());
    LogCapture capture;
    UpdateOptions unreachable;
    unreachable.channelUrl = QStringLiteral("http://127.0.0.1:1/channel.json");
    UpdateSite site(nginx, QStringLiteral("unreachable"), unreachable);
    ASSERT_TRUE(site.Publish());
    Checker run;
    QSignalSpy connectionError(&run.checker, &ProductUpdateChecker::ConnectionError);
    const auto result = run.Check(&site.Pool());
    EXPECT_EQ(result.first, ExecutionStatus::Fail);
    EXPECT_TRUE(result.second.isEmpty());
    EXPECT_EQ(connectionError.count(), 1);
    EXPECT_FALSE(capture
                     .EntriesContaining("ERROR : <ProductUpdateChecker::ChannelManifestsDownload> "
                                        "download failed with response code")
                     .empty());
}

TEST(ProductUpdateCheckerTest, StartAndStopWhileChecking)
{
    const NginxServer nginx = NginxServer::FromEnvironment("TARVO_TEST_NGINX");
    ASSERT_TRUE(nginx.IsValid());
    LogCapture capture;
    UpdateSite site(nginx, QStringLiteral("stop"));
    ASSERT_TRUE(site.Publish());
    Checker run;
    QSignalSpy progress(&run.checker,
        &ProductUpdateChecker::CheckForProductUpdateInProgressChanged);
    EXPECT_EQ(run.Check(nullptr).first, ExecutionStatus::Success);
    EXPECT_EQ(progress.count(), 2);

    run.checker.Start(&site.Pool());
    EXPECT_TRUE(run.checker.GetCheckForUpdateInProgress());
    run.checker.Start(&site.Pool());
    EXPECT_TRUE(capture.ContainsText(
        "<ProductUpdateChecker::Start> check for product update is already in progress, skip."));
    const int finished = run.checked.count();
    run.checker.Stop();
    ASSERT_EQ(run.checked.count(), finished + 1);
    EXPECT_EQ(run.checked.last()[0].value<ExecutionStatus>(), ExecutionStatus::Cancel);
    EXPECT_FALSE(run.checker.GetCheckForUpdateInProgress());
    // The cancelled batch still ends; its handler reports nothing more.
    EXPECT_TRUE(WaitUntil([&] {
        return capture.ContainsText(
            "<ProductUpdateChecker::ChannelManifestsDownloadConnection>: cancellation requested.");
    }));
    EXPECT_EQ(run.checked.count(), finished + 1);

    // A new check right after a stop is not disturbed by the stopped check's late reply.
    run.checker.Start(&site.Pool());
    run.checker.Stop();
    const auto result = run.Check(&site.Pool());
    EXPECT_EQ(result.first, ExecutionStatus::Success);
    EXPECT_EQ(result.second.keys(), QList<Index>{ site.installed });
}
