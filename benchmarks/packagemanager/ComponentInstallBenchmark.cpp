// Installing a generated package of 200 components, each with a small archive, through the
// real package-manager program (one run per component, as the installer starts it), against
// extracting the same archives in this process: the difference is what the program costs
// per component beyond the extraction itself. A run refused at its options shows how much of
// that is loading and leaving the program.

#include "benchmarks/support/GeneratedPackage.h"

#include <QFile>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

using namespace TarvoInstaller;
using namespace TarvoInstaller::Bench;

namespace {

// Milliseconds of processor time (user and system) used by the finished child processes so
// far: unlike the elapsed time it does not grow with the load of other processes.
double ChildrenCpuMs()
{
    rusage usage = {};
    getrusage(RUSAGE_CHILDREN, &usage);
    auto const ms = [](timeval const& time) { return time.tv_sec * 1e3 + time.tv_usec / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

void BM_InstallComponentsThroughProgram(benchmark::State& state)
{
    GeneratedPackage& package = GeneratedPackage::Shared();
    if (!package.ready)
    {
        state.SkipWithError("the package could not be generated");
        return;
    }
    double programMs = 0;
    double programCpuMs = 0;
    double extractionMs = 0;
    int round = 0;
    for (auto _ : state)
    {
        QString const target = package.Path(QStringLiteral("install%1").arg(round));
        QFile::remove(package.Database());
        QElapsedTimer timer;
        timer.start();
        double const cpuBefore = ChildrenCpuMs();
        for (QString const& manifest : package.manifests)
            if (!Run(package.Program(),
                    { "--action", "install", "--component-manifest", manifest, "--product-id",
                        "bench.product", "--product-ver", "1.0", "--install-dir", target,
                        "--package-id", "bench.package", "--package-ver", "1.0" }))
            {
                state.SkipWithError("an install failed");
                return;
            }
        programMs += timer.nsecsElapsed() / 1e6;
        programCpuMs += ChildrenCpuMs() - cpuBefore;

        extractionMs += package.ExtractAll(target + "-extract");
        ++round;
    }
    double const perComponent = programMs / round / componentCount;
    double const extraction = extractionMs / round / componentCount;
    state.counters["ms_per_component"] = perComponent;
    state.counters["extraction_ms_per_component"] = extraction;
    state.counters["overhead_ms_per_component"] = perComponent - extraction;
    state.counters["program_cpu_ms_per_component"] = programCpuMs / round / componentCount;
}

void BM_ProgramStartUp(benchmark::State& state)
{
    GeneratedPackage& package = GeneratedPackage::Shared();
    if (!package.ready)
    {
        state.SkipWithError("the package could not be generated");
        return;
    }
    double const cpuBefore = ChildrenCpuMs();
    for (auto _ : state)
    {
        QProcess process;
        process.start(package.Program(), { "--no-such-option" });
        if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit
            || process.exitCode() != 1)
        {
            state.SkipWithError("the program did not refuse the option");
            return;
        }
    }
    state.counters["program_cpu_ms_per_run"] =
        (ChildrenCpuMs() - cpuBefore) / static_cast<double>(state.iterations());
}

} // namespace

BENCHMARK(BM_ProgramStartUp)->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK(BM_InstallComponentsThroughProgram)->Unit(benchmark::kMillisecond)->Iterations(2);
