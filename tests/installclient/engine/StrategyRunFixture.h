#pragma once

// The signed sample product loaded as the session loads it (package, product graph, installed
// state from the database and the state manifest, install folder in the test's folder) and
// runs of a strategy over it with the test's own package-manager program.

#include "EngineProgramFixture.h"

#include "blocks/SignClient/sv_lib.h"
#include "core/GlobalVariables.h"
#include "core/Log.h"
#include "core/download/DownloadManager.h"
#include "installclient/engine/StatusNames.h"
#include "installclient/engine/strategies/BaseStrategy.h"
#include "installclient/graph/BaseFilter.h"
#include "installclient/graph/ComponentData.h"
#include "installclient/graph/InstallationDirectorySetter.h"
#include "installclient/graph/InstalledFilter.h"
#include "installclient/graph/Selection.h"
#include "installclient/package/Package.h"
#include "installclient/product/Product.h"
#include "metavariables/MetaVariablesManager.h"
#include "packagemanagercommon/CacheDatabase.h"
#include "tests/support/EventWait.h"
#include "tests/support/LogCapture.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

namespace TarvoInstaller {
namespace InstallClient {

inline void PrintTo(ExecutionStatus status, std::ostream* os)
{
    *os << ExecutionStatusName(status).toStdString();
}

} // namespace InstallClient

namespace Test {

inline const QString sampleFolder = QStringLiteral(TARVO_SAMPLE_DIR "/package");
inline const QString samplePackageId = QStringLiteral("tarvo.sample.package,v=1.0.0");
inline const QString sampleInstallerId = QStringLiteral("installer.1");

// The package, the product and its graph of one run.
struct LoadedProduct
{
    std::unique_ptr<InstallClient::Package> package;
    std::unique_ptr<InstallClient::Product> product;
    InstallClient::ComponentGraph* graph = nullptr;

    InstallClient::ComponentNode* Node(const QString& name) const
    {
        return graph->pool->FindObject(QStringLiteral("tarvo.sample.") + name,
            Core::Version("1.0.0"), QString());
    }
};

struct StrategyOutcome
{
    InstallClient::ExecutionStatus status = InstallClient::ExecutionStatus::Unknown;
    int completions = 0;
    QStringList messages;
    // The error lines of the main log, for failure messages.
    std::string errors;
};

class StrategyRunFixture : public EngineProgramFixture
{
protected:
    void SetUp() override
    {
        EngineProgramFixture::SetUp();
        log = std::make_unique<LogCapture>(false);
        static const bool trusted = TrustSampleRoot();
        ASSERT_TRUE(trusted);
        // The test key signs the copies of the sample that a test changes.
        std::string error;
        ASSERT_EQ(addCA(ReadBytes(pki->filePath("root.pem")).constData(), error), 1) << error;
        Core::Log::ClearUserInterfaceErrors();
    }

    static bool TrustSampleRoot()
    {
        std::string error;
        const QByteArray root = ReadBytes(QStringLiteral(TARVO_SAMPLE_DIR "/pki/root.pem"));
        return addCA(root.constData(), error) == 1;
    }

    // A copy of the sample in folder name whose package manifest edit changed, signed again.
    QString SignedSampleCopy(const QString& name, const std::function<void(QJsonObject&)>& edit)
    {
        const QString folder = Path(name);
        EXPECT_TRUE(RunTool("cp", { "-r", sampleFolder, folder }));
        const QString manifestPath = folder + "/packagemanifest.json";
        QJsonObject manifest = QJsonDocument::fromJson(ReadBytes(manifestPath)).object();
        edit(manifest);
        EXPECT_TRUE(WriteBytes(manifestPath, QJsonDocument(manifest).toJson()));
        Sign(manifestPath);
        return folder;
    }

    // A copy of the sample whose package manifest names a bootstrapper at url with the
    // checksum and size of archive.
    QString SampleWithBootstrapper(const QString& name, const QString& url,
        const QByteArray& archive)
    {
        return SignedSampleCopy(name, [&](QJsonObject& manifest) {
            QJsonArray includes = manifest.value("includes").toArray();
            includes.append(QJsonObject{ { "id", "tarvo.sample.bootstrapper" },
                { "version", "1.0.0" }, { "type", "bootstrapper" },
                { "payloads",
                    QJsonArray{ QJsonObject{ { "fileName", "bootstrapper.tar.gz" }, { "url", url },
                        { "size", archive.size() },
                        { "sha256",
                            QString::fromLatin1(
                                QCryptographicHash::hash(archive, QCryptographicHash::Sha256)
                                    .toHex()) } } } } });
            manifest["includes"] = includes;
        });
    }

    QString InstallerCache() const { return Path("icache/" + sampleInstallerId); }
    QString PackageCache() const { return InstallerCache() + "/" + samplePackageId; }
    QString StateManifest() const { return PackageCache() + "/" + Core::stateManifestFileName(); }

    // The product as the session finds it for mode: installed state from the database and
    // the state manifest, the install folder of the test when nothing is installed yet.
    LoadedProduct Load(Core::InstallMode mode, const QString& folder = sampleFolder)
    {
        LoadedProduct loaded;
        const QString state = QFile::exists(StateManifest()) ? StateManifest() : QString();
        loaded.package = std::make_unique<InstallClient::Package>(folder + "/packagemanifest.json",
            state, std::make_shared<MetaVariables::MetaVariablesManager>());
        loaded.product = std::make_unique<InstallClient::Product>(loaded.package.get(),
            loaded.package->GetPackages().first().get());
        EXPECT_EQ(loaded.product->CreateProductGraph(), 0);
        loaded.graph = loaded.product->GetGraph();
        if (loaded.graph == nullptr)
            return loaded;
        InstallClient::InstallationDirectoryFilter(loaded.graph).Execute();
        std::unique_ptr<PackageManagerCommon::DB::CacheDatabase> database;
        if (QFile::exists(DatabasePath()))
            database = std::make_unique<PackageManagerCommon::DB::CacheDatabase>(DatabasePath(),
                Core::Database::OpenMode::Read);
        InstallClient::InstalledFilter(loaded.graph, mode, database.get(),
            loaded.package->GetStateManifest())
            .Execute();
        if (loaded.graph->root->data.installationState != DataModel::InstallationState::Installed)
            InstallClient::DefaultSelectionFilter(loaded.graph).Execute();
        if (!loaded.graph->root->data.installDirectoryLocked)
            InstallClient::InstallationDirectorySetter().SetInstallationDirectory(loaded.graph,
                Path("install"));
        return loaded;
    }

    static void Select(LoadedProduct& loaded, const QStringList& names, bool selected)
    {
        for (const QString& name : names)
        {
            InstallClient::ComponentNode* node = loaded.Node(name);
            ASSERT_NE(node, nullptr) << name.toStdString();
            if (selected)
                InstallClient::Select(loaded.graph, node, false);
            else
                InstallClient::Deselect(loaded.graph, node);
        }
    }

    // Configures strategy as the session does, runs it and waits for its end. program: the
    // package-manager program to start, the test's own by default.
    StrategyOutcome Run(InstallClient::InstallerState::BaseStrategy& strategy,
        LoadedProduct& loaded, const QString& program = QString(),
        const std::function<void(InstallClient::InstallerState::BaseStrategy&)>& whileRunning =
            nullptr)
    {
        Core::DownloadManager::DownloadManager manager;
        strategy.SetCacheLocations(InstallerCache(), Path("dcache"));
        strategy.SetInstallerId(sampleInstallerId);
        strategy.SetPackage(loaded.package.get());
        strategy.SetGraph(loaded.graph);
        strategy.SetDownloadManager(&manager);
        strategy.SetLogDir(Path("logs"));
        strategy.SetPackageManagerLocation(program.isEmpty() ? ProgramPath() : program);
        strategy.SetCacheDatabase(nullptr);
        StrategyOutcome outcome;
        const QMetaObject::Connection progress = QObject::connect(&strategy,
            &InstallClient::InstallerState::IInstallStrategy::OperationStarted,
            [&](std::shared_ptr<InstallClient::IInstallProgressInfo> progress, bool) {
                outcome.messages << QString::number(progress->GetProgress()) + " "
                        + progress->GetMessage();
                if (whileRunning)
                    whileRunning(strategy);
            });
        QSignalSpy completed(&strategy,
            &InstallClient::InstallerState::IInstallStrategy::ExecutionCompleted);
        strategy.Execute();
        EXPECT_TRUE(WaitUntil([&] { return completed.count() > 0; }, 120000));
        // A second end would arrive through the same event loop; the executor is deleted.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QObject::disconnect(progress);
        outcome.completions = completed.count();
        if (!completed.isEmpty())
            outcome.status = completed.first().first().value<InstallClient::ExecutionStatus>();
        for (const std::string& line : log->EntriesOfLevel("ERROR"))
            outcome.errors += line + "\n";
        log->Clear();
        return outcome;
    }

    std::unique_ptr<LogCapture> log;
};

} // namespace Test
} // namespace TarvoInstaller
