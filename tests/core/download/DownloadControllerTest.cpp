// Batches: each runs on its own thread behind its handle, with short timings.
#include "core/download/DownloadManager.h"

#include "tests/support/EventWait.h"
#include "tests/support/FaultServer.h"
#include "tests/support/HttpServers.h"
#include "tests/support/LogCapture.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <thread>

using namespace TarvoInstaller::Core::DownloadManager;
using namespace TarvoInstaller::Test;

namespace {

// Used as the batches' chunk size. A 700-byte file fits in one chunk, while 2500 bytes need three:
// 1000, 1000 and 500.
constexpr qint64 chunk = 1000;

// Threads of the process that are plain QThreads, as batch threads are (Qt's own helper
// threads carry names of their own).
int ThreadCount()
{
    int count = 0;
    // Linux lists each thread of the process as a directory here, with its name in comm. That file
    // ends with a newline, so the name is trimmed before it is compared.
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        count +=
            ReadAll(tasks.filePath(task + QStringLiteral("/comm"))).trimmed() == "QThread" ? 1 : 0;
    return count;
}

// Everything a batch reports through its handle.
struct Batch
{
    // Takes ownership of the handle. The lambdas keep the address of this object, so it must stay
    // where it was built for as long as the handle can emit.
    explicit Batch(ReplyJobsDownload* handle)
        : handle(handle)
    {
        QObject::connect(handle, &ReplyJobsDownload::finished,
            [this](NetResponse response) { finished.push_back(response.responseCode); });
        QObject::connect(handle, &ReplyJobsDownload::onJobComplete,
            [this](Job job, NetResponse response) {
                jobs.push_back({ job.filePath, response.responseCode });
            });
        QObject::connect(handle, &ReplyJobsDownload::onProgress,
            [this](qulonglong current, qulonglong total, qulonglong) {
                progress.push_back({ current, total });
            });
    }

    // The reports of the batch's end, after waiting a little for any second one.
    std::vector<ResponseCode> End(std::size_t count = 1, int timeoutMs = 10000)
    {
        // The count covers reports since the batch started, not since the last call: after one end
        // and a resume, the caller waits for 2.
        EXPECT_TRUE(WaitUntil([&] { return finished.size() >= count; }, timeoutMs));
        // The condition is never true, so this waits the full 150 ms. Callers compare the whole
        // list, so an unexpected extra report fails the test.
        WaitUntil([] { return false; }, 150);
        return finished;
    }

    // Gives the first code reported for the path. A job with no report yields
    // RC_RESOURCE_NOT_EXIST, so a missing report cannot pass for RC_OK.
    ResponseCode JobCode(const QString& path) const
    {
        for (const auto& job : jobs)
        {
            if (job.first == path)
                return job.second;
        }
        return RC_RESOURCE_NOT_EXIST;
    }

    std::unique_ptr<ReplyJobsDownload> handle;
    std::vector<ResponseCode> finished;
    std::vector<std::pair<QString, ResponseCode>> jobs;
    std::vector<std::pair<qulonglong, qulonglong>> progress;
};

class DownloadControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test starts without a
        // working server.
        ASSERT_TRUE(nginx.IsValid());
        BatchSettings settings;
        // Also the wait before a retry, as the timer's log line in CancelDuringRetryWait shows;
        // kept short so that tests with retries end quickly.
        settings.timeout = 100;
        settings.progressInterval = 50;
        settings.chunkSize = chunk;
        manager.SetBatchSettings(settings);
        // The baseline for ThreadsBack, taken before the test starts a batch.
        threads = ThreadCount();
    }

    // The batch's thread has ended.
    bool ThreadsBack() const
    {
        // Compares with <= because a thread counted in the baseline may itself end during the
        // test.
        return WaitUntil([this] { return ThreadCount() <= threads; }, 5000);
    }

    QString Path(const QString& name) const { return folder.filePath(name); }

    // The manager is declared after the servers and the folder, so it is destroyed before them.
    NginxServer nginx = NginxServer::FromEnvironment("TARVO_TEST_NGINX");
    FaultServer faults;
    QTemporaryDir folder;
    DownloadManager manager;
    int threads = 0;
};

} // namespace

TEST_F(DownloadControllerTest, FilesAroundTheChunkSizeArriveWhole)
{
    QList<Job> jobs;
    qulonglong total = 0;
    // The sizes cover an empty file, both sides of one chunk and 250 chunks; together they make
    // 253001 bytes. The size also seeds the pattern, so the files differ and the expected bytes
    // can be rebuilt from the file name.
    for (qint64 size : { 0, 1, 999, 1000, 1001, 250000 })
    {
        const QString name = QStringLiteral("sizes/%1.bin").arg(size);
        nginx.WriteFile(name, PatternBytes(size, static_cast<quint32>(size)));
        jobs << Job(nginx.Url(name), Path(name));
        total += static_cast<qulonglong>(size);
    }
    Batch batch(manager.GetFilesAsync(jobs));
    EXPECT_EQ(batch.End(), std::vector<ResponseCode>{ RC_OK });
    for (const Job& job : jobs)
    {
        const qint64 size = QFileInfo(job.filePath).baseName().toLongLong();
        EXPECT_EQ(ReadAll(job.filePath), PatternBytes(size, static_cast<quint32>(size))) << size;
        EXPECT_EQ(batch.JobCode(job.filePath), RC_OK) << size;
        EXPECT_FALSE(QFileInfo::exists(job.filePath + QStringLiteral(".part")));
    }
    // Together with the check of each path above, this shows that every job was reported exactly
    // once.
    EXPECT_EQ(batch.jobs.size(), static_cast<std::size_t>(jobs.size()));
    ASSERT_FALSE(batch.progress.empty());
    // The last report must show the full sum, and the loop after it checks that the current amount
    // never goes down.
    EXPECT_EQ(batch.progress.back(), std::make_pair(total, total));
    for (std::size_t i = 1; i < batch.progress.size(); ++i)
        EXPECT_GE(batch.progress[i].first, batch.progress[i - 1].first);
    EXPECT_TRUE(ThreadsBack());
    // The manager's check falls back on the URL of the last batch.
    EXPECT_EQ(DownloadController::GetCheckConnectionURL(), jobs.first().url);
    EXPECT_TRUE(manager.CheckInternetConnection(QString()));
}

TEST_F(DownloadControllerTest, FailedTransfersAreRetriedToWholeFiles)
{
    // A range whose request was aborted before the server saw it fails at its next try, so a
    // few episodes may be needed.
    manager.SetDownloadRetryAttempts(10);
    // The first job's URL also serves the batch's connection check, so a plain file comes first
    // and the faulty ones after it. Their 2500 and 3500 bytes take three and four chunks.
    const QList<Job> jobs{ Job(faults.Url(QStringLiteral("file/10/retry")),
                               Path(QStringLiteral("first.bin"))),
        Job(faults.Url(QStringLiteral("dropfirst/2500")), Path(QStringLiteral("dropped.bin"))),
        Job(faults.Url(QStringLiteral("failonce/3500")), Path(QStringLiteral("failed.bin"))) };
    Batch batch(manager.GetFilesAsync(jobs));
    EXPECT_EQ(batch.End(), std::vector<ResponseCode>{ RC_OK });
    EXPECT_EQ(ReadAll(jobs[1].filePath), FaultServer::Content(2500));
    EXPECT_EQ(ReadAll(jobs[2].filePath), FaultServer::Content(3500));
    EXPECT_TRUE(ThreadsBack());
}

TEST_F(DownloadControllerTest, RetriesRunOut)
{
    for (signed char retries : { 0, 2 })
    {
        manager.SetDownloadRetryAttempts(retries);
        // The retry count is part of the path, so the request filter below counts only this pass.
        const QString path = QStringLiteral("status404/1/%1").arg(retries);
        const Job missing(faults.Url(path), Path(QStringLiteral("missing%1.bin").arg(retries)));
        Batch batch(manager.GetFilesAsync(
            { Job(faults.Url(QStringLiteral("file/10")), Path(QStringLiteral("ok.bin"))),
                missing }));
        EXPECT_EQ(batch.End(), std::vector<ResponseCode>{ RC_NETWORK_ERROR });
        // One first try plus the retries: 1 request for 0 retries, 3 for 2.
        EXPECT_EQ(faults.Requests().filter(QStringLiteral("HEAD /") + path).size(), retries + 1);
        // The failure first, then the cancellation of its stopped downloader.
        std::vector<ResponseCode> reports;
        // The result of the wait is ignored, because the comparison after it shows the codes
        // actually received. The list is rebuilt at each poll; otherwise the same reports would be
        // added again.
        WaitUntil(
            [&] {
                reports.clear();
                for (const auto& job : batch.jobs)
                {
                    if (job.first == missing.filePath)
                        reports.push_back(job.second);
                }
                return reports.size() >= 2;
            },
            1000);
        EXPECT_EQ(reports, (std::vector<ResponseCode>{ RC_NETWORK_ERROR, RC_CANCELED }));
        EXPECT_FALSE(QFileInfo::exists(missing.filePath));
        // The stopped batch ends when it is cancelled, or else with its handle.
        if (retries == 0)
        {
            // A batch stopped by an error has reported its end but still has its thread.
            // Cancelling it produces a second end report and lets the thread finish.
            emit batch.handle->cancelDownload();
            EXPECT_EQ(batch.End(2).back(), RC_CANCELED);
            EXPECT_TRUE(ThreadsBack());
        }
        // In the pass without a cancel, dropping the handle is what ends the thread.
        batch.handle.reset();
        EXPECT_TRUE(ThreadsBack());
    }
}

// Every answer no well-behaved server gives ends the job with the failed-transfer code.
TEST_F(DownloadControllerTest, FaultAnswers)
{
    manager.SetDownloadRetryAttempts(0);
    struct Case
    {
        const char* path;
        ResponseCode code;
    };
    // The path holds the kind of answer and the size. With 1000-byte chunks, ignorerange succeeds
    // for 700 bytes, which fit in one chunk, and fails for 2500, which do not.
    const Case cases[] = { { "status404/10", RC_NETWORK_ERROR },
        { "status400/10", RC_NETWORK_ERROR }, { "status500/10", RC_NETWORK_ERROR },
        { "drop/2500", RC_NETWORK_ERROR }, { "wrongrange/2500", RC_NETWORK_ERROR },
        { "ignorerange/2500", RC_NETWORK_ERROR }, { "ignorerange/700", RC_OK },
        { "nolength/2500", RC_OK } };
    for (const Case& row : cases)
    {
        const QString path = QString::fromLatin1(row.path);
        // Both ignorerange rows write to the same file name. The failing one comes first and is
        // checked to leave no file, so the later success cannot be reading old content.
        const Job job(faults.Url(path),
            Path(path.section(QLatin1Char('/'), 0, 0) + QStringLiteral(".bin")));
        // The plain file comes first so that the connection check succeeds and the result depends
        // on the row's own job.
        const NetResponse response = manager.GetFiles(
            { Job(faults.Url(QStringLiteral("file/1")), Path(QStringLiteral("one.bin"))), job });
        EXPECT_EQ(response.responseCode, row.code) << row.path;
        if (row.code == RC_OK)
            EXPECT_EQ(ReadAll(job.filePath),
                FaultServer::Content(path.section(QLatin1Char('/'), 1).toLongLong()));
        else
            EXPECT_FALSE(QFileInfo::exists(job.filePath)) << row.path;
    }
    EXPECT_TRUE(ThreadsBack());
}

TEST_F(DownloadControllerTest, CancelDuringTransfer)
{
    const Job job(faults.Url(QStringLiteral("stall/2500")), Path(QStringLiteral("stalled.bin")));
    Batch batch(manager.GetFilesAsync({ job }));
    // Waits until some bytes have arrived, so the cancel hits a running transfer and there is
    // partial data to clean up.
    ASSERT_TRUE(
        WaitUntil([&] { return !batch.progress.empty() && batch.progress.back().first > 0; }));
    emit batch.handle->cancelDownload();
    EXPECT_EQ(batch.End(), std::vector<ResponseCode>{ RC_CANCELED });
    EXPECT_TRUE(ThreadsBack());
    // Cancelling a batch that has already ended must not produce another report; the list still
    // holds one entry after the extra wait.
    emit batch.handle->cancelDownload();
    EXPECT_EQ(batch.End(), std::vector<ResponseCode>{ RC_CANCELED });
    EXPECT_FALSE(QFileInfo::exists(job.filePath));
    EXPECT_FALSE(QFileInfo::exists(job.filePath + QStringLiteral(".part")));
}

TEST_F(DownloadControllerTest, CancelDuringRetryWait)
{
    BatchSettings settings;
    // A minute is far longer than the test waits, so the retry cannot start by itself and only the
    // cancel can end the batch. This new settings object replaces the one from SetUp, so the
    // progress interval returns to its default.
    settings.timeout = 60000;
    settings.chunkSize = chunk;
    manager.SetBatchSettings(settings);
    // Installed before the batch starts, so the timer's log line cannot be missed.
    LogCapture capture;
    Batch batch(manager.GetFilesAsync(
        { Job(faults.Url(QStringLiteral("file/5")), Path(QStringLiteral("five.bin"))),
            Job(faults.Url(QStringLiteral("drop/2500")), Path(QStringLiteral("dropped.bin"))) }));
    // The log line is how the test knows that the wait has begun. Cancelling earlier would test a
    // running transfer instead.
    ASSERT_TRUE(WaitUntil([&] {
        return capture.ContainsText(
            "DownloadManager: Start Retry download timer for 60000 ms .Download retry "
            "remaining attempts: 1 ");
    }));
    EXPECT_TRUE(batch.finished.empty());
    emit batch.handle->cancelDownload();
    // Long before the retry would start.
    EXPECT_EQ(batch.End(1, 3000), std::vector<ResponseCode>{ RC_CANCELED });
    EXPECT_TRUE(ThreadsBack());
}

TEST_F(DownloadControllerTest, ConnectionCheckFailsAndIsRepeated)
{
    // As the only job, its URL also serves the connection check, which therefore times out.
    const Job slow(faults.Url(QStringLiteral("slow/10")), Path(QStringLiteral("slow.bin")));
    LogCapture capture;
    Batch batch(manager.GetFilesAsync({ slow }));
    EXPECT_EQ(batch.End(), std::vector<ResponseCode>{ RC_NO_CONNECTION_ERROR });
    EXPECT_TRUE(capture.ContainsText("DownloadManager check internet connection timeout"));
    // The check comes before the transfers, so no job has anything to report.
    EXPECT_TRUE(batch.jobs.empty());
    emit batch.handle->resumeDownload();
    EXPECT_EQ(batch.End(2),
        (std::vector<ResponseCode>{ RC_NO_CONNECTION_ERROR, RC_NO_CONNECTION_ERROR }));
    // One request per attempt: the first check and the one after resuming. No size request
    // followed either of them.
    EXPECT_EQ(faults.Requests().filter(QStringLiteral("HEAD /slow/10")).size(), 2);
    // A failed check leaves the batch waiting for a resume, so it takes a cancel to end its
    // thread.
    emit batch.handle->cancelDownload();
    EXPECT_EQ(batch.End(3).back(), RC_CANCELED);
    EXPECT_TRUE(ThreadsBack());
}

TEST_F(DownloadControllerTest, StoppedBatchResumes)
{
    // Without retries the single failure stops the batch, so it is the resume and not a retry that
    // fetches the file.
    manager.SetDownloadRetryAttempts(0);
    const Job job(faults.Url(QStringLiteral("failonce/800/resume")),
        Path(QStringLiteral("resumed.bin")));
    Batch batch(manager.GetFilesAsync({ job }));
    EXPECT_EQ(batch.End(), std::vector<ResponseCode>{ RC_NETWORK_ERROR });
    emit batch.handle->resumeDownload();
    EXPECT_EQ(batch.End(2), (std::vector<ResponseCode>{ RC_NETWORK_ERROR, RC_OK }));
    EXPECT_EQ(ReadAll(job.filePath), FaultServer::Content(800));
    // After a successful end the thread finishes by itself, while the handle still exists.
    EXPECT_TRUE(ThreadsBack());
}

TEST_F(DownloadControllerTest, JobsWithoutUrlOrPathAreRefused)
{
    nginx.WriteFile(QStringLiteral("refused.bin"), "r");
    // A valid job placed first in both lists. Its file must not appear, so the whole list has to
    // be checked before a transfer starts.
    const Job good(nginx.Url(QStringLiteral("refused.bin")), Path(QStringLiteral("good.bin")));
    EXPECT_EQ(manager.GetFiles({ good, Job(QString(), Path(QStringLiteral("x"))) }).responseCode,
        RC_ERROR);
    EXPECT_EQ(manager.GetFiles({ good, Job(good.url, QString()) }).responseCode, RC_ERROR);
    EXPECT_FALSE(QFileInfo::exists(good.filePath));
    // An empty list is not an error: it ends at once with RC_OK.
    EXPECT_EQ(manager.GetFiles({}).responseCode, RC_OK);
    EXPECT_TRUE(ThreadsBack());
}

TEST_F(DownloadControllerTest, DroppedHandleEndsTheBatch)
{
    // Held by pointer so that the handle can be destroyed in the middle of a transfer, without a
    // cancel being sent.
    auto batch = std::make_unique<Batch>(
        manager.GetFilesAsync({ Job(faults.Url(QStringLiteral("stall/2500/dropped")),
            Path(QStringLiteral("dropped.bin"))) }));
    ASSERT_TRUE(
        WaitUntil([&] { return !batch->progress.empty() && batch->progress.back().first > 0; }));
    batch.reset();
    EXPECT_TRUE(ThreadsBack());
    // A thread of an earlier test that ends meanwhile can satisfy the count first: the
    // batch's own end is seen by its partial file going.
    EXPECT_TRUE(
        WaitUntil([&] { return !QFileInfo::exists(Path(QStringLiteral("dropped.bin.part"))); },
            5000));
}

// A worker without an event loop of its own waits for batches through the synchronous form;
// no batch thread stays behind when the worker has gone.
TEST_F(DownloadControllerTest, BatchesFromAWorkerThread)
{
    nginx.WriteFile(QStringLiteral("worker/a.bin"), PatternBytes(5000, 9));
    NetResponse good;
    NetResponse failed;
    NetResponse single;
    // Set before the worker starts, since from then on two threads use the manager at once.
    manager.SetDownloadRetryAttempts(0);
    // The lambda writes to the three responses by reference, so they may be read only after the
    // join. The transfers share a source but have different target files.
    std::thread worker([&] {
        good = manager.GetFiles(
            { Job(nginx.Url(QStringLiteral("worker/a.bin")), Path(QStringLiteral("w1.bin"))) });
        failed = manager.GetFiles({ Job(nginx.Url(QStringLiteral("worker/a.bin")),
                                        Path(QStringLiteral("w2.bin"))),
            Job(nginx.Url(QStringLiteral("worker/missing.bin")), Path(QStringLiteral("w3.bin"))) });
        single = manager.GetFile(Job(nginx.Url(QStringLiteral("worker/a.bin")),
                                     Path(QStringLiteral("w4.bin"))),
            true);
    });
    // Meanwhile the manager's own thread uses it too.
    EXPECT_EQ(manager
                  .GetFile(Job(nginx.Url(QStringLiteral("worker/a.bin")),
                               Path(QStringLiteral("m.bin"))),
                      true)
                  .responseCode,
        RC_OK);
    worker.join();
    EXPECT_EQ(good.responseCode, RC_OK);
    EXPECT_EQ(failed.responseCode, RC_NETWORK_ERROR);
    EXPECT_EQ(single.responseCode, RC_OK);
    for (const char* name : { "w1.bin", "w4.bin", "m.bin" })
        EXPECT_EQ(ReadAll(Path(QString::fromLatin1(name))), PatternBytes(5000, 9)) << name;
    EXPECT_TRUE(ThreadsBack());
}

// A stopped batch asks for a size only when none is on its way.
TEST_F(DownloadControllerTest, OneSizeRequestPerFile)
{
    manager.SetDownloadRetryAttempts(0);
    // The second job's size request fails and stops the batch while the third one's is still
    // unanswered. After the resume, the failed size is asked for again, making 2 requests, and the
    // pending one is not, so it stays at 1.
    Batch batch(manager.GetFilesAsync(
        { Job(faults.Url(QStringLiteral("file/10/once")), Path(QStringLiteral("a.bin"))),
            Job(faults.Url(QStringLiteral("status404/1/once")), Path(QStringLiteral("b.bin"))),
            Job(faults.Url(QStringLiteral("slow/10/once")), Path(QStringLiteral("c.bin"))) }));
    EXPECT_EQ(batch.End(), std::vector<ResponseCode>{ RC_NETWORK_ERROR });
    emit batch.handle->resumeDownload();
    EXPECT_EQ(batch.End(2), (std::vector<ResponseCode>{ RC_NETWORK_ERROR, RC_NETWORK_ERROR }));
    EXPECT_EQ(faults.Requests().filter(QStringLiteral("HEAD /status404/1/once")).size(), 2);
    // Success here means that the wait runs out: for 300 ms no second request may appear.
    EXPECT_FALSE(WaitUntil(
        [&] { return faults.Requests().filter(QStringLiteral("HEAD /slow/10/once")).size() > 1; },
        300));
    batch.handle.reset();
    EXPECT_TRUE(ThreadsBack());
}

TEST(DownloadControllerSpeedTest, MeanOfTheSamples)
{
    struct Case
    {
        std::vector<quint64> samples;
        quint64 speed;
    };
    // Each sample is divided by the count before it is added, with integer division: { 1, 1, 1 }
    // gives 0 + 0 + 0 = 0, not 1, and { 10, 5 } gives 5 + 2 = 7. An empty queue gives 0 and must
    // not cause a division by zero.
    const Case cases[] = { { { 1000, 2000, 3000, 4000, 5000 }, 3000 }, { { 1, 1, 1 }, 0 },
        { { 7 }, 7 }, { { 10, 5 }, 7 }, { {}, 0 } };
    for (const Case& row : cases)
    {
        QQueue<quint64> samples;
        for (quint64 sample : row.samples)
            samples.enqueue(sample);
        EXPECT_EQ(DownloadController::MeanSpeed(samples), row.speed) << row.samples.size();
    }
}
