// Collecting the files of packages: present, missing (fetched from nginx) and corrupt
// files, the per-file and per-package results, the file-integrity progress, an empty
// collection, suppressed downloads, stop and resume.
#include "installclient/package/UnifiedPackageCollector.h"

#include "core/download/DownloadManager.h"
#include "core/stat/SingleRegister.h"
#include "datamodel/UnifiedPackageManifest.h"
#include "tests/support/EventWait.h"
#include "tests/support/HttpServers.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedEnvironment.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace TarvoInstaller;
using namespace TarvoInstaller::InstallClient;
using Status = UnifiedPackageIntegrityStatus;

namespace {

// One payload and its starting state. A file whose present content equals the expected one needs
// no download. If it is absent or different it is fetched from the served content, and with no
// served content it cannot be repaired.
struct FileRow
{
    const char* name;
    const char* present; // content at the destination; null when absent
    const char* served; // content on the server; null for a payload without URL
    const char* expected; // content the checksum is of
    bool ok; // final result of the file
};

QString Sha256(const QByteArray& content)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex());
}

// Creates the parent folders first, as the target folder does not exist at the start. A failed
// ASSERT leaves this helper but not the calling test, which runs on with the failure recorded.
void WriteFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

class UnifiedPackageCollectorTest : public ::testing::Test
{
protected:
    // A component manifest whose payloads are the rows, their files laid out as the rows say.
    std::unique_ptr<DataModel::UnifiedPackageManifest> Manifest(const char* id,
        const std::vector<FileRow>& rows)
    {
        auto manifest = std::make_unique<DataModel::UnifiedPackageManifest>();
        manifest->SetId(QLatin1String(id));
        manifest->SetVersion(QStringLiteral("1.0"));
        for (const FileRow& row : rows)
        {
            DataModel::Payload payload;
            payload.SetFileName(QLatin1String(row.name));
            // Without served content the payload gets no URL, which leaves the collector nothing
            // to download from.
            if (row.served)
            {
                // The package id is part of the server path, so shared.bin has a separate copy for
                // each package there, although both are meant for the same target file.
                const QString served =
                    QStringLiteral("collect/%1/%2").arg(QLatin1String(id), QLatin1String(row.name));
                nginx.WriteFile(served, row.served);
                payload.SetUrl(nginx.Url(served));
            }
            DataModel::CheckSum sum;
            // The checksum is taken from the expected content, not from what is present or served.
            // This is what lets a row describe a corrupt file.
            sum.SetValue(Sha256(row.expected));
            payload.PushBackCheckSum(sum);
            if (row.present)
                WriteFile(Target(row.name), row.present);
            manifest->PushBackPayload(payload);
        }
        return manifest;
    }

    QString Target(const char* name) const
    {
        // Does not depend on the package. A name used in two packages is therefore a single file
        // on disk, which the test with shared.bin relies on.
        return folder.filePath(QStringLiteral("target/") + name);
    }

    PackageAssemblyData Assembly(const char* opId,
        DataModel::UnifiedPackageManifest* manifest) const
    {
        // Source and target are the same folder by default, so there is no other place to copy
        // from and a missing file must be downloaded. The test of local assembly replaces the
        // source.
        const QString target = folder.filePath(QStringLiteral("target"));
        // The manifest is passed as a plain pointer and stays owned by the test, so it has to
        // outlive the collecting.
        return PackageAssemblyData{ QLatin1String(opId), target, target, manifest, false };
    }

    // Must be called before Start, since Start can send its signals before it returns. The lists
    // belong to the fixture, which outlives the collector that each test creates locally.
    void Watch(UnifiedPackageCollector& collector)
    {
        QObject::connect(&collector, &UnifiedPackageCollector::UnifiedPackageProcessed,
            [this](QString opId, QString objId, Status status) {
                // Makes one line of operation id, object id and result, such as "1 pkg.a,v=1.0
                // Correct", so that tests can count or compare whole reports.
                reports.push_back((opId + " " + objId).toStdString() + " "
                    + (status == Status::Correct ? "Correct" : "Incorrect"));
            });
        QObject::connect(&collector, &UnifiedPackageCollector::Finished,
            [this](ExecutionStatus status) { finished.push_back(status); });
        QObject::connect(&collector, &UnifiedPackageCollector::FileIntegrityCheckProgress,
            [this](QString path, int progress) {
                // Drops the folder, giving lines such as "good.bin 25".
                progressed.push_back(
                    QFileInfo(path).fileName().toStdString() + " " + std::to_string(progress));
            });
    }

    // Comes from the environment, so tests that fetch or serve files check IsValid first. The test
    // with an empty package has no files and does without it.
    TarvoInstaller::Test::NginxServer nginx =
        TarvoInstaller::Test::NginxServer::FromEnvironment("TARVO_TEST_NGINX");
    QTemporaryDir folder;
    // Declared in the fixture so that it outlives the collectors, which receive a pointer to it.
    Core::DownloadManager::DownloadManager manager;
    std::vector<std::string> reports;
    std::vector<ExecutionStatus> finished;
    std::vector<std::string> progressed;
};

// The usage field the collector records: "offline" until a download step begins.
QString OnlineFlag()
{
    return TarvoInstaller::Core::Stat::SingleRegister::Get()->Fields().value(
        QStringLiteral("OnlineFlag"));
}

} // namespace

// Runs two packages in one collection with a mix of files that pass, are fetched, are repaired or
// cannot be had.
TEST_F(UnifiedPackageCollectorTest, PresentMissingAndCorruptFiles)
{
    ASSERT_TRUE(nginx.IsValid());
    const std::vector<FileRow> first{
        { "good.bin", "good", "good", "good", true },
        { "missing.bin", nullptr, "fetched", "fetched", true },
        { "corrupt.bin", "tampered", "repaired", "repaired", true },
        { "shared.bin", "shared", "shared", "shared", true },
    };
    // shared.bin appears in both packages with the same content. lost.bin is present but wrong and
    // has no URL, so it is the one file that ends badly, and late.bin after it shows that
    // collecting goes on.
    const std::vector<FileRow> second{
        { "shared.bin", "shared", "shared", "shared", true },
        { "lost.bin", "tampered", nullptr, "original", false },
        { "late.bin", nullptr, "late", "late", true },
    };
    auto a = Manifest("pkg.a", first);
    auto b = Manifest("pkg.b", second);
    UnifiedPackageCollector collector(&manager);
    Watch(collector);
    collector.Start({ Assembly("1", a.get()), Assembly("2", b.get()) });
    // Downloads need the event loop, so the results are awaited here instead of being read right
    // after Start.
    ASSERT_TRUE(TarvoInstaller::Test::WaitUntil([&] { return !finished.empty(); }, 20000));
    // The collection as a whole succeeds although pkg.b is incorrect. A caller learns about the
    // bad package from its own report, not from the final status.
    EXPECT_EQ(finished, (std::vector<ExecutionStatus>{ ExecutionStatus::Success }));
    // b fails at lost.bin and is reported again at its later file; a is complete once.
    EXPECT_EQ(std::count(reports.begin(), reports.end(), "1 pkg.a,v=1.0 Correct"), 1);
    EXPECT_EQ(std::count(reports.begin(), reports.end(), "2 pkg.b,v=1.0 Correct"), 0);
    EXPECT_GE(std::count(reports.begin(), reports.end(), "2 pkg.b,v=1.0 Incorrect"), 1);
    // Present files are checked in list order, shared.bin once.
    EXPECT_EQ(progressed,
        (std::vector<std::string>{ "good.bin 25", "corrupt.bin 50", "shared.bin 75",
            "lost.bin 100" }));
    for (const auto* rows : { &first, &second })
        for (const FileRow& row : *rows)
        {
            if (!row.ok)
                continue;
            // The content on disk is compared, not just the report: corrupt.bin must have changed
            // from "tampered" to "repaired".
            EXPECT_EQ(TarvoInstaller::Test::ReadAll(Target(row.name)), QByteArray(row.expected))
                << row.name;
        }
    // Without a URL a failed file stays as it was; only its result is false.
    EXPECT_EQ(TarvoInstaller::Test::ReadAll(Target("lost.bin")), QByteArray("tampered"));
    EXPECT_EQ(OnlineFlag(), QStringLiteral("online"));
}

// Nothing has to be checked or fetched, so both signals arrive inside Start and are compared
// without waiting. A package without files counts as correct.
TEST_F(UnifiedPackageCollectorTest, EmptyCollectionsAndPackagesEnd)
{
    auto empty = Manifest("pkg.empty", {});
    UnifiedPackageCollector collector(&manager);
    Watch(collector);
    collector.Start({ Assembly("7", empty.get()) });
    EXPECT_EQ(reports, (std::vector<std::string>{ "7 pkg.empty,v=1.0 Correct" }));
    EXPECT_EQ(finished, (std::vector<ExecutionStatus>{ ExecutionStatus::Success }));
}

TEST_F(UnifiedPackageCollectorTest, SuppressedDownloadsFail)
{
    ASSERT_TRUE(nginx.IsValid());
    // The variable is set for this test's scope. The file really is on the server and has a URL,
    // so the suppression alone makes the download fail.
    TarvoInstaller::Test::ScopedEnvironment offline("TARVO_SUPPRESS_INTERNET_CONNECTION", "1");
    auto manifest = Manifest("pkg.off", { { "absent.bin", nullptr, "x", "x", false } });
    UnifiedPackageCollector collector(&manager);
    Watch(collector);
    collector.Start({ Assembly("3", manifest.get()) });
    // A refused download step fails the whole collection, and no package is reported. That differs
    // from a single file without URL, which gives an incorrect package within a successful
    // collection.
    EXPECT_EQ(finished, (std::vector<ExecutionStatus>{ ExecutionStatus::Fail }));
    EXPECT_TRUE(reports.empty());
    // The download step began, even though it was refused.
    EXPECT_EQ(OnlineFlag(), QStringLiteral("online"));
}

// Goes through the calls that are out of order as well as the regular stop. Resume before Start
// and a second Stop are answered with a log message rather than an exception.
TEST_F(UnifiedPackageCollectorTest, StopDropsLaterResultsAndRefusesResume)
{
    ASSERT_TRUE(nginx.IsValid());
    auto manifest = Manifest("pkg.stop",
        { { "one.bin", "one", "one", "one", true }, { "two.bin", nullptr, "two", "two", true } });
    TarvoInstaller::Test::LogCapture capture;
    UnifiedPackageCollector collector(&manager);
    Watch(collector);
    collector.Resume();
    EXPECT_TRUE(capture.ContainsText(
        "<UnifiedPackageCollector>: can not resume, collecting is not stopped"));
    collector.Start({ Assembly("4", manifest.get()) });
    // Stops right after Start, with no event loop run in between, so results that are still queued
    // have to be dropped later.
    collector.Stop();
    collector.Stop();
    EXPECT_TRUE(capture.ContainsText(
        "<UnifiedPackageCollector>: can not stop, collecting is already cancelled"));
    collector.Resume();
    // Whatever was under way reports nothing once stopped.
    QCoreApplication::processEvents();
    // Two Cancel results come from the whole sequence and never a Success. Processing the events
    // first gives late results the chance to appear, so the empty report list means they were
    // dropped.
    EXPECT_EQ(finished,
        (std::vector<ExecutionStatus>{ ExecutionStatus::Cancel, ExecutionStatus::Cancel }));
    EXPECT_TRUE(reports.empty());
}

// The target starts without data.bin while both the source folder and the server have it. The
// unchanged access log then proves which of the two was used.
TEST_F(UnifiedPackageCollectorTest, AssemblesFromTheSourceFolderWithoutDownloads)
{
    ASSERT_TRUE(nginx.IsValid());
    const QString source = folder.filePath(QStringLiteral("source"));
    auto manifest = Manifest("pkg.local", { { "data.bin", nullptr, "data", "data", true } });
    WriteFile(source + "/data.bin", "data");
    // The manifest and its signature are not payloads of the package, yet they are expected in the
    // target too, so assembling copies them along with the data.
    WriteFile(source + "/manifest.json", "{}");
    WriteFile(source + "/manifest.json.sig", "sig");
    // Counted before Start, because the server's log may already hold requests from elsewhere.
    // Just the difference matters.
    const int requests = nginx.AccessLog().size();
    UnifiedPackageCollector collector(&manager);
    Watch(collector);
    PackageAssemblyData data = Assembly("5", manifest.get());
    data.sourceDir = source;
    collector.Start({ data });
    ASSERT_TRUE(TarvoInstaller::Test::WaitUntil([&] { return !finished.empty(); }, 20000));
    EXPECT_EQ(reports, (std::vector<std::string>{ "5 pkg.local,v=1.0 Correct" }));
    EXPECT_EQ(finished, (std::vector<ExecutionStatus>{ ExecutionStatus::Success }));
    for (const char* name : { "data.bin", "manifest.json", "manifest.json.sig" })
        EXPECT_EQ(TarvoInstaller::Test::ReadAll(Target(name)),
            TarvoInstaller::Test::ReadAll(source + "/" + name))
            << name;
    EXPECT_EQ(nginx.AccessLog().size(), requests);
    // The flag turns to "online" when a download step begins, as the tests above show. With
    // everything found locally that step is never reached.
    EXPECT_EQ(OnlineFlag(), QStringLiteral("offline"));
}
