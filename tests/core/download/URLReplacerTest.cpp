// The URL replacement table, process-wide, so only here: what it gives and what is fetched.
#include "core/download/URLReplacer.h"
#include "core/download/DownloadManager.h"

#include "tests/support/EventWait.h"
#include "tests/support/HttpServers.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace TarvoInstaller::Core::DownloadManager;
using namespace TarvoInstaller::Test;

// Each row installs a whole table in m_replacements and asks the singleton for the resulting URL.
// QMap keeps its keys sorted, so the order of insertion has no say in which key is tried first.
TEST(URLReplacerTest, ReplacementTable)
{
    URLReplacer& replacer = URLReplacer::instance();
    struct Case
    {
        QMap<QString, QString> table;
        QString url;
        QString expected;
    };
    // The second row needs both occurrences of a replaced, not just the first. The fourth tells
    // one replacement from two: ab has its a replaced and becomes bb, while applying the key b as
    // well would turn that into aa.
    const Case cases[] = {
        { {}, QStringLiteral("http://a/b"), QStringLiteral("http://a/b") },
        { { { QStringLiteral("a"), QStringLiteral("X") } }, QStringLiteral("http://a/a"),
            QStringLiteral("http://X/X") },
        // Both keys occur: only the first in key order is applied.
        { { { QStringLiteral("host"), QStringLiteral("mirror") },
              { QStringLiteral("path"), QStringLiteral("other") } },
            QStringLiteral("http://host/path"), QStringLiteral("http://mirror/path") },
        { { { QStringLiteral("b"), QStringLiteral("a") },
              { QStringLiteral("a"), QStringLiteral("b") } },
            QStringLiteral("ab"), QStringLiteral("bb") },
        // Case-sensitive search.
        { { { QStringLiteral("HOST"), QStringLiteral("x") } }, QStringLiteral("http://host/"),
            QStringLiteral("http://host/") },
        // An empty key never matches everything.
        { { { QString(), QStringLiteral("x") } }, QStringLiteral("http://h/"),
            QStringLiteral("http://h/") },
    };
    for (const Case& row : cases)
    {
        replacer.m_replacements = row.table;
        EXPECT_EQ(replacer.GetReplacedUrl(row.url), row.expected) << row.url.toStdString();
    }
    // The table belongs to the one process-wide instance, so rows left here would rewrite URLs in
    // tests that run later.
    replacer.m_replacements.clear();
}

// The replacement applies to what is sent, single downloads and batches alike, never to the
// job; GetRequest is left alone.
TEST(URLReplacerTest, ReplacedUrlIsWhatIsFetched)
{
    const NginxServer nginx = NginxServer::FromEnvironment("TARVO_TEST_NGINX");
    ASSERT_TRUE(nginx.IsValid());
    nginx.WriteFile(QStringLiteral("replaced/real.bin"), "real");
    QTemporaryDir folder;
    DownloadManager manager;
    // The same key is set twice and the later value has to win. The key matches only part of the
    // address, so /replaced/nowhere.bin turns into /replaced/real.bin, the file written above; the
    // first value would lead to /replaced/wrong.bin.
    manager.SetReplaceUrl(QStringLiteral("/replaced/nowhere"), QStringLiteral("/replaced/wrong"));
    manager.SetReplaceUrl(QStringLiteral("/replaced/nowhere"), QStringLiteral("/replaced/real"));
    const QString url = nginx.Url(QStringLiteral("replaced/nowhere.bin"));

    const Job job(url, folder.filePath(QStringLiteral("single.bin")));
    EXPECT_EQ(manager.GetFile(job, true).responseCode, RC_OK);
    EXPECT_EQ(ReadAll(job.filePath), QByteArray("real"));

    const Job batchJob(url, folder.filePath(QStringLiteral("batch.bin")));
    EXPECT_EQ(manager.GetFiles({ batchJob }).responseCode, RC_OK);
    EXPECT_EQ(ReadAll(batchJob.filePath), QByteArray("real"));
    EXPECT_EQ(batchJob.url, url);

    // The test writes no nowhere.bin, so the RC_ERROR expected below shows that the original
    // address was requested; a replaced one would have found real.bin.
    IReplyRequest* reply = manager.GetRequest(url, {});
    NetResponse response;
    bool done = false;
    // The response is copied out of the signal's argument, so it can still be read after the reply
    // is deleted.
    QObject::connect(reply, &IReplyRequest::finished, [&](const NetResponse& r) {
        response = r;
        done = true;
    });
    ASSERT_TRUE(WaitUntil([&] { return done; }));
    delete reply;
    EXPECT_EQ(response.responseCode, RC_ERROR);
    URLReplacer::instance().m_replacements.clear();
}
