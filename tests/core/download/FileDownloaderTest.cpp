// One file in ranges, against the fault server (whose log shows every range asked for).
#include "core/download/FileDownloader.h"
#include "core/download/NetworkAccessManager.h"

#include "tests/support/EventWait.h"
#include "tests/support/FaultServer.h"
#include "tests/support/HttpServers.h"
#include "tests/support/LogCapture.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace TarvoInstaller::Core::DownloadManager;
using namespace TarvoInstaller::Test;

namespace {

// Range size handed to each downloader. The sizes in the tests are chosen around it: 2500 bytes
// split into 0-999, 1000-1999 and 2000-2499.
constexpr qint64 chunk = 1000;

// Make connects a downloader's finished signal to reports, the test drives it with Execute,
// ResumeDownload or CancelDownload, and Reports waits for the outcome and empties the list. Gets
// shows what was really asked of the server. The downloaders are locals of the test bodies, so
// they are gone before the manager and the list they refer to.
class FileDownloaderTest : public ::testing::Test
{
protected:
    // A downloader of path on the fault server into target, whose every report is kept.
    std::unique_ptr<FileDownloader> Make(const QString& path, const QString& target,
        unsigned long long size)
    {
        // The manager is supplied through a callback. The explicit reference return type is needed
        // because a plain lambda would return by value, and a QObject cannot be copied.
        auto downloader = std::make_unique<FileDownloader>(
            Job(faults.Url(path), target), size,
            [this]() -> QNetworkAccessManager& { return manager; }, chunk);
        // Connected before the caller can run Execute, so a report sent during that call is kept
        // too.
        QObject::connect(downloader.get(), &FileDownloader::finished,
            [this](const NetResponse& response) { reports.push_back(response.responseCode); });
        return downloader;
    }

    // Waits for a report, then a little longer to see that no second one follows.
    std::vector<ResponseCode> Reports(std::size_t count = 1)
    {
        // If too few reports arrive, this fails and the short list is returned, so the caller's
        // comparison fails as well. Clearing the list makes each call return only what came since
        // the last one.
        EXPECT_TRUE(WaitUntil([&] { return reports.size() >= count; }));
        WaitUntil([] { return false; }, 100);
        std::vector<ResponseCode> seen = reports;
        reports.clear();
        return seen;
    }

    // The log covers the whole test and keeps growing, so callers compare counts or skip the
    // entries they have already seen.
    QStringList Gets() const { return faults.Requests().filter(QStringLiteral("GET ")); }

    FaultServer faults;
    NetworkAccessManager manager{ false, nullptr };
    QTemporaryDir folder;
    std::vector<ResponseCode> reports;
};

} // namespace

TEST_F(FileDownloaderTest, RangesCoverTheFileExactly)
{
    struct Case
    {
        qint64 size;
        QStringList ranges;
    };
    // Both ends of a range are inclusive: 1001 bytes need a second range, 1000-1000, for the last
    // byte, while exactly 1000 need only one. Size 0 asks for nothing at all and must still
    // produce a file.
    const Case cases[] = {
        { 0, {} },
        { 1, { QStringLiteral("0-0") } },
        { 999, { QStringLiteral("0-998") } },
        { 1000, { QStringLiteral("0-999") } },
        { 1001, { QStringLiteral("0-999"), QStringLiteral("1000-1000") } },
        { 2500,
            { QStringLiteral("0-999"), QStringLiteral("1000-1999"), QStringLiteral("2000-2499") } },
    };
    for (const Case& row : cases)
    {
        const QString path = QStringLiteral("file/%1").arg(row.size);
        const QString target = folder.filePath(QStringLiteral("sub/dir/%1.bin").arg(row.size));
        auto downloader = Make(path, target, static_cast<unsigned long long>(row.size));
        // Marks where this row's requests begin in the shared log.
        const int before = Gets().size();
        downloader->Execute();
        EXPECT_EQ(Reports(), std::vector<ResponseCode>{ RC_OK }) << row.size;
        EXPECT_TRUE(downloader->IsDownloaded());
        EXPECT_EQ(ReadAll(target), FaultServer::Content(row.size)) << row.size;
        // For size 0 there are no bytes to compare, so this is what shows that the empty file was
        // made.
        EXPECT_TRUE(QFileInfo(target).isFile());
        EXPECT_FALSE(QFileInfo::exists(downloader->PartialPath()));
        EXPECT_EQ(downloader->m_downloadedBytes.load(), row.size);
        QStringList ranges;
        // The range is the third field of a log entry, after the method and the path.
        for (const QString& request : Gets().mid(before))
            ranges << request.section(QLatin1Char(' '), 2);
        // Ranges may reach the server in any order, so both lists are sorted as text before they
        // are compared.
        ranges.sort();
        QStringList expected = row.ranges;
        expected.sort();
        EXPECT_EQ(ranges, expected) << row.size;
    }
}

// A range counts only when the server answers it as asked; nothing else reaches the file.
TEST_F(FileDownloaderTest, AnswersThatAreNotTheRange)
{
    struct Case
    {
        const char* path;
        qint64 size;
        bool hasLength;
        ResponseCode code;
    };
    // With ranges of 1000, a full 2500-byte answer does not fit the first request and is refused,
    // while 800 bytes fit into the single range 0-799. Here error statuses and dropped connections
    // all end as RC_NETWORK_ERROR.
    const Case cases[] = {
        { "ignorerange/2500", 2500, true, RC_NETWORK_ERROR },
        // A single range that is the whole file is the same answer.
        { "ignorerange/800", 800, true, RC_OK },
        { "wrongrange/2500", 2500, true, RC_NETWORK_ERROR },
        { "drop/2500", 2500, true, RC_NETWORK_ERROR },
        { "status404/2500", 2500, true, RC_NETWORK_ERROR },
        { "status500/2500", 2500, true, RC_NETWORK_ERROR },
        // Without a known length: one plain GET.
        { "nolength/2500", 0, false, RC_OK },
        { "status404/2500", 0, false, RC_NETWORK_ERROR },
    };
    for (const Case& row : cases)
    {
        const QString target = folder.filePath(QStringLiteral("answer.bin"));
        // The rows share one target; without this, a file left by a successful row would break the
        // check that a failed row leaves none.
        QFile::remove(target);
        auto downloader =
            Make(QString::fromLatin1(row.path), target, static_cast<unsigned long long>(row.size));
        // Has to be set before Execute. With a known length, size 0 would mean an empty file and
        // no request.
        downloader->m_hasContentLength = row.hasLength;
        downloader->Execute();
        EXPECT_EQ(Reports(), std::vector<ResponseCode>{ row.code }) << row.path;
        // The expected size comes from the path because row.size is 0 when the length is unknown.
        if (row.code == RC_OK)
            EXPECT_EQ(ReadAll(target),
                FaultServer::Content(
                    QString::fromLatin1(row.path).section(QLatin1Char('/'), 1).toLongLong()))
                << row.path;
        else
            EXPECT_FALSE(QFileInfo::exists(target)) << row.path;
    }
}

TEST_F(FileDownloaderTest, ResumeFetchesWhatIsMissing)
{
    const QString target = folder.filePath(QStringLiteral("resumed.bin"));
    auto downloader = Make(QStringLiteral("failonce/2500"), target, 2500);
    downloader->Execute();
    EXPECT_EQ(Reports(), std::vector<ResponseCode>{ RC_NETWORK_ERROR });
    EXPECT_FALSE(downloader->IsDownloaded());
    EXPECT_FALSE(QFileInfo::exists(target));
    // Counts the requests of the failed run, so the check below sees only those made by the
    // resume.
    const int before = Gets().size();
    downloader->ResumeDownload();
    EXPECT_EQ(Reports(), std::vector<ResponseCode>{ RC_OK });
    EXPECT_EQ(ReadAll(target), FaultServer::Content(2500));
    EXPECT_LE(Gets().size() - before, 3);
    // Over both runs a range may be asked for twice at most: once by Execute and once by the
    // resume.
    for (const QString& range :
        { QStringLiteral("0-999"), QStringLiteral("1000-1999"), QStringLiteral("2000-2499") })
        EXPECT_LE(Gets().filter(range).size(), 2) << range.toStdString();

    // Done: a cancel changes nothing, a resume reports success again.
    LogCapture capture;
    // Cancelling a finished download only logs. Had it sent a report, the list below would hold
    // two entries and not the single RC_OK from the resume.
    downloader->CancelDownload(RC_CANCELED);
    downloader->ResumeDownload();
    EXPECT_EQ(Reports(), std::vector<ResponseCode>{ RC_OK });
    EXPECT_TRUE(
        capture.ContainsText("Cancel download file called, but file is already downloaded: '"
            + faults.Url(QStringLiteral("failonce/2500")).toStdString() + "'"));
    EXPECT_EQ(ReadAll(target), FaultServer::Content(2500));
}

// The old file stays whole while the new one is fetched and when the transfer is cancelled.
TEST_F(FileDownloaderTest, CancelWhileRunning)
{
    const QString target = folder.filePath(QStringLiteral("kept.bin"));
    {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old content");
    }
    auto downloader = Make(QStringLiteral("stall/2500"), target, 2500);
    downloader->Execute();
    // Waits until half of the 2500 bytes are counted, so the checks that follow run in the middle
    // of a transfer.
    ASSERT_TRUE(WaitUntil([&] { return downloader->m_downloadedBytes.load() >= 1250; }));
    EXPECT_EQ(ReadAll(target), QByteArray("old content"));

    LogCapture capture;
    // Resuming a running download is refused with a log entry, and no report has been made by the
    // time the call returns.
    downloader->ResumeDownload();
    EXPECT_TRUE(capture.ContainsText("Resume download file: download was not stopped: '"
        + faults.Url(QStringLiteral("stall/2500")).toStdString() + "'"));
    EXPECT_TRUE(reports.empty());

    // The code passed in is the one reported.
    downloader->CancelDownload(RC_CANCELED);
    EXPECT_EQ(Reports(), std::vector<ResponseCode>{ RC_CANCELED });
    // A download that is already cancelled reports again on each cancel, unlike a finished one.
    downloader->CancelDownload(RC_CANCELED);
    EXPECT_EQ(Reports(), std::vector<ResponseCode>{ RC_CANCELED });
    EXPECT_EQ(ReadAll(target), QByteArray("old content"));
    EXPECT_FALSE(downloader->IsDownloaded());
}

TEST_F(FileDownloaderTest, UnwritableDestination)
{
    // A folder where the file should be cannot be prepared.
    const QString target = folder.filePath(QStringLiteral("folder.bin"));
    // The folder takes the name of the partial file, not of the target, so it is the .part file
    // that cannot be opened.
    QDir().mkpath(target + QStringLiteral(".part"));
    auto downloader = Make(QStringLiteral("file/10"), target, 10);
    downloader->Execute();
    EXPECT_EQ(Reports(), std::vector<ResponseCode>{ RC_FILE_SYSTEM_ERROR });
    // The destination is prepared before any request, so a failure there costs no network traffic.
    EXPECT_TRUE(Gets().isEmpty());
}
