// The offline switch: refusals made locally, and nothing reaching the server.
#include "core/download/NetworkAccessManager.h"
#include "core/download/DownloadManager.h"
#include "core/download/ReplyRequest.h"

#include "tests/support/EventWait.h"
#include "tests/support/HttpServers.h"
#include "tests/support/ScopedEnvironment.h"

#include <QFileInfo>
#include <QNetworkReply>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace TarvoInstaller::Core::DownloadManager;
using namespace TarvoInstaller::Test;

namespace {

const char* const suppressVariable = "TARVO_SUPPRESS_INTERNET_CONNECTION";
const QByteArray suppressedBody(
    "<html><body><h1>Internet connection is suppressed</h1></body></html>");

class NetworkAccessManagerTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(nginx.IsValid()); }

    bool LoggedPath(const QString& path) const
    {
        for (const QString& line : nginx.AccessLog())
        {
            if (line.contains(path))
                return true;
        }
        return false;
    }

    NginxServer nginx = NginxServer::FromEnvironment("TARVO_TEST_NGINX");
};

NetResponse WaitFinished(IReplyRequest* handle)
{
    NetResponse result;
    bool done = false;
    QObject::connect(handle, &IReplyRequest::finished, [&](const NetResponse& response) {
        result = response;
        done = true;
    });
    EXPECT_TRUE(WaitUntil([&] { return done; }));
    delete handle;
    return result;
}

} // namespace

TEST_F(NetworkAccessManagerTest, SwitchValues)
{
    nginx.WriteFile(QStringLiteral("switch.txt"), "served");
    struct Case
    {
        const char* value;
        bool suppressed;
    };
    const Case cases[] = { { "1", true }, { "true", true }, { "TRUE", true }, { "tRuE", true },
        { "0", false }, { "", false }, { "yes", false }, { " 1", false }, { "true ", false } };
    for (const Case& row : cases)
    {
        ScopedEnvironment variable(suppressVariable, row.value);
        NetworkAccessManager manager;
        EXPECT_EQ(manager.IsInternetSuppressed(), row.suppressed) << row.value;
        QNetworkReply* reply =
            manager.get(QNetworkRequest(QUrl(nginx.Url(QStringLiteral("switch.txt")))));
        ASSERT_TRUE(WaitUntil([reply] { return reply->isFinished(); })) << row.value;
        EXPECT_EQ(reply->readAll(), row.suppressed ? suppressedBody : QByteArray("served"))
            << row.value;
        delete reply;
    }
}

TEST_F(NetworkAccessManagerTest, RefusalIsLocalAndComplete)
{
    ScopedEnvironment variable(suppressVariable, "1");
    NetworkAccessManager manager;
    QNetworkReply* reply =
        manager.get(QNetworkRequest(QUrl(nginx.Url(QStringLiteral("offline/get")))));
    std::vector<std::string> order;
    QObject::connect(reply, &QNetworkReply::readyRead, [&] { order.push_back("readyRead"); });
    QObject::connect(reply, &QNetworkReply::finished, [&] { order.push_back("finished"); });
    QObject::connect(reply, &QNetworkReply::errorOccurred, [&] { order.push_back("error"); });
    reply->abort();
    ASSERT_TRUE(WaitUntil([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<std::string>{ "readyRead", "finished" }));
    EXPECT_EQ(reply->error(), QNetworkReply::ContentAccessDenied);
    EXPECT_EQ(reply->errorString(), QStringLiteral("Internet connection is suppressed"));
    EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 403);
    EXPECT_EQ(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString(),
        QStringLiteral("Suppressed"));
    EXPECT_EQ(reply->header(QNetworkRequest::ContentTypeHeader).toString(),
        QStringLiteral("text/html"));
    EXPECT_EQ(reply->header(QNetworkRequest::ContentLengthHeader).toInt(), 68);
    EXPECT_TRUE(reply->isSequential());
    EXPECT_EQ(reply->bytesAvailable(), 68);

    std::vector<qint64> pieces;
    QByteArray body;
    char buffer[10];
    for (qint64 count = 0; (count = reply->read(buffer, sizeof buffer)) > 0;)
    {
        pieces.push_back(count);
        body.append(buffer, static_cast<int>(count));
    }
    EXPECT_EQ(pieces, (std::vector<qint64>{ 10, 10, 10, 10, 10, 10, 8 }));
    EXPECT_EQ(body, suppressedBody);
    EXPECT_EQ(reply->read(buffer, sizeof buffer), -1);
    delete reply;
    EXPECT_FALSE(LoggedPath(QStringLiteral("/offline/get")));
}

TEST_F(NetworkAccessManagerTest, SwitchIsReadWhenTheManagerIsMade)
{
    nginx.WriteFile(QStringLiteral("late.txt"), "late");
    std::unique_ptr<NetworkAccessManager> before;
    {
        ScopedEnvironment off(suppressVariable, "0");
        before = std::make_unique<NetworkAccessManager>();
    }
    ScopedEnvironment on(suppressVariable, "1");
    NetworkAccessManager after;
    QNetworkReply* open = before->get(QNetworkRequest(QUrl(nginx.Url(QStringLiteral("late.txt")))));
    QNetworkReply* refused =
        after.get(QNetworkRequest(QUrl(nginx.Url(QStringLiteral("late.txt")))));
    ASSERT_TRUE(WaitUntil([&] { return open->isFinished() && refused->isFinished(); }));
    EXPECT_EQ(open->error(), QNetworkReply::NoError);
    EXPECT_EQ(open->readAll(), QByteArray("late"));
    EXPECT_EQ(refused->error(), QNetworkReply::ContentAccessDenied);
    delete open;
    delete refused;
}

// Every operation of the download manager ends with its refusal code, and the server never
// hears of any of them.
TEST_F(NetworkAccessManagerTest, OfflineManagerSendsNothing)
{
    nginx.WriteFile(QStringLiteral("offline/file.bin"), "content");
    ScopedEnvironment on(suppressVariable, "true");
    QTemporaryDir folder;
    DownloadManager manager;

    const NetResponse get =
        WaitFinished(manager.GetRequest(nginx.Url(QStringLiteral("offline/file.bin")), {}));
    EXPECT_EQ(get.responseCode, RC_ERROR);
    EXPECT_EQ(get.body, suppressedBody);

    const NetResponse post = WaitFinished(
        manager.PostRequest(nginx.Url(QStringLiteral("offline/echo")), QStringLiteral("x"), {}));
    EXPECT_EQ(post.responseCode, RC_ERROR);

    const QString target = folder.filePath(QStringLiteral("single.bin"));
    EXPECT_EQ(manager.GetFile(Job(nginx.Url(QStringLiteral("offline/file.bin")), target), true)
                  .responseCode,
        RC_ERROR);
    // The refusal page is not kept as the file.
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral(".part")));

    const Job job(nginx.Url(QStringLiteral("offline/file.bin")),
        folder.filePath(QStringLiteral("batch.bin")));
    EXPECT_EQ(manager.GetFiles({ job }).responseCode, RC_NO_CONNECTION_ERROR);
    EXPECT_FALSE(QFileInfo::exists(job.filePath));
    EXPECT_FALSE(manager.CheckInternetConnection(nginx.Url(QStringLiteral("offline/file.bin"))));

    EXPECT_FALSE(LoggedPath(QStringLiteral("/offline/")));
}
