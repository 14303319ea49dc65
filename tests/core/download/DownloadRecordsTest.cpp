// Records, result names, the URL replacement table (process-wide, so only here) and the
// crossing of records between threads.
#include "core/download/DownloadManager.h"
#include "core/download/DownloadTypes.h"
#include "core/download/URLReplacer.h"

#include "tests/support/EventWait.h"
#include "tests/support/HttpServers.h"

#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

using namespace TarvoInstaller::Core::DownloadManager;
using namespace TarvoInstaller::Test;

namespace {

// Carries both records by value in one signal. When sender and receiver live in different threads,
// Qt queues the call and copies the arguments through their metatypes, which is what the thread
// test exercises. Q_OBJECT in a source file needs the .moc include at the end.
class Emitter : public QObject
{
    Q_OBJECT
signals:
    void Sent(Job job, NetResponse response);
};

} // namespace

// Ties each name to its numeric value, 0 for RC_OK up to 11 for RC_CONNECTION_LOST_ERROR.
// Inserting or reordering codes without changing the text table to match fails here.
TEST(DownloadRecordsTest, ResponseCodeNamesAreIndexedByValue)
{
    const char* names[] = { "RC_OK", "RC_ERROR", "RC_CANCELED", "RC_FILE_SYSTEM_ERROR",
        "RC_RESOURCE_NOT_EXIST", "RC_NETWORK_ERROR", "RC_TIMEOUT_ERROR", "RC_AUTORIZATION_ERROR",
        "RC_JOB_NOT_EXIST_ERROR", "RC_CHECKSUM_MISMATCH_ERROR", "RC_NO_CONNECTION_ERROR",
        "RC_CONNECTION_LOST_ERROR" };
    for (int value = 0; value < 12; ++value)
    {
        EXPECT_EQ(ResponseCodeText[value], QString::fromLatin1(names[value])) << value;
        EXPECT_EQ(ResponseCodeName(static_cast<ResponseCode>(value)), ResponseCodeText[value]);
    }
    // Index 12 is read straight from the table, so the table must keep an empty entry after the
    // last name. ResponseCodeName must also give an empty string for values beyond either end.
    EXPECT_TRUE(ResponseCodeText[12].isEmpty());
    EXPECT_TRUE(ResponseCodeName(static_cast<ResponseCode>(12)).isEmpty());
    EXPECT_TRUE(ResponseCodeName(static_cast<ResponseCode>(-1)).isEmpty());
}

TEST(DownloadRecordsTest, DefaultResponseAndMovedJob)
{
    const NetResponse response;
    EXPECT_EQ(response.responseCode, RC_OK);
    EXPECT_TRUE(response.body.isEmpty());

    Job source(QStringLiteral("http://h/a"), QStringLiteral("/tmp/a"));
    // The moved-from Job is read afterwards because its state is part of the contract: both
    // strings must end up empty, after move construction here and after move assignment below.
    Job moved(std::move(source));
    EXPECT_EQ(moved.url, QStringLiteral("http://h/a"));
    EXPECT_TRUE(source.url.isEmpty());
    EXPECT_TRUE(source.filePath.isEmpty());
    Job assigned;
    assigned = std::move(moved);
    EXPECT_EQ(assigned.filePath, QStringLiteral("/tmp/a"));
    EXPECT_TRUE(moved.url.isEmpty() && moved.filePath.isEmpty());
}

TEST(DownloadRecordsTest, RecordsCrossThreadsIntact)
{
    // Looks the type up by the bare name used in the signal's signature and expects the same id as
    // the C++ type. QMetaType::type returns 0 for an unregistered name, which is what the enum
    // check guards against.
    EXPECT_EQ(QMetaType::type("Job"), qMetaTypeId<Job>());
    EXPECT_EQ(QMetaType::type("NetResponse"), qMetaTypeId<NetResponse>());
    EXPECT_NE(QMetaType::type("Core::DownloadManager::ResponseCode"), 0);
    EXPECT_TRUE(QMetaType::typeFlags(QMetaType::type("Core::DownloadManager::ResponseCode"))
                    .testFlag(QMetaType::IsEnumeration));

    QThread thread;
    Emitter emitter;
    emitter.moveToThread(&thread);
    thread.start();
    Job received;
    NetResponse response;
    bool arrived = false;
    // Lives in the test's thread and is the context object of the connection, so the lambda runs
    // in this thread. That is why received, response and arrived need no lock.
    QObject receiver;
    QObject::connect(&emitter, &Emitter::Sent, &receiver, [&](Job job, NetResponse r) {
        EXPECT_EQ(QThread::currentThread(), receiver.thread());
        received = job;
        response = r;
        arrived = true;
    });
    // Emitter lives in the other thread, so this call is queued and the signal is emitted over
    // there.
    QMetaObject::invokeMethod(&emitter, [&emitter] {
        emit emitter.Sent(Job(QStringLiteral("u"), QStringLiteral("p")),
            NetResponse{ RC_NETWORK_ERROR, "body" });
    });
    // The queued signal is delivered only while this thread processes events. A non-fatal check
    // lets the thread still be stopped below if nothing arrives.
    EXPECT_TRUE(WaitUntil([&] { return arrived; }));
    // The thread must have finished before its QThread object is destroyed at the end of the test;
    // destroying a running one aborts the process.
    thread.quit();
    thread.wait();
    EXPECT_EQ(received.url, QStringLiteral("u"));
    EXPECT_EQ(received.filePath, QStringLiteral("p"));
    EXPECT_EQ(response.responseCode, RC_NETWORK_ERROR);
    EXPECT_EQ(response.body, QByteArray("body"));
}

TEST(DownloadRecordsTest, ReplacementTable)
{
    // This is one instance for the whole process, so the table is cleared at the end to keep the
    // rows out of later tests.
    URLReplacer& replacer = URLReplacer::instance();
    struct Case
    {
        QMap<QString, QString> table;
        QString url;
        QString expected;
    };
    // One key at most is applied, at all its occurrences, and the result is not searched again.
    // With b to a and a to b, "ab" is handled by the key "a", first in map order, and gives "bb";
    // going on to the key "b" would turn that into "aa".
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
    replacer.m_replacements.clear();
}

// The replacement applies to what is sent, single downloads and batches alike, never to the
// job; GetRequest is left alone.
TEST(DownloadRecordsTest, ReplacedUrlIsWhatIsFetched)
{
    const NginxServer nginx = NginxServer::FromEnvironment("TARVO_TEST_NGINX");
    ASSERT_TRUE(nginx.IsValid());
    nginx.WriteFile(QStringLiteral("replaced/real.bin"), "real");
    QTemporaryDir folder;
    DownloadManager manager;
    // Setting the same key twice keeps the later value. The address of nowhere.bin therefore
    // becomes that of real.bin, the file written above; had the first value stayed, the download
    // would look for wrong.bin and fail.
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

    // The caller owns the reply and deletes it once the response has been copied out.
    IReplyRequest* reply = manager.GetRequest(url, {});
    NetResponse response;
    bool done = false;
    QObject::connect(reply, &IReplyRequest::finished, [&](const NetResponse& r) {
        response = r;
        done = true;
    });
    ASSERT_TRUE(WaitUntil([&] { return done; }));
    delete reply;
    // The unreplaced address names a file this test never put on the server, so an error shows
    // that GetRequest sent the URL as given.
    EXPECT_EQ(response.responseCode, RC_ERROR);
    // The table belongs to the process-wide instance and outlives manager, so it has to be emptied
    // here.
    URLReplacer::instance().m_replacements.clear();
}

#include "DownloadRecordsTest.moc"
