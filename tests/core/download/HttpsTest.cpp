// HTTPS with a certificate of the tests' own CA, which only this process trusts, and a
// certificate of an unknown authority, which is refused. The trust store is process-wide,
// so these live here alone.
#include "core/download/DownloadManager.h"
#include "core/download/IReplyRequest.h"

#include "tests/support/EventWait.h"
#include "tests/support/HttpServers.h"

#include <QFileInfo>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace TarvoInstaller::Core::DownloadManager;
using namespace TarvoInstaller::Test;

TEST(HttpsTest, TrustedAndUnknownAuthorities)
{
    const NginxServer nginx = NginxServer::FromEnvironment("TARVO_TEST_NGINX");
    ASSERT_TRUE(nginx.IsValid());
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    const QList<QSslCertificate> ca = QSslCertificate::fromPath(nginx.CaPath());
    ASSERT_EQ(ca.size(), 1);
    configuration.addCaCertificates(ca);
    QSslConfiguration::setDefaultConfiguration(configuration);

    const QByteArray content = PatternBytes(150000, 5);
    nginx.WriteFile(QStringLiteral("tls/a.bin"), content);
    QTemporaryDir folder;
    DownloadManager manager;
    BatchSettings settings;
    settings.timeout = 2000;
    settings.chunkSize = 40000;
    manager.SetBatchSettings(settings);
    manager.SetDownloadRetryAttempts(0);

    struct Case
    {
        QString url;
        ResponseCode single;
        ResponseCode batch;
    };
    const Case cases[] = { { nginx.HttpsUrl(QStringLiteral("tls/a.bin")), RC_OK, RC_OK },
        { nginx.ForeignUrl(QStringLiteral("tls/a.bin")), RC_ERROR, RC_NO_CONNECTION_ERROR } };
    int index = 0;
    for (const Case& row : cases)
    {
        const QString single = folder.filePath(QStringLiteral("single%1").arg(index));
        const QString batch = folder.filePath(QStringLiteral("batch%1").arg(index++));
        EXPECT_EQ(manager.GetFile(Job(row.url, single), true).responseCode, row.single)
            << row.url.toStdString();
        EXPECT_EQ(manager.GetFiles({ Job(row.url, batch) }).responseCode, row.batch)
            << row.url.toStdString();
        EXPECT_EQ(manager.CheckInternetConnection(row.url), row.single == RC_OK);
        if (row.single == RC_OK)
        {
            EXPECT_EQ(ReadAll(single), content);
            EXPECT_EQ(ReadAll(batch), content);
        }
        else
        {
            EXPECT_FALSE(QFileInfo::exists(single));
            EXPECT_FALSE(QFileInfo::exists(batch));
        }
        IReplyRequest* reply = manager.GetRequest(row.url, {});
        NetResponse response;
        bool done = false;
        QObject::connect(reply, &IReplyRequest::finished, [&](const NetResponse& r) {
            response = r;
            done = true;
        });
        ASSERT_TRUE(WaitUntil([&] { return done; }));
        delete reply;
        EXPECT_EQ(response.responseCode, row.single);
    }
}
