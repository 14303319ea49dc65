// Throughput of batch downloads from a local nginx against curl fetching the same files in
// the same run: one file of 1 GiB, and 1000 files of 64 KiB.
#include "core/download/DownloadManager.h"

#include "tests/support/HttpServers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace TarvoInstaller::Core::DownloadManager;
using namespace TarvoInstaller::Test;

namespace {

constexpr qint64 largeSize = 1024LL * 1024 * 1024;
// The small set adds up to 1000 × 65,536 = 65,536,000 bytes, about a sixteenth of the large file,
// so its figures mostly reflect the cost per file rather than per byte.
constexpr int smallCount = 1000;
constexpr qint64 smallSize = 64 * 1024;

// Holds the server and the files it serves, written once and shared by all four benchmarks.
// Without a valid server the constructor returns early and smallUrls stays empty, so users check
// nginx.IsValid() before they measure.
struct Files
{
    Files()
    {
        nginx = NginxServer::FromEnvironment("TARVO_TEST_NGINX");
        if (!nginx.IsValid())
            return;
        const QByteArray block = PatternBytes(1024 * 1024, 3);
        // The file is first created empty to get its path, then filled block by block, so the
        // whole GiB is never held in memory.
        QFile large(nginx.WriteFile(QStringLiteral("bench/large.bin"), QByteArray()));
        if (large.open(QIODevice::WriteOnly))
        {
            // 1024 blocks of 1 MiB give exactly largeSize. The size must stay a multiple of the
            // block, or the last write would go past it and the reported throughput would no
            // longer match.
            for (qint64 written = 0; written < largeSize; written += block.size())
                large.write(block);
        }
        for (int i = 0; i < smallCount; ++i)
        {
            const QString name = QStringLiteral("bench/small/%1.bin").arg(i);
            nginx.WriteFile(name, PatternBytes(smallSize, static_cast<quint32>(i)));
            smallUrls << nginx.Url(name);
        }
    }

    NginxServer nginx;
    QStringList smallUrls;
};

// The files are written on the first call, from whichever benchmark runs first, and later calls
// return the same object.
const Files& Served()
{
    static const Files files;
    return files;
}

// Destinations in memory where the system has a shared-memory folder, so that both clients
// are measured without the disk's own ups and downs.
QString DestinationTemplate()
{
    const QString memory = QStringLiteral("/dev/shm");
    if (QFileInfo(memory).isDir() && QFileInfo(memory).isWritable())
        return memory + QStringLiteral("/tarvo-download-bench-XXXXXX");
    return QDir::tempPath() + QStringLiteral("/tarvo-download-bench-XXXXXX");
}

// Names each destination by its position, 0.bin, 1.bin and so on, so URLs that end in the same
// name cannot collide. The jobs get plain paths, so the folder must outlive the download.
QList<Job> Jobs(const QStringList& urls, const QTemporaryDir& folder)
{
    QList<Job> jobs;
    int index = 0;
    for (const QString& url : urls)
        jobs << Job(url, folder.filePath(QStringLiteral("%1.bin").arg(index++)));
    return jobs;
}

// Here bytes is the total for one iteration over all URLs. It only feeds the throughput figure and
// is not checked against what arrived.
void Project(benchmark::State& state, const QStringList& urls, qint64 bytes)
{
    if (!Served().nginx.IsValid())
    {
        state.SkipWithError("no nginx (TARVO_TEST_NGINX)");
        return;
    }
    DownloadManager manager;
    for (auto _ : state)
    {
        // A new folder for each iteration keeps a download from finding the files of the one
        // before. Curl does the same inside its own timed loop, so both sides carry this cost.
        QTemporaryDir folder(DestinationTemplate());
        if (manager.GetFiles(Jobs(urls, folder)).responseCode != RC_OK)
            state.SkipWithError("download failed");
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

// curl with one connection per file at a time, up to as many in parallel as the batch uses.
void Curl(benchmark::State& state, const QStringList& urls, qint64 bytes)
{
    if (!Served().nginx.IsValid())
    {
        state.SkipWithError("no nginx (TARVO_TEST_NGINX)");
        return;
    }
    for (auto _ : state)
    {
        QTemporaryDir folder(DestinationTemplate());
        // The URL and output pairs go through a config file, which keeps a thousand of them off
        // the command line.
        QFile config(folder.filePath(QStringLiteral("curl.conf")));
        config.open(QIODevice::WriteOnly);
        int index = 0;
        for (const QString& url : urls)
            config.write(QStringLiteral("url = \"%1\"\noutput = \"%2\"\n")
                             .arg(url, folder.filePath(QStringLiteral("%1.bin").arg(index++)))
                             .toUtf8());
        config.close();
        QProcess curl;
        // With --fail an HTTP error status counts as a failed transfer instead of saving the error
        // page as if it were the file.
        curl.start(QStringLiteral("curl"),
            { QStringLiteral("--silent"), QStringLiteral("--fail"), QStringLiteral("--parallel"),
                QStringLiteral("--parallel-max"), QStringLiteral("18"), QStringLiteral("--config"),
                config.fileName() });
        // Waits up to ten minutes. A curl that cannot be started also ends up here, because
        // waitForFinished then returns false.
        if (!curl.waitForFinished(600000) || curl.exitStatus() != QProcess::NormalExit
            || curl.exitCode() != 0)
            state.SkipWithError("curl failed");
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

void BM_LargeFile_Project(benchmark::State& state)
{
    Project(state, { Served().nginx.Url(QStringLiteral("bench/large.bin")) }, largeSize);
}

void BM_LargeFile_Curl(benchmark::State& state)
{
    Curl(state, { Served().nginx.Url(QStringLiteral("bench/large.bin")) }, largeSize);
}

void BM_SmallFiles_Project(benchmark::State& state)
{
    Project(state, Served().smallUrls, smallCount * smallSize);
}

void BM_SmallFiles_Curl(benchmark::State& state)
{
    Curl(state, Served().smallUrls, smallCount * smallSize);
}

} // namespace

// Real time is needed because curl works in a child process, whose work the CPU time of this
// thread would not show.
BENCHMARK(BM_LargeFile_Project)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_LargeFile_Curl)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_SmallFiles_Project)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_SmallFiles_Curl)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
