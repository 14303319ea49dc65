#include "app/ProxyOption.h"

#include "core/download/DownloadManager.h"
#include "installclient/Proxy.h"
#include "tests/support/ScopedEnvironment.h"

#include <QList>
#include <QNetworkProxy>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace TarvoInstaller;
using Parser = Core::CommandLine::BootstrapperInstallerCommandLineParser;
using TarvoInstaller::Test::ScopedEnvironment;

namespace {

struct ReadCase
{
    const char* name;
    const char* option;
    const char* httpsProxy;
    const char* httpProxy;
    const char* host;
    quint16 port;
    const char* user;
    const char* password;
};

TEST(ProxyOptionTest, CredentialsComeFromTheOptionOrAMatchingEnvironmentProxy)
{
    const QList<ReadCase> cases{
        { "credentials in the option", "http://ann:secret@proxy.local:3128", "", "", "proxy.local",
            3128, "ann", "secret" },
        { "host only", "proxy.local", "", "", "proxy.local", 0, "", "" },
        { "from https_proxy", "proxy.local:3128", "http://bob:p%40ss@proxy.local:3128", "",
            "proxy.local", 3128, "bob", "p@ss" },
        { "from http_proxy", "proxy.local:3128", "", "bob:pw@PROXY.local:3128", "proxy.local", 3128,
            "bob", "pw" },
        { "environment names another host", "proxy.local:3128", "http://bob:pw@other:3128", "",
            "proxy.local", 3128, "", "" },
        { "environment names another port", "proxy.local:3128", "http://bob:pw@proxy.local:8080",
            "", "proxy.local", 3128, "", "" },
        { "option credentials win", "ann:secret@proxy.local:3128", "http://bob:pw@proxy.local:3128",
            "", "proxy.local", 3128, "ann", "secret" },
    };
    for (const ReadCase& row : cases)
    {
        SCOPED_TRACE(row.name);
        const ScopedEnvironment https("https_proxy", row.httpsProxy, !*row.httpsProxy);
        const ScopedEnvironment http("http_proxy", row.httpProxy, !*row.httpProxy);
        Parser parser;
        ASSERT_TRUE(parser.Parse({ "installer", QStringLiteral("--proxy=") + row.option }));
        const Core::CommandLine::Proxy proxy = InstallClient::ReadProxyOption(parser);
        EXPECT_EQ(proxy.host, QString::fromUtf8(row.host));
        EXPECT_EQ(proxy.port, row.port);
        EXPECT_EQ(proxy.user, QString::fromUtf8(row.user));
        EXPECT_EQ(proxy.password, QString::fromUtf8(row.password));
    }
}

TEST(ProxyOptionTest, AppliedProxyKeepsNoCredentialsOutsideTheDownloadManager)
{
    Core::DownloadManager::DownloadManager manager;
    InstallClient::Proxy proxy(&manager);
    QSignalSpy changed(&proxy, &InstallClient::Proxy::ProxyChanged);
    Core::CommandLine::Proxy value{ "proxy.local", 3128, "ann", "secret" };
    InstallClient::ApplyProxy(value, proxy);

    EXPECT_EQ(proxy.mode, InstallClient::CustomProxy);
    EXPECT_EQ(proxy.server, "proxy.local");
    EXPECT_EQ(proxy.port, 3128);
    EXPECT_EQ(changed.count(), 1);
    const QNetworkProxy applied = QNetworkProxy::applicationProxy();
    EXPECT_EQ(applied.hostName(), "proxy.local");
    EXPECT_EQ(applied.port(), 3128);
    EXPECT_EQ(applied.user(), "ann");
    EXPECT_EQ(applied.password(), "secret");
    EXPECT_EQ(value.user, QString(19, ' '));
    EXPECT_EQ(value.password, QString(19, ' '));
}

} // namespace
