// File digests against the `openssl dgst` command on the same 1 GiB file. Each iteration
// hashes the file through Core::Crypto::FileHash (the time reported) and then with the
// command (timed aside); "ratio" is the first over the second. Goal: ratio at most 1.1.

#include "core/utils/Hash.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdlib>
#include <random>

namespace Core = TarvoInstaller::Core;

namespace {

constexpr qint64 fileSize = qint64(1) << 30;

// The test file, made once per process in a temporary folder that goes with the process.
const QString& TestFile()
{
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString file = folder.filePath(QStringLiteral("payload.bin"));
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly))
            std::abort();
        std::mt19937_64 random(42);
        QByteArray block(4 * 1024 * 1024, Qt::Uninitialized);
        for (qint64 written = 0; written < fileSize; written += block.size())
        {
            auto* words = reinterpret_cast<quint64*>(block.data());
            for (std::size_t i = 0; i < block.size() / sizeof(quint64); ++i)
                words[i] = random();
            if (out.write(block) != block.size())
                std::abort();
        }
        return file;
    }();
    return path;
}

double OpenSslSeconds(const char* option, const QString& path)
{
    QElapsedTimer timer;
    timer.start();
    QProcess process;
    process.start(QStringLiteral("openssl"),
        { QStringLiteral("dgst"), QString::fromLatin1(option), path });
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        return -1;
    return timer.nsecsElapsed() / 1e9;
}

void FileHashAgainstOpenSsl(benchmark::State& state, QCryptographicHash::Algorithm algorithm,
    const char* option)
{
    const QString& path = TestFile();
    // One untimed pass of each puts the file in the page cache for both.
    Core::Crypto::FileHash(path, algorithm);
    OpenSslSeconds(option, path);
    double ours = 0;
    double theirs = 0;
    for (auto _ : state)
    {
        QElapsedTimer timer;
        timer.start();
        benchmark::DoNotOptimize(Core::Crypto::FileHash(path, algorithm));
        ours += timer.nsecsElapsed() / 1e9;

        state.PauseTiming();
        const double seconds = OpenSslSeconds(option, path);
        state.ResumeTiming();
        if (seconds < 0)
        {
            state.SkipWithError("openssl dgst failed");
            return;
        }
        theirs += seconds;
    }
    state.SetBytesProcessed(state.iterations() * fileSize);
    state.counters["openssl_s"] = benchmark::Counter(theirs, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = ours / theirs;
}

} // namespace

BENCHMARK_CAPTURE(FileHashAgainstOpenSsl, sha256, QCryptographicHash::Sha256, "-sha256")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK_CAPTURE(FileHashAgainstOpenSsl, sha384, QCryptographicHash::Sha384, "-sha384")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK_CAPTURE(FileHashAgainstOpenSsl, sha512, QCryptographicHash::Sha512, "-sha512")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
