// Building a generated product's graph, running the install pipeline over it and selecting
// every component, for products of 1,000 to 4,000 components.

#include "installclient/graph/ComponentGraphAlgorithms.h"
#include "installclient/graph/ComponentSelector.h"
#include "installclient/graph/FilterActions.h"
#include "metavariables/MetaVariablesManager.h"
#include "packagemanagercommon/CacheDatabase.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace TarvoInstaller;
using namespace TarvoInstaller::InstallClient;

namespace {

// Picked by child number modulo 3, so component 3 is required, 4 is recommended and 5 is optional.
const char* const dependencyTypes[] = { "required", "recommended", "optional" };

// Component i depends on 2i+1 and 2i+2 (a binary tree) and on i/3, a shared parent's
// child that many components reach; the root is component 0.
QByteArray ManifestText(int i, int count)
{
    QByteArray dependencies;
    // Numbers past the end are left out, which ends the tree. With 1000 components, 499 keeps only
    // child 999, and those from 500 on have no dependencies.
    for (const int child : { 2 * i + 1, 2 * i + 2 })
    {
        if (child >= count)
            continue;
        if (!dependencies.isEmpty())
            dependencies += ',';
        // The j delimiter is needed because the version range ends in a parenthesis followed by a
        // quote, which would close a plain raw string too early. For child 4 this gives type
        // recommended and visible false.
        dependencies +=
            QString::fromLatin1(R"j({"id":"c%1","version":"[1.0,2.0)","type":"%2","visible":%3})j")
                .arg(child)
                .arg(QLatin1String(dependencyTypes[child % 3]))
                .arg(child % 2 ? QStringLiteral("true") : QStringLiteral("false"))
                .toUtf8();
    }
    const QString type = i == 0 ? QStringLiteral("product") : QStringLiteral("component");
    // Only the root names an install directory. The fragment carries its own trailing comma, so an
    // empty one leaves the JSON valid for the other components.
    const QString directory = i == 0
        ? QString::fromLatin1(
            R"j("installDir":{"id":"bench.dir","linux":{"perMachine":"/opt/bench","perUser":"/opt/bench"}},)j")
        : QString();
    return QString::fromLatin1(
        R"j({"id":"c%1","version":"1.0","type":"%2",%3"installSize":{"installDir":%4},"dependencies":[%5]})j")
        .arg(i)
        .arg(type, directory)
        .arg(1000 + i)
        .arg(QString::fromUtf8(dependencies))
        .toUtf8();
}

// Writes one manifest file per component and keeps its path and checksum. Entry i of integrities
// belongs to component i, and the folder must live as long as the entries, which refer to files in
// it.
struct GeneratedProduct
{
    explicit GeneratedProduct(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            const QString path = folder.filePath(QStringLiteral("c%1.json").arg(i));
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            const QByteArray text = ManifestText(i, count);
            file.write(text);
            DataModel::CheckSum sum;
            // The digest is taken over the same bytes that go to the file, so it matches what a
            // later check reads back.
            sum.SetValue(QString::fromLatin1(
                QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex()));
            ManifestIntegrityData integrity;
            integrity.manifestPath = path;
            integrity.manifestCheckSums = { sum };
            integrities.push_back(integrity);
        }
    }

    QTemporaryDir folder;
    std::vector<ManifestIntegrityData> integrities;
};

// The manifests and the database are prepared once, outside the timing. Variables, pool and graph
// are new in each iteration, so no nodes or selection carry over from the last one.
void BuildFilterAndSelectAll(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const GeneratedProduct product(count);
    QTemporaryDir databaseFolder;
    PackageManagerCommon::DB::CacheDatabase database(databaseFolder.filePath(
                                                         QStringLiteral("cache.db")),
        Core::Database::OpenMode::ReadWrite);
    database.CreateDatabaseStructure();
    for (auto _ : state)
    {
        auto variables = std::make_shared<MetaVariables::MetaVariablesManager>();
        NodesPool pool;
        ComponentGraph graph;
        graph.pool = &pool;
        // Every component gets its node before dependencies are built from the root, so each id
        // that a manifest names is already in the pool.
        for (int i = 0; i < count; ++i)
        {
            const Index index{ QStringLiteral("c%1").arg(i), Core::Version(QStringLiteral("1.0")),
                QString() };
            ComponentNode* node =
                pool.NewIndexed(index, product.integrities[i], variables, SignedFileSize());
            if (i == 0)
                graph.root = node;
        }
        BuildDependenciesFrom(&graph, graph.root);
        // The order matters: the filter needs the linked graph, and the selection then works on
        // what the filter has left.
        InstallFilterAction(&graph, nullptr, &database, QString(), QString(), QString(), nullptr)
            .Execute();
        ComponentSelector().SelectAll(&graph);
        // Using the resulting size keeps the compiler from dropping the work as unused.
        benchmark::DoNotOptimize(graph.installationSize);
    }
    state.SetComplexityN(count);
}

BENCHMARK(BuildFilterAndSelectAll)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

} // namespace
