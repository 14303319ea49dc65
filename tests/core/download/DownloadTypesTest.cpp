// Records, result names and the crossing of records between threads.
#include "core/download/DownloadTypes.h"

#include "tests/support/EventWait.h"

#include <QThread>

#include <gtest/gtest.h>

using namespace TarvoInstaller::Core::DownloadManager;
using namespace TarvoInstaller::Test;

namespace {

// Its signal passes both records by value, so a connection across threads has to copy them through
// Qt's metatype system. The .moc include at the end supplies the code Q_OBJECT needs.
class Emitter : public QObject
{
    Q_OBJECT
signals:
    void Sent(Job job, NetResponse response);
};

} // namespace

TEST(DownloadTypesTest, ResponseCodeNamesAreIndexedByValue)
{
    const char* names[] = { "RC_OK", "RC_ERROR", "RC_CANCELED", "RC_FILE_SYSTEM_ERROR",
        "RC_RESOURCE_NOT_EXIST", "RC_NETWORK_ERROR", "RC_TIMEOUT_ERROR", "RC_AUTORIZATION_ERROR",
        "RC_JOB_NOT_EXIST_ERROR", "RC_CHECKSUM_MISMATCH_ERROR", "RC_NO_CONNECTION_ERROR",
        "RC_CONNECTION_LOST_ERROR" };
    // The position in names is the expected enum value, so value 6 must read "RC_TIMEOUT_ERROR"
    // both in the table and through the function.
    for (int value = 0; value < 12; ++value)
    {
        EXPECT_EQ(ResponseCodeText[value], QString::fromLatin1(names[value])) << value;
        EXPECT_EQ(ResponseCodeName(static_cast<ResponseCode>(value)), ResponseCodeText[value]);
    }
    // The table has to be readable one past the last code and be empty there.
    EXPECT_TRUE(ResponseCodeText[12].isEmpty());
    EXPECT_TRUE(ResponseCodeName(static_cast<ResponseCode>(12)).isEmpty());
    EXPECT_TRUE(ResponseCodeName(static_cast<ResponseCode>(-1)).isEmpty());
}

TEST(DownloadTypesTest, DefaultResponseAndMovedJob)
{
    const NetResponse response;
    EXPECT_EQ(response.responseCode, RC_OK);
    EXPECT_TRUE(response.body.isEmpty());

    Job source(QStringLiteral("http://h/a"), QStringLiteral("/tmp/a"));
    // Moving must empty both strings of the source, which the language alone does not promise for
    // a class.
    Job moved(std::move(source));
    EXPECT_EQ(moved.url, QStringLiteral("http://h/a"));
    EXPECT_TRUE(source.url.isEmpty());
    EXPECT_TRUE(source.filePath.isEmpty());
    Job assigned;
    assigned = std::move(moved);
    EXPECT_EQ(assigned.filePath, QStringLiteral("/tmp/a"));
    EXPECT_TRUE(moved.url.isEmpty() && moved.filePath.isEmpty());
}

TEST(DownloadTypesTest, RecordsCrossThreadsIntact)
{
    EXPECT_EQ(QMetaType::type("Job"), qMetaTypeId<Job>());
    EXPECT_EQ(QMetaType::type("NetResponse"), qMetaTypeId<NetResponse>());
    // Zero is what Qt returns for a name it does not know.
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
    // As context object in the test's thread, it makes the lambda run here and not in the
    // emitter's thread.
    QObject receiver;
    QObject::connect(&emitter, &Emitter::Sent, &receiver, [&](Job job, NetResponse r) {
        EXPECT_EQ(QThread::currentThread(), receiver.thread());
        received = job;
        response = r;
        arrived = true;
    });
    // Posts the emit to the emitter's thread; a direct emit would run in the test's thread
    // instead.
    QMetaObject::invokeMethod(&emitter, [&emitter] {
        emit emitter.Sent(Job(QStringLiteral("u"), QStringLiteral("p")),
            NetResponse{ RC_NETWORK_ERROR, "body" });
    });
    EXPECT_TRUE(WaitUntil([&] { return arrived; }));
    // Stops the event loop and waits for the thread to end, before emitter and thread are
    // destroyed.
    thread.quit();
    thread.wait();
    EXPECT_EQ(received.url, QStringLiteral("u"));
    EXPECT_EQ(received.filePath, QStringLiteral("p"));
    EXPECT_EQ(response.responseCode, RC_NETWORK_ERROR);
    EXPECT_EQ(response.body, QByteArray("body"));
}

#include "DownloadTypesTest.moc"
