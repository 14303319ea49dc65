// Loading a generated package of 1,000 components: the signed package manifest, a content
// manifest listing every component, each component manifest read, checked by its checksum
// and parsed, and the product graph built. Reports the peak resident memory of the process.

#include "installclient/graph/ComponentData.h"
#include "installclient/package/Package.h"
#include "installclient/product/PackageContent.h"
#include "installclient/product/Product.h"
#include "metavariables/MetaVariablesManager.h"
#include "tests/installclient/SamplePackage.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

using namespace TarvoInstaller;
using namespace TarvoInstaller::InstallClient;
using TarvoInstaller::Test::SamplePackage;

namespace {

// Component 0 is the product; component i depends on 2i+1 and 2i+2.
bool Generate(SamplePackage& package, int count)
{
    QJsonArray entries;
    for (int i = 0; i < count; ++i)
    {
        QJsonArray dependencies;
        // Odd children are required and even ones optional: component 0 requires c1 and has c2 as
        // an option. Children past the last component are left out, so no dependency points to a
        // missing manifest.
        for (const int child : { 2 * i + 1, 2 * i + 2 })
            if (child < count)
                dependencies.push_back(QJsonObject{ { "id", QStringLiteral("c%1").arg(child) },
                    { "version", "[1.0,2.0)" }, { "type", child % 2 ? "required" : "optional" },
                    { "visible", true } });
        const QString dir = QStringLiteral("c%1").arg(i);
        // The payload is only described, with the size and digest of the single byte x. No
        // data.bin is written here, since the benchmark loads manifests and installs nothing.
        QJsonObject component{ { "id", dir }, { "version", "1.0" },
            { "type", i == 0 ? "product" : "component" }, { "dependencies", dependencies },
            { "payloads",
                QJsonArray{ QJsonObject{ { "fileName", "data.bin" }, { "size", 1 },
                    { "sha256", SamplePackage::Sha256("x") } } } } };
        if (!package.WriteFile(dir + "/manifest.json", SamplePackage::Json(component), false))
            return false;
        // Size and digest come from the file as it stands on disk, not from the JSON object, so
        // the entry in the content manifest matches exactly what the loader will read.
        const QByteArray written = SamplePackage::ReadFile(package.Path(dir + "/manifest.json"));
        entries.push_back(QJsonObject{ { "id", dir }, { "version", "1.0" },
            { "type", component.value("type") },
            { "payloads",
                QJsonArray{
                    QJsonObject{ { "fileName", dir + "/manifest.json" }, { "size", written.size() },
                        { "sha256", SamplePackage::Sha256(written) } } } } });
    }
    // The content manifest is written before the package manifest that includes it. Any failed
    // write returns false, and the benchmark is then skipped.
    if (!package.WriteContent(QStringLiteral("content.json"), QStringLiteral("bench.content"),
            entries, QJsonArray()))
        return false;
    return package.WritePackageManifest(QJsonArray{ package.Include(
                                            QStringLiteral("content.json")) },
        QStringLiteral("c0"), QString());
}

// On Linux this is in kilobytes. It is the highest value since the process started and never
// falls, so it also covers generating the package, not only loading it.
long PeakResidentKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void BM_LoadPackageAndBuildGraph(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    QTemporaryDir folder;
    SamplePackage package(folder.path(), QStringLiteral("http://127.0.0.1:9"));
    // The signing material is checked first, so without it no package is generated at all.
    if (SamplePackage::Pki().isEmpty() || !Generate(package, count))
    {
        state.SkipWithError("the generated package could not be written or signed");
        return;
    }
    std::size_t nodes = 0;
    for (auto _ : state)
    {
        // A new Package in each iteration makes the reading, checking and parsing part of every
        // measurement. Product keeps a pointer to it and is declared later, so it is destroyed
        // first.
        Package loaded(package.ManifestPath(),
            std::make_shared<MetaVariables::MetaVariablesManager>());
        Product product(&loaded, loaded.GetPackages().first().get());
        if (product.CreateProductGraph() != 0)
        {
            state.SkipWithError("the product graph was not built");
            return;
        }
        // Reset in each iteration, so the counter reports the nodes of the last graph rather than
        // a sum over all iterations.
        nodes = 0;
        PackageContent::Of(loaded).GetNodePool()->Traverse([&nodes](ComponentNode*) { ++nodes; });
        benchmark::DoNotOptimize(nodes);
    }
    state.counters["components"] = static_cast<double>(nodes);
    // Kilobytes become megabytes, so 204,800 is reported as 200.
    state.counters["peak_rss_MB"] = static_cast<double>(PeakResidentKilobytes()) / 1024.0;
}

} // namespace

BENCHMARK(BM_LoadPackageAndBuildGraph)->Arg(1000)->Unit(benchmark::kMillisecond);
