// Filling a package manifest grows linearly with its number of products: each added
// product is checked against those held through a hash of its id, version and language.

#include "core/JsonDocument.h"
#include "datamodel/PackageManifest.h"
#include "manifestloader/PackageManifestReader.h"

#include <QString>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace TarvoInstaller;

namespace {

// Distinct products that share the id prefix and language, so every comparison reads text.
std::vector<std::shared_ptr<DataModel::UnifiedPackageManifest>> Products(int count)
{
    std::vector<std::shared_ptr<DataModel::UnifiedPackageManifest>> products;
    for (int i = 0; i < count; ++i)
    {
        auto product = std::make_shared<DataModel::UnifiedPackageManifest>();
        product->SetId(QStringLiteral("tarvo.suite.product.%1").arg(i));
        // Versions repeat every seven products: 0 and 7 both get 2024.1.0 and differ only in their
        // id. The ids alone keep the products distinct.
        product->SetVersion(QStringLiteral("2024.1.%1").arg(i % 7));
        product->SetLanguage(QStringLiteral("en-us"));
        products.push_back(product);
    }
    return products;
}

// Writes as JSON the same ids, versions and languages that Products builds as objects, so both
// benchmarks fill a manifest with equal products.
QString PackageManifestText(int count)
{
    QString text =
        QStringLiteral(R"({"id":"tarvo.suite","version":"2024.1","type":"packagemanifest",)"
                       R"("buildDate":"2024-01-02T03:04:05","productDisplayVersion":"2024",)"
                       R"("productLineId":"suite","productLineName":"Suite",)"
                       R"("productLineVersion":"2024","productRelease":"gold","packages":[)");
    for (int i = 0; i < count; ++i)
    {
        // The comma goes before every entry but the first, so no trailing comma breaks the JSON
        // and a count of 0 gives an empty array.
        if (i > 0)
            text += QLatin1Char(',');
        text += QStringLiteral(R"({"id":"tarvo.suite.product.%1","version":"2024.1.%2",)"
                               R"("type":"product","language":"en-us"})")
                    .arg(i)
                    .arg(i % 7);
    }
    return text + QStringLiteral("]}");
}

// The products are made once, outside the timing. Each iteration fills a new manifest, because in
// a reused one every product would already be present.
void PushBackPackage(benchmark::State& state)
{
    auto const products = Products(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        DataModel::PackageManifest manifest;
        for (auto const& product : products)
            manifest.PushBackPackage(product);
        benchmark::DoNotOptimize(manifest.GetPackages().size());
    }
    state.SetComplexityN(state.range(0));
}

// The text is parsed once before the loop, so the timing covers only the conversion of the parsed
// object into a manifest.
void ReadPackageManifest(benchmark::State& state)
{
    Core::Json::JsonDocument document;
    if (document.ParseJsonString(PackageManifestText(static_cast<int>(state.range(0)))) != 0)
    {
        state.SkipWithError("the generated package manifest does not parse");
        return;
    }
    Core::Json::JsonObject const root = document.GetJsonObject();
    for (auto _ : state)
    {
        auto const manifest = ManifestLoader::ConvertToPackageManifest(root);
        // All generated products are distinct, so the duplicate check must let every one through.
        // A smaller size means it took two different products for the same one.
        if (manifest->GetPackages().size() != state.range(0))
            state.SkipWithError("products were dropped");
    }
    state.SetComplexityN(state.range(0));
}

} // namespace

// The counts double so that the fit can tell growth rates apart: from 1000 to 4000 products,
// linear work takes about 4 times as long and quadratic work about 16 times.
BENCHMARK(PushBackPackage)->Arg(1000)->Arg(2000)->Arg(4000)->Complexity();
BENCHMARK(ReadPackageManifest)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
