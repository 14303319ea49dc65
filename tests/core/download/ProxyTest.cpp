// Proxies named by the environment, and transfers through tinyproxy with and without basic
// authentication. The application proxy is process-wide, so these live here alone.
#include "core/download/DownloadManager.h"

#include "tests/support/HttpServers.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedEnvironment.h"

#include <QNetworkProxy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace TarvoInstaller::Core::DownloadManager;
using namespace TarvoInstaller::Test;

namespace {

bool AnyLineContains(const LogCapture& capture, const std::string& text)
{
    for (const std::string& line : capture.Lines())
    {
        if (line.find(text) != std::string::npos)
            return true;
    }
    return false;
}

} // namespace

TEST(ProxyTest, EnvironmentNamesTheProxy)
{
    struct Case
    {
        const char* http;
        const char* all;
        const char* https;
        QNetworkProxy::ProxyType type;
        const char* host;
        quint16 port;
        const char* user;
        const char* password;
    };
    const Case cases[] = {
        { "", "", "", QNetworkProxy::NoProxy, "", 0, "", "" },
        { "http://proxy.test:3128", "", "", QNetworkProxy::HttpProxy, "proxy.test", 3128, "", "" },
        { "proxy.test", "", "", QNetworkProxy::HttpProxy, "proxy.test", 8080, "", "" },
        { "", "http://all.test:1", "http://secure.test:2", QNetworkProxy::HttpProxy, "all.test", 1,
            "", "" },
        { "", "", "http://secure.test:2", QNetworkProxy::HttpProxy, "secure.test", 2, "", "" },
        { "http://user@proxy.test:4", "", "", QNetworkProxy::HttpProxy, "proxy.test", 4, "", "" },
        { "http://us%20er:pa%40ss@proxy.test:5", "", "", QNetworkProxy::HttpProxy, "proxy.test", 5,
            "us er", "pa@ss" },
    };
    for (const Case& row : cases)
    {
        ScopedEnvironment http("http_proxy", row.http);
        ScopedEnvironment all("all_proxy", row.all);
        ScopedEnvironment https("https_proxy", row.https);
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
        LogCapture capture;
        DownloadManager manager;
        const QNetworkProxy proxy = QNetworkProxy::applicationProxy();
        EXPECT_EQ(proxy.type(), row.type) << row.http;
        EXPECT_EQ(proxy.hostName().toStdString(), row.host) << row.http;
        EXPECT_EQ(proxy.port(), row.port) << row.http;
        EXPECT_EQ(proxy.user().toStdString(), row.user) << row.http;
        EXPECT_EQ(proxy.password().toStdString(), row.password) << row.http;
        if (*row.password)
        {
            EXPECT_FALSE(AnyLineContains(capture, row.password));
            EXPECT_FALSE(AnyLineContains(capture, "pa%40ss"));
            EXPECT_TRUE(capture.ContainsText("DownloadManager set proxy login/password"));
        }
        if (row.type == QNetworkProxy::HttpProxy)
        {
            EXPECT_TRUE(capture.ContainsText("Proxy configuration is set to ["
                + std::string(row.host) + ":" + std::to_string(row.port) + "]"));
        }
    }
    DownloadManager manager;
    manager.SetUseSystemProxy(false);
    EXPECT_EQ(QNetworkProxy::applicationProxy().type(), QNetworkProxy::NoProxy);
}

// Each transfer goes through the proxy the environment names; the proxy's log shows it.
TEST(ProxyTest, TransfersGoThroughTinyproxy)
{
    const NginxServer nginx = NginxServer::FromEnvironment("TARVO_TEST_NGINX");
    const ProxyServer open = ProxyServer::FromEnvironment("TARVO_TEST_PROXY");
    const ProxyServer guarded = ProxyServer::FromEnvironment("TARVO_TEST_AUTH_PROXY");
    ASSERT_TRUE(nginx.IsValid() && open.IsValid() && guarded.IsValid());
    const QByteArray content = PatternBytes(200000);
    nginx.WriteFile(QStringLiteral("proxied/a.bin"), content);
    QTemporaryDir folder;

    struct Case
    {
        QString proxy;
        const ProxyServer* server;
        const char* file;
        ResponseCode single;
        ResponseCode batch;
    };
    const QString port = QString::number(open.port);
    const QString guardedPort = QString::number(guarded.port);
    const Case cases[] = {
        { QStringLiteral("http://127.0.0.1:") + port, &open, "open", RC_OK, RC_OK },
        { QStringLiteral("http://tarvo:pr0xy-s3cret@127.0.0.1:") + guardedPort, &guarded, "guarded",
            RC_OK, RC_OK },
        { QStringLiteral("http://127.0.0.1:") + guardedPort, &guarded, "refused", RC_ERROR,
            RC_NO_CONNECTION_ERROR },
        { QStringLiteral("http://tarvo:wrong@127.0.0.1:") + guardedPort, &guarded, "wrong",
            RC_ERROR, RC_NO_CONNECTION_ERROR },
    };
    for (const Case& row : cases)
    {
        ScopedEnvironment variable("http_proxy", row.proxy.toUtf8());
        LogCapture capture;
        DownloadManager manager;
        const QString url =
            nginx.ProxiedUrl(QStringLiteral("proxied/a.bin?") + QLatin1String(row.file));
        const QString single = folder.filePath(QLatin1String(row.file) + QStringLiteral("-single"));
        const QString batch = folder.filePath(QLatin1String(row.file) + QStringLiteral("-batch"));
        EXPECT_EQ(manager.GetFile(Job(url, single), true).responseCode, row.single) << row.file;
        EXPECT_EQ(manager.GetFiles({ Job(url, batch) }).responseCode, row.batch) << row.file;
        if (row.single == RC_OK)
        {
            EXPECT_EQ(ReadAll(single), content) << row.file;
            EXPECT_EQ(ReadAll(batch), content) << row.file;
        }
        EXPECT_TRUE(
            row.server->Log().contains(QStringLiteral("/proxied/a.bin?") + QLatin1String(row.file)))
            << row.file;
        EXPECT_FALSE(AnyLineContains(capture, "pr0xy-s3cret")) << row.file;
    }
}

// A URL that carries credentials is logged with its password masked.
TEST(ProxyTest, CredentialsInUrlsAreMaskedInLogs)
{
    const NginxServer nginx = NginxServer::FromEnvironment("TARVO_TEST_NGINX");
    nginx.WriteFile(QStringLiteral("masked.bin"), "m");
    QTemporaryDir folder;
    ScopedEnvironment variable("http_proxy", "", true);
    LogCapture capture;
    DownloadManager manager;
    manager.SetUseSystemProxy(false);
    const QString url =
        QStringLiteral("http://user:hunter2@127.0.0.1:%1/masked.bin").arg(nginx.port);
    EXPECT_EQ(manager.GetFile(Job(url, folder.filePath(QStringLiteral("a"))), true).responseCode,
        RC_OK);
    EXPECT_EQ(manager.GetFiles({ Job(url, folder.filePath(QStringLiteral("b"))) }).responseCode,
        RC_OK);
    // Failures log the URL too.
    const QString missing =
        QStringLiteral("http://user:hunter2@127.0.0.1:%1/missing.bin").arg(nginx.port);
    EXPECT_EQ(manager.GetFile(Job(missing, folder.filePath(QStringLiteral("c"))), true)
                  .responseCode,
        RC_ERROR);
    manager.SetDownloadRetryAttempts(0);
    EXPECT_EQ(manager
                  .GetFiles({ Job(url, folder.filePath(QStringLiteral("d"))),
                      Job(missing, folder.filePath(QStringLiteral("e"))) })
                  .responseCode,
        RC_NETWORK_ERROR);
    EXPECT_FALSE(AnyLineContains(capture, "hunter2"));
    EXPECT_TRUE(AnyLineContains(capture, "user:***@127.0.0.1"));
}
