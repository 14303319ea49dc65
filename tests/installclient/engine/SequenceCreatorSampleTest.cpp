// Operation lists planned from the signed sample product for each run kind, against golden
// dumps in data/, and of an installation that upgrades components of an installed older
// product: the older product's removal block comes first, a component put back in the same
// version is unregistered instead of removed, and a product that keeps every component adds
// nothing.

#include "StrategyRunFixture.h"

#include "core/CoreException.h"
#include "installclient/engine/SequenceCreator.h"
#include "installclient/product/PackageContent.h"
#include "tests/installclient/SamplePackage.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace TarvoInstaller;
using namespace TarvoInstaller::InstallClient;
namespace T = TarvoInstaller::Test;

namespace {

const QString older = QStringLiteral("sample.product,v=1.0,l=en-us");

// Places two copies of the sample package on disk. The older one sits in the cache folder with a
// state file, as an installed product would; the newer one has the same ids and serves as the
// product being installed.
class SequenceCreatorSampleTest : public T::StrategyRunFixture
{
protected:
    void SetUp() override
    {
        T::StrategyRunFixture::SetUp();
        ASSERT_FALSE(T::SamplePackage::Pki().isEmpty());
        ASSERT_TRUE(olderPackage.Write());
        ASSERT_TRUE(newerPackage.Write());
        // Comes after olderPackage.Write because it loads that package's manifest and puts the
        // state file beside it.
        WriteInstalledState();
    }

    // The older package as an earlier run left it: every component installed.
    void WriteInstalledState()
    {
        // Package and product are local: only the state file they produce is needed later, when
        // planning loads the older product from its folder.
        Package package(olderPackage.ManifestPath(),
            std::make_shared<MetaVariables::MetaVariablesManager>());
        Product product(&package, package.GetPackages().first().get());
        ASSERT_EQ(product.CreateProductGraph(), 0);
        // Sets every node in the pool, not just the product, since the state file is written from
        // these values.
        product.GetGraph()->pool->Traverse([](ComponentNode* node) {
            node->data.installationState = DataModel::InstallationState::Installed;
        });
        ASSERT_EQ(PackageContent::Of(package).WriteStateManifest(
                      olderPackage.Path(Core::stateManifestFileName())),
            Core::ReturnCode::Success);
    }

    // Describes an installed component that a new one upgrades. The ids, version and language must
    // match the older package for its product to be found, and the cache path must be the folder
    // that holds its manifest and state file.
    UpgradableComponentData Record(const QString& component) const
    {
        UpgradableComponentData record;
        record.componentId = component;
        record.componentVersion = Core::Version("1.0");
        record.productId = "sample.product";
        record.productVersion = Core::Version("1.0");
        record.productLanguage = "en-us";
        record.packageId = "sample.package";
        record.packageVersion = Core::Version("1.0");
        record.installerCachePath = Path("icache/older");
        // Differs from the creator's own "/dcache", so a record's target folder shows which
        // product it was planned for.
        record.downloadCachePath = "/older-dcache";
        return record;
    }

    // The planned list as "<id> <description>", the fresh session ids of the older product's
    // block written as CX.
    static QStringList Descriptions(const OperationsSequence& sequence)
    {
        // The older product's block runs in a session whose id is generated with changing digits.
        // Replacing it by CX makes the lists comparable, while the fixed ids s.i and s.r stay
        // visible.
        static const QRegularExpression session(QStringLiteral("tarvo\\.sessionmanifest\\.\\d+"));
        QStringList list;
        for (Operations::IOperation* operation : sequence.operations)
            list << QString(operation->GetId() + " " + operation->GetDescription())
                        .replace(session, QStringLiteral("CX"));
        return list;
    }

    T::SamplePackage olderPackage{ Path("icache/older"), QStringLiteral("http://127.0.0.1:9/s") };
    T::SamplePackage newerPackage{ Path("newer"), QStringLiteral("http://127.0.0.1:9/s") };
};

const QString stateOp = "update_state.operation.%1 Updating package state...";
// These texts carry CX because the removal of an older product runs in its own session and not in
// the creator's removal session s.r.
const QString prepareRemoval = "prepare.operation.CX Preparing removal...";
const QString completeRemoval =
    "complete.operation.CX Finalizing removal. It may take up to 5 minutes...";
const QString prepareInstall = "prepare.operation.s.i Preparing installation...";
const QString completeInstall =
    "complete.operation.s.i Finalizing installation. It may take up to 5 minutes...";

// Attaches upgrade records to nodes of the new product and checks that one modify run plans the
// older product's block before the installation.
TEST_F(SequenceCreatorSampleTest, OlderProductBlocksComeFirst)
{
    struct Row
    {
        const char* name;
        // The new product: the signed sample of the build, or the same package as the older.
        bool sameIds;
        // Which new component upgrades which older one.
        QList<QPair<QString, QString>> upgrades;
        QStringList expected;
    };
    const QString tc = "tarvo.sample.core,v=1.0.0", td = "tarvo.sample.docs,v=1.0.0",
                  tp = "tarvo.sample.product,v=1.0.0", c = "sample.core,v=1.0",
                  d = "sample.docs,v=1.0", p = older;
    // The new product's operations are numbered first, so they hold 0 to 2 and the older block
    // starts at 3 although it is listed first. In the second row only the docs are unregistered,
    // as 3, and then installed again as 1; the older core and product stay. "sample.unknown" is no
    // component of the older product, so the last row has no removal block at all.
    const Row rows[] = {
        { "a new product replaces the older one", false,
            { { "core", "sample.core" }, { "docs", "sample.docs" } },
            { stateOp.arg("CX"), prepareRemoval, "3 Remove " + d, "4 Remove " + c, "5 Remove " + p,
                completeRemoval, stateOp.arg("CX"), stateOp.arg("s.i"), prepareInstall,
                "0 Install " + tc, "1 Install " + td, "2 Install " + tp, completeInstall,
                stateOp.arg("s.i") } },
        { "the same component again is unregistered", true, { { "sample.docs", "sample.docs" } },
            { stateOp.arg("CX"), prepareRemoval, "3 Unregister " + d, completeRemoval,
                stateOp.arg("CX"), stateOp.arg("s.i"), prepareInstall, "0 Install " + c,
                "1 Install " + d, "2 Install " + p, completeInstall, stateOp.arg("s.i") } },
        { "an older product that keeps everything adds nothing", false,
            { { "core", "sample.unknown" } },
            { stateOp.arg("s.i"), prepareInstall, "0 Install " + tc, "1 Install " + td,
                "2 Install " + tp, completeInstall, stateOp.arg("s.i") } },
    };
    for (const Row& row : rows)
    {
        // An empty name gives the folder of the newer package itself. The other choice is the
        // signed sample, whose ids all differ from those of the older package.
        T::LoadedProduct loaded =
            Load(Core::Install, row.sameIds ? newerPackage.Path(QString()) : T::sampleFolder);
        ComponentGraph* graph = loaded.graph;
        ASSERT_NE(graph, nullptr) << row.name;
        // Only the product, its core and its documentation are installed.
        graph->pool->Traverse([&](ComponentNode* node) {
            QString const id = node->data.GetManifest()->GetId();
            // Matching by the end of the id works for both "sample.core" and "tarvo.sample.core".
            // Everything else is explicitly deselected, so the manifest's defaults have no effect.
            node->data.selected =
                id.endsWith("product") || id.endsWith("core") || id.endsWith("docs") ? 1 : 0;
        });
        for (const auto& [component, upgraded] : row.upgrades)
        {
            // With equal ids the row gives the full component id, which is looked up in the pool
            // by version and empty language. Otherwise it gives a short name that the loaded
            // product resolves.
            ComponentNode* node = row.sameIds
                ? graph->pool->FindObject(component, Core::Version("1.0"), QString())
                : loaded.Node(component);
            ASSERT_NE(node, nullptr) << row.name;
            // The record goes on the new node and names the older component it replaces, so in the
            // first row "core" carries a record for "sample.core".
            node->data.AppendUpgradableComponent(Record(upgraded));
        }
        SequenceCreator creator;
        creator.SetCacheLocations("/icache", "/dcache");
        creator.installSessionId = "s.i";
        creator.removeSessionId = "s.r";
        OperationsSequence out;
        // An exception is turned into a failure with the row's name and reason, and the remaining
        // rows still run.
        try
        {
            creator.CreateModifySequence(out, graph, loaded.package.get());
        }
        catch (const Core::CoreException& e)
        {
            ADD_FAILURE() << row.name << ": " << e.GetReason().toStdString();
        }
        EXPECT_EQ(Descriptions(out), row.expected) << row.name;
        for (const PackageAssemblyData& record : out.assemblyData)
        {
            // Ids below 3 belong to the new product and the rest to the older block. Records of
            // the older block must point into its own download cache and use cached payloads only,
            // for unregistering as well as for removing.
            const bool olderRecord = record.opId.toInt() >= 3;
            EXPECT_EQ(record.targetDir,
                (olderRecord ? "/older-dcache/" : "/dcache/") + record.manifest->GetObjectId())
                << row.name;
            EXPECT_EQ(record.cacheOnly, olderRecord) << row.name;
        }
    }
}

// The dump of a planned list: "<id> <description>", with the package record of a component
// operation after it.
QString Dump(const OperationsSequence& sequence)
{
    // The map holds pointers into the sequence's own records, which stay valid because the
    // sequence is not changed during the dump.
    QMap<QString, const PackageAssemblyData*> records;
    for (const PackageAssemblyData& record : sequence.assemblyData)
        records.insert(record.opId, &record);
    QString text;
    for (Operations::IOperation* operation : sequence.operations)
    {
        text += operation->GetId() + " " + operation->GetDescription() + "\n";
        // Session and state operations have no record, so the lookup gives null and no package
        // line is added for them.
        if (const PackageAssemblyData* record = records.value(operation->GetId()))
            text += QStringLiteral("    package in %1%2\n")
                        .arg(record->targetDir, record->cacheOnly ? ", cached payloads only" : "");
    }
    return text;
}

// Compares the complete plan of each run kind, package folders included, with a stored text. A
// change in order, numbering or wording shows up here and needs a matching change in the stored
// file.
TEST_F(SequenceCreatorSampleTest, RunKindsMatchTheirDumps)
{
    enum Kind
    {
        Modify,
        Remove,
        Repair,
        Download
    };
    struct Row
    {
        const char* golden;
        Kind kind;
        QStringList installed;
        QStringList selected;
    };
    const QStringList all = { "product", "core", "docs", "examples", "addon", "extras" };
    // The modify row mixes three cases: docs are installed but deselected and so removed, addon is
    // new, and the others stay. The repair row adds docs that were not installed before.
    // Components in neither list, such as extras in both rows, must not be planned.
    const Row rows[] = {
        { "install", Modify, {}, all },
        { "modify", Modify, { "product", "core", "docs", "examples" },
            { "product", "core", "examples", "addon" } },
        { "remove", Remove, all, {} },
        { "repair", Repair, { "product", "core", "examples" },
            { "product", "core", "examples", "docs" } },
        { "download", Download, {}, { "product", "core", "docs" } },
    };
    // The download row needs a bootstrapper in the manifest, so all rows share a package that has
    // one. The plans are never executed, so its address is not contacted.
    const QString folder =
        SampleWithBootstrapper("pkg", "http://127.0.0.1:9/b.tar.gz", "not fetched here");
    for (const Row& row : rows)
    {
        // Loaded again for each row, so that states set and marks left by an earlier plan cannot
        // affect the next one.
        T::LoadedProduct loaded = Load(Core::Install, folder);
        ASSERT_NE(loaded.graph, nullptr) << row.golden;
        for (const QString& name : all)
        {
            ComponentNode* node = loaded.Node(name);
            ASSERT_NE(node, nullptr) << name.toStdString();
            // Both values are written for every component, whether it is listed or not, so a row's
            // two lists describe the state completely.
            node->data.installationState = row.installed.contains(name)
                ? DataModel::InstallationState::Installed
                : DataModel::InstallationState::NotInstalled;
            node->data.selected = row.selected.contains(name) ? 1 : 0;
        }
        // A new creator per row starts the numbering at 0 again, which the stored dumps rely on.
        SequenceCreator creator;
        creator.SetCacheLocations("/icache", "/dcache");
        creator.installSessionId = "s.i";
        creator.removeSessionId = "s.r";
        creator.repairSessionId = "s.p";
        creator.packageManifest = loaded.package->GetManifest();
        OperationsSequence out;
        switch (row.kind)
        {
        case Modify:
            creator.CreateModifySequence(out, loaded.graph, loaded.package.get());
            break;
        case Remove:
            creator.CreateRemoveSequence(out, loaded.graph);
            break;
        case Repair:
            creator.CreateRepairSequence(out, loaded.graph, loaded.package.get());
            break;
        case Download:
            // The download manager can be null because the operation is only created and
            // described, not run.
            creator.CreateDownloadSequence(out, loaded.graph, loaded.package.get(), "/result",
                nullptr);
            break;
        }
        const QString golden = QStringLiteral(TARVO_TEST_DATA_DIR "/sample-%1.txt").arg(row.golden);
        // Compared as standard strings so that a mismatch is printed as readable text with its
        // line differences. The match is exact, down to the final line break.
        EXPECT_EQ(Dump(out).toStdString(), T::ReadBytes(golden).toStdString()) << row.golden;
    }
}

} // namespace
