// Single requests and single-file downloads against nginx and the fault server. No batch
// runs in this executable: the connection check's fallback URL must still be empty.
#include "core/download/DownloadManager.h"
#include "core/download/IReplyRequest.h"

#include "tests/support/EventWait.h"
#include "tests/support/FaultServer.h"
#include "tests/support/HttpServers.h"
#include "tests/support/LogCapture.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace TarvoInstaller::Core::DownloadManager;
using namespace TarvoInstaller::Test;

namespace {

// gtest builds a new fixture for every test, so a timeout or retry count set on manager, and the
// files in folder, do not carry over to the next test. Calls that return an IReplyRequest go
// through Wait, which turns the finished signal into a returned NetResponse; GetFile and
// CheckInternetConnection hand back their result directly.
class DownloadManagerTest : public ::testing::Test
{
protected:
    // A fatal failure in SetUp makes gtest skip the test body, so no request is sent when the
    // server setup is invalid.
    void SetUp() override { ASSERT_TRUE(nginx.IsValid()); }

    // Takes ownership of handle and deletes it, so a caller must not use it afterwards. On a
    // timeout it still returns, with a default NetResponse whose code is RC_OK; the failure then
    // shows through the expectations in here, not through the caller's check of the code.
    NetResponse Wait(IReplyRequest* handle)
    {
        NetResponse result;
        int count = 0;
        QObject::connect(handle, &IReplyRequest::finished, [&](const NetResponse& response) {
            result = response;
            ++count;
        });
        EXPECT_TRUE(WaitUntil([&] { return count > 0; }));
        // finished comes once.
        WaitUntil([] { return false; }, 50);
        // A second signal during the extra wait would raise count to 2 and overwrite result.
        EXPECT_EQ(count, 1);
        // The lambda holds references to result and count, so the sender has to go before those
        // locals do.
        delete handle;
        return result;
    }

    QString Path(const QString& name) const { return folder.filePath(name); }

    NginxServer nginx = NginxServer::FromEnvironment("TARVO_TEST_NGINX");
    QTemporaryDir folder;
    DownloadManager manager;
};

} // namespace

TEST_F(DownloadManagerTest, ConnectionCheck)
{
    // Before any batch there is no URL to fall back on.
    EXPECT_FALSE(manager.CheckInternetConnection(QString()));
    nginx.WriteFile(QStringLiteral("check.txt"), "ok");
    EXPECT_TRUE(manager.CheckInternetConnection(nginx.Url(QStringLiteral("check.txt"))));
    EXPECT_FALSE(manager.CheckInternetConnection(nginx.Url(QStringLiteral("missing.txt"))));

    // The timeout given in the batch settings also bounds the connection check. The slow path
    // exceeds it, so the check returns false and logs the timeout, which tells this failure apart
    // from the missing file above.
    FaultServer faults;
    BatchSettings settings;
    settings.timeout = 300;
    manager.SetBatchSettings(settings);
    LogCapture capture;
    EXPECT_FALSE(manager.CheckInternetConnection(faults.Url(QStringLiteral("slow/1"))));
    EXPECT_TRUE(capture.ContainsText("DownloadManager check internet connection timeout"));
}

TEST_F(DownloadManagerTest, GetAndPostRequests)
{
    nginx.WriteFile(QStringLiteral("get.txt"), "get body");
    const NetResponse get = Wait(manager.GetRequest(nginx.Url(QStringLiteral("get.txt")), {}));
    EXPECT_EQ(get.responseCode, RC_OK);
    EXPECT_EQ(get.body, QByteArray("get body"));

    // The echo address sends the posted body back, so comparing the reply with the input covers
    // both directions of the transfer.
    const QByteArray bytes = PatternBytes(100000);
    const NetResponse post = Wait(manager.PostRequest(nginx.Url(QStringLiteral("echo")), bytes,
        { { "Content-Type", "application/octet-stream" } }));
    EXPECT_EQ(post.responseCode, RC_OK);
    EXPECT_EQ(post.body, bytes);

    // The seven characters become eleven bytes in UTF-8: two each for the u-umlaut and the sharp
    // s, three for the snowman, one for each of the others. Text sent in Latin-1 would lose the
    // snowman and fail the comparison.
    const QString text = QStringLiteral("gr\u00fc\u00dfe \u2603");
    const NetResponse postText =
        Wait(manager.PostRequest(nginx.Url(QStringLiteral("echo")), text, {}));
    EXPECT_EQ(postText.responseCode, RC_OK);
    EXPECT_EQ(postText.body, text.toUtf8());
}

TEST_F(DownloadManagerTest, FailedRequestsCarryTheErrorPage)
{
    FaultServer faults;
    // The three statuses all collapse to RC_ERROR, and the body the server sent is still handed to
    // the caller.
    for (const char* path : { "status404/1", "status400/1", "status500/1" })
    {
        const NetResponse response =
            Wait(manager.GetRequest(faults.Url(QString::fromLatin1(path)), {}));
        EXPECT_EQ(response.responseCode, RC_ERROR) << path;
        EXPECT_EQ(response.body, QByteArray("error page")) << path;
    }
    // Relies on nothing listening on local port 1. There is no server to send a page here, so only
    // the code is checked.
    const NetResponse refused = Wait(manager.GetRequest(QStringLiteral("http://127.0.0.1:1/"), {}));
    EXPECT_EQ(refused.responseCode, RC_ERROR);
}

TEST_F(DownloadManagerTest, FileDownloads)
{
    const QByteArray content = PatternBytes(300000, 3);
    nginx.WriteFile(QStringLiteral("files/a.bin"), content);
    const QString url = nginx.Url(QStringLiteral("files/a.bin"));

    // Missing folders are made.
    const QString nested = Path(QStringLiteral("x/y/a.bin"));
    // Overwriting is off, but the target does not exist yet, so the download is allowed.
    EXPECT_EQ(Wait(manager.GetFileAsync(Job(url, nested), false)).responseCode, RC_OK);
    EXPECT_EQ(ReadAll(nested), content);

    // An existing file is replaced only when allowed; the refusal reaches a caller who
    // connects after the call.
    EXPECT_EQ(Wait(manager.GetFileAsync(Job(url, nested), false)).responseCode,
        RC_FILE_SYSTEM_ERROR);
    // The blocking call refuses in the same way as the asynchronous one.
    EXPECT_EQ(manager.GetFile(Job(url, nested), false).responseCode, RC_FILE_SYSTEM_ERROR);
    // An empty target path is a file system error even with overwriting allowed.
    EXPECT_EQ(manager.GetFile(Job(url, QString()), true).responseCode, RC_FILE_SYSTEM_ERROR);
    const QString old = Path(QStringLiteral("old.bin"));
    nginx.WriteFile(QStringLiteral("files/b.bin"), "new");
    {
        // The inner scope closes the file, which flushes "old" to disk before the download
        // replaces it.
        QFile file(old);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old");
    }
    EXPECT_EQ(manager.GetFile(Job(nginx.Url(QStringLiteral("files/b.bin")), old), true)
                  .responseCode,
        RC_OK);
    EXPECT_EQ(ReadAll(old), QByteArray("new"));
    EXPECT_FALSE(QFileInfo::exists(old + QStringLiteral(".part")));
}

// What a failed download leaves: the old file as it was, no error page, no partial file.
TEST_F(DownloadManagerTest, FailedFileDownloadsKeepTheOldFile)
{
    FaultServer faults;
    struct Case
    {
        const char* path;
        ResponseCode code;
    };
    // An HTTP error or a dropped connection fails the download. A reply without a length, or one
    // that ignores ranges, is still a complete file for a single download and succeeds.
    const Case cases[] = { { "status404/10", RC_ERROR }, { "status400/10", RC_ERROR },
        { "status500/10", RC_ERROR }, { "drop/100000", RC_ERROR }, { "nolength/5000", RC_OK },
        { "ignorerange/5000", RC_OK } };
    for (const Case& row : cases)
    {
        // All rows share one target, which is rewritten to "previous" each time, so content left
        // by an earlier row cannot satisfy a later one.
        const QString target = Path(QStringLiteral("kept.bin"));
        {
            QFile file(target);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("previous");
        }
        const QString path = QString::fromLatin1(row.path);
        EXPECT_EQ(manager.GetFile(Job(faults.Url(path), target), true).responseCode, row.code)
            << row.path;
        // The number after the slash is the content size: "nolength/5000" expects the server's
        // 5000 bytes, while a failed row expects the text written above.
        const QByteArray expected = row.code == RC_OK
            ? FaultServer::Content(path.section(QLatin1Char('/'), 1, 1).toLongLong())
            : QByteArray("previous");
        EXPECT_EQ(ReadAll(target), expected) << row.path;
        EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral(".part"))) << row.path;
    }
}

// A new manager starts at 2 and accepts 0 to 10 inclusive. Values outside are ignored, not
// clamped: after 10 is set, -1 leaves 10, where clamping would give 0.
TEST_F(DownloadManagerTest, RetrySettingIsBounded)
{
    EXPECT_EQ(manager.GetDownloadRetryAttempts(), 2);
    manager.SetDownloadRetryAttempts(10);
    EXPECT_EQ(manager.GetDownloadRetryAttempts(), 10);
    manager.SetDownloadRetryAttempts(11);
    EXPECT_EQ(manager.GetDownloadRetryAttempts(), 10);
    manager.SetDownloadRetryAttempts(-1);
    EXPECT_EQ(manager.GetDownloadRetryAttempts(), 10);
    manager.SetDownloadRetryAttempts(0);
    EXPECT_EQ(manager.GetDownloadRetryAttempts(), 0);
}
