// Installing a generated package of 200 components, each with a small archive, through the
// engine: one install operation per component, each started once its package is checked, each
// starting the real package-manager program. Against extracting the same archives in this
// process, the difference is what a component costs beyond the extraction itself.

#include "benchmarks/support/GeneratedPackage.h"
#include "core/download/DownloadManager.h"
#include "installclient/engine/StandardSequenceExecutor.h"
#include "installclient/engine/operations/ComponentOperations.h"
#include "installclient/engine/operations/OperationActions.h"
#include "manifestloader/UnifiedPackageManifestReader.h"

#include <QEventLoop>

#include <benchmark/benchmark.h>

#include <vector>

using namespace TarvoInstaller;
using namespace TarvoInstaller::Bench;
using namespace TarvoInstaller::InstallClient;

namespace {

// Stands in where an operation wants an action that supplies properties. It clears the set, so
// nothing the caller had put there remains.
struct NoProperties : Operations::IPreOperationAction
{
    void RetreiveProperties(QHash<QString, QString>& properties) override { properties.clear(); }
};

// One install operation per component into target, each waiting for its package record.
std::unique_ptr<OperationsSequence> InstallSequence(const GeneratedPackage& package,
    const QString& target, std::vector<std::unique_ptr<DataModel::UnifiedPackageManifest>>& keep)
{
    auto sequence = std::make_unique<OperationsSequence>();
    for (const QString& manifestPath : package.manifests)
    {
        // The count so far serves as the id, giving 0, 1, 2 and so on. The same id goes into the
        // operation and its assemblyData entry, which ties the two together.
        const QString id = QString::number(sequence->operations.size());
        const QString componentFolder = QFileInfo(manifestPath).path();
        // The operation and the assembly data hold only raw pointers to the manifest, so keep must
        // outlive the run of the sequence. Holding unique_ptr lets the vector grow without moving
        // the manifests themselves.
        keep.push_back(ManifestLoader::FromFile<DataModel::UnifiedPackageManifest>(manifestPath));
        DataModel::UnifiedPackageManifest* manifest = keep.back().get();
        auto* operation =
            new Operations::InstallOperation(id, std::make_shared<NoProperties>(), nullptr);
        operation->SetObjectId(manifest->GetObjectId());
        operation->SetPackageManagerLocation(package.Program());
        operation->SetComponentInfo(manifest, manifestPath);
        operation->SetProductInfo("bench.product", Core::Version("1.0"), QString());
        operation->SetSessionId("bench.session");
        operation->SetPackageInfo("bench.package,v=1.0", "bench.package", Core::Version("1.0"));
        operation->SetInstallerId("bench.installer");
        operation->SetInstallDir(target, "bench.dir");
        sequence->operations.push_back(operation);
        sequence->assemblyData.append({ id, componentFolder, componentFolder, manifest, false });
    }
    return sequence;
}

// Turns the executor's signal-driven run into a blocking call that returns the final status. The
// manager is declared before the executor, which holds a pointer to it, and so is destroyed after
// it.
ExecutionStatus RunToEnd(std::unique_ptr<OperationsSequence> sequence)
{
    Core::DownloadManager::DownloadManager manager;
    StandardSequenceExecutor executor(std::move(sequence), &manager);
    ExecutionStatus status = ExecutionStatus::Unknown;
    bool finished = false;
    QEventLoop loop;
    QObject::connect(&executor, &ISequenceExecutor::Finished, [&](ExecutionStatus result) {
        status = result;
        finished = true;
        loop.quit();
    });
    executor.Run();
    // Finished may already have been emitted inside Run. Quitting a loop that has not started has
    // no effect, so entering it then would wait forever; the flag prevents that.
    if (!finished)
        loop.exec();
    return status;
}

void BM_InstallComponentsThroughEngine(benchmark::State& state)
{
    GeneratedPackage& package = GeneratedPackage::Shared();
    if (!package.ready)
    {
        state.SkipWithError("the package could not be generated");
        return;
    }
    // The program's single-instance lock lives in the runtime folder.
    qputenv("XDG_RUNTIME_DIR", package.Path("run").toUtf8());
    QDir().mkpath(package.Path("run"));
    // Only the owner may use the folder, as is expected of a runtime directory. The execute bit is
    // what allows entering it.
    QFile::setPermissions(package.Path("run"),
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    double engineMs = 0;
    double extractionMs = 0;
    int round = 0;
    for (auto _ : state)
    {
        // Each round installs into a new folder and starts without the database of the round
        // before, so earlier files and records cannot shorten the work.
        QString const target = package.Path(QStringLiteral("install%1").arg(round));
        QFile::remove(package.Database());
        std::vector<std::unique_ptr<DataModel::UnifiedPackageManifest>> manifests;
        auto sequence = InstallSequence(package, target, manifests);
        // A separate timer is needed because the benchmark's own time also covers building the
        // sequence and the comparison extraction below.
        QElapsedTimer timer;
        timer.start();
        if (RunToEnd(std::move(sequence)) != ExecutionStatus::Success)
        {
            state.SkipWithError("the installation failed");
            return;
        }
        engineMs += timer.nsecsElapsed() / 1e6;

        // Extracts the same archives into a folder of its own, such as install0-extract, so that
        // it never writes over the installed files.
        extractionMs += package.ExtractAll(target + "-extract");
        ++round;
    }
    // A failed run returns before this point, so round equals the finished iterations. With 200
    // components, 4000 ms over 2 rounds gives 4000 / 2 / 200 = 10 ms per component.
    double const perComponent = engineMs / round / componentCount;
    double const extraction = extractionMs / round / componentCount;
    state.counters["ms_per_component"] = perComponent;
    state.counters["extraction_ms_per_component"] = extraction;
    state.counters["beyond_extraction_ms_per_component"] = perComponent - extraction;
}

} // namespace

// The time reported here mixes installation and extraction; the three counters are the figures to
// read.
BENCHMARK(BM_InstallComponentsThroughEngine)->Unit(benchmark::kMillisecond)->Iterations(2);
