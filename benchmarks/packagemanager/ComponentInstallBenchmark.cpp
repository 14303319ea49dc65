// Installing a generated package of 200 components, each with a small archive, through the
// real package-manager program (one run per component, as the installer starts it), against
// extracting the same archives in this process: the difference is what the program costs
// per component beyond the extraction itself.

#include "benchmarks/support/GeneratedPackage.h"

#include <QFile>

#include <benchmark/benchmark.h>

using namespace TarvoInstaller;
using namespace TarvoInstaller::Bench;

namespace {

void BM_InstallComponentsThroughProgram(benchmark::State& state)
{
    GeneratedPackage& package = GeneratedPackage::Shared();
    if (!package.ready)
    {
        state.SkipWithError("the package could not be generated");
        return;
    }
    double programMs = 0;
    double extractionMs = 0;
    int round = 0;
    for (auto _ : state)
    {
        QString const target = package.Path(QStringLiteral("install%1").arg(round));
        QFile::remove(package.Database());
        QElapsedTimer timer;
        timer.start();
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

        extractionMs += package.ExtractAll(target + "-extract");
        ++round;
    }
    double const perComponent = programMs / round / componentCount;
    double const extraction = extractionMs / round / componentCount;
    state.counters["ms_per_component"] = perComponent;
    state.counters["extraction_ms_per_component"] = extraction;
    state.counters["overhead_ms_per_component"] = perComponent - extraction;
}

} // namespace

BENCHMARK(BM_InstallComponentsThroughProgram)->Unit(benchmark::kMillisecond)->Iterations(2);
