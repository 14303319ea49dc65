// Readers run on the global thread pool while product graphs load: first use of the name
// tables and patterns from many threads at once, and schema errors reaching the thread
// that waits.

#include "manifestloader/ManifestLoader.h"
#include "manifestloader/PayloadReaders.h"
#include "tests/manifestloader/ReaderTestSupport.h"

#include <QtConcurrent>

#include <gtest/gtest.h>

#include <string>

using namespace TarvoInstaller;
using namespace TarvoInstaller::ManifestLoader;

namespace {

// Runs on a worker thread and packs both results into one string, so the caller compares a single
// value. The index goes into the id, which makes a result mixed up between threads visible.
std::string ReadOnce(int index)
{
    Test::ParsedJson const header(R"({"id":"c)" + std::to_string(index)
        + R"(","version":"1.0","type":"component","language":"de"})");
    Test::ParsedJson const payload(R"({"fileName":"f","sha256":"ab","algorithm":"SHA512"})");
    DataModel::Manifest const manifest = JsonObjectToManifest(header.Object());
    DataModel::CheckSum const checkSum = JsonObjectToCheckSum(payload.Object());
    return manifest.GetObjectId().toStdString() + "/"
        + std::to_string(static_cast<int>(checkSum.GetAlgorithm()));
}

} // namespace

TEST(ConcurrentReading, TablesAndPatternsServeManyThreadsFromTheFirstUse)
{
    // A pool of its own with 8 threads gets 64 tasks, so several can reach the shared tables at
    // once.
    QThreadPool pool;
    pool.setMaxThreadCount(8);
    QList<QFuture<std::string>> futures;
    for (int index = 0; index < 64; ++index)
        futures.append(QtConcurrent::run(&pool, ReadOnce, index));
    // result() blocks until that task is done. For index 5 the text is c5,v=1.0,l=de-de/2: the
    // language de is completed to de-de, and 2 is the number of SHA512 in its enumeration.
    for (int index = 0; index < futures.size(); ++index)
        EXPECT_EQ(futures[index].result(), "c" + std::to_string(index) + ",v=1.0,l=de-de/2");
}

TEST(ConcurrentReading, ASchemaErrorReachesTheWaitingThreadWithItsText)
{
    // Runs on the global pool. The object lacks fileName, so the reader throws on the worker
    // thread.
    QFuture<void> future = QtConcurrent::run([] {
        TarvoInstaller::Test::ParsedJson const json(R"({"url":"x"})");
        JsonObjectToPayload(json.Object());
    });
    try
    {
        // Rethrows in this thread what the worker threw, so the next line is reached only when
        // nothing was thrown.
        future.waitForFinished();
        ADD_FAILURE() << "nothing thrown";
    }
    catch (ManifestSchemaException const& e)
    {
        EXPECT_EQ(e.GetReason(),
            QStringLiteral("'N14TarvoInstaller9DataModel7PayloadE' field 'fileName' not found"));
    }
}
