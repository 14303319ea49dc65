// Operation lists planned from the sample package's product graph for every run kind,
// compared as the descriptions the dump logs, with their package records.

#include "EngineTestSupport.h"

#include "core/CoreException.h"
#include "datamodel/PackageManifest.h"
#include "installclient/engine/SequenceCreator.h"
#include "installclient/graph/ComponentData.h"
#include "installclient/package/Package.h"
#include "installclient/product/Product.h"
#include "metavariables/MetaVariablesManager.h"
#include "tests/installclient/SamplePackage.h"
#include "tests/support/ExceptionReason.h"
#include "tests/support/LogCapture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>

#include <ostream>

#include <gtest/gtest.h>

using namespace TarvoInstaller;
namespace T = TarvoInstaller::Test;
using namespace TarvoInstaller::InstallClient;
using State = DataModel::InstallationState;

namespace {

// The two inputs that planning compares for a node. Installed but not selected leads to removal in
// a modify run, and selected but not installed leads to installation.
struct NodeState
{
    bool installed;
    bool selected;
};

// Holds one product graph and one creator that a test can rebuild for each row. Tests put the
// nodes into the wanted state with SetStates, ask the creator for a sequence and compare its text
// form.
class SequenceCreatorPlanningTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(T::SamplePackage::Pki().isEmpty());
        ASSERT_TRUE(sample.Write());
        Load();
    }

    // Reads the package from disk again and configures the creator with fixed cache folders and
    // session ids. Tests call it after replacing the creator or rewriting the manifest, because
    // both the settings and the graph are then out of date.
    void Load()
    {
        // The old product points into the old package, so it has to go before the package is
        // replaced.
        product.reset();
        package = std::make_unique<Package>(sample.ManifestPath(),
            std::make_shared<MetaVariables::MetaVariablesManager>());
        product = std::make_unique<Product>(package.get(), package->GetPackages().first().get());
        ASSERT_EQ(product->CreateProductGraph(), 0);
        // This pointer belongs to the product, so each Load invalidates it along with any node
        // taken from the earlier graph.
        graph = product->GetGraph();
        creator.SetCacheLocations("/icache", "/dcache");
        creator.installSessionId = "s.i";
        creator.removeSessionId = "s.r";
        creator.repairSessionId = "s.p";
    }

    // Only the product is stored with a language, so it is looked up with "en-us" and the
    // components with an empty one. An id that is not in the pool gives null, which SetStates
    // checks.
    ComponentNode* Node(const char* id)
    {
        return graph->pool->FindObject(QString::fromLatin1(id), Core::Version("1.0"),
            QString::fromLatin1(id) == "sample.product" ? "en-us" : QString());
    }

    // Sets both inputs on all three nodes, so nothing carries over from the manifest's defaults. A
    // failed ASSERT returns from this helper only; the calling test goes on and then fails in its
    // comparisons.
    void SetStates(NodeState root, NodeState core, NodeState docs)
    {
        const std::pair<ComponentNode*, NodeState> states[] = { { Node("sample.product"), root },
            { Node("sample.core"), core }, { Node("sample.docs"), docs } };
        for (const auto& [node, state] : states)
        {
            ASSERT_NE(node, nullptr);
            node->data.installationState = state.installed ? State::Installed : State::NotInstalled;
            node->data.selected = state.selected ? 1 : 0;
        }
    }

    // Joins id and description with a space, as in "0 Install sample.core,v=1.0", so one list
    // comparison covers order, numbering and kind of operation.
    static QStringList Descriptions(const OperationsSequence& sequence)
    {
        QStringList list;
        for (Operations::IOperation* operation : sequence.operations)
            list << operation->GetId() + " " + operation->GetDescription();
        return list;
    }

    QTemporaryDir folder;
    T::SamplePackage sample{ folder.filePath(QStringLiteral("package")),
        QStringLiteral("http://127.0.0.1:9/sample") };
    std::unique_ptr<Package> package;
    std::unique_ptr<Product> product;
    ComponentGraph* graph = nullptr;
    // Held by value so that tests can destroy it and construct a new one in the same place. The
    // fixture then destroys whichever creator is there last.
    SequenceCreator creator;
};

// The placeholder takes the session id. The same text can occur twice in one run, once before the
// session is prepared and once after it is completed.
const QString stateOp = "update_state.operation.%1 Updating package state...";

} // namespace

// Plans every row with a new creator and a newly loaded graph, then checks the operations, the
// package records that go with them and the log entry.
TEST_F(SequenceCreatorPlanningTest, RunKinds)
{
    struct Row
    {
        const char* name;
        NodeState root, core, docs;
        int kind; // 0 install or modify, 1 remove, 2 repair
        QStringList expected;
    };
    const QString p = "sample.product,v=1.0,l=en-us", c = "sample.core,v=1.0",
                  d = "sample.docs,v=1.0";
    // Component ids follow the order of planning, not the order in the list. In the second row
    // core, docs and product get 0, 1 and 2, but the removal of the docs moves to the front, so
    // the list reads 1, 0, 2. Its opening state update uses the removal session and the closing
    // one the installation session. A plain removal has no state updates, and a product that is
    // not installed gives an empty repair.
    const Row rows[] = {
        { "install", { false, true }, { false, true }, { false, true }, 0,
            { stateOp.arg("s.i"), "prepare.operation.s.i Preparing installation...",
                "0 Install " + c, "1 Install " + d, "2 Install " + p,
                "complete.operation.s.i Finalizing installation. It may take up to 5 minutes...",
                stateOp.arg("s.i") } },
        { "modify removing the docs", { true, true }, { true, true }, { true, false }, 0,
            { stateOp.arg("s.r"), "prepare.operation.s.r Preparing removal...", "1 Remove " + d,
                "complete.operation.s.r Finalizing removal. It may take up to 5 minutes...",
                "prepare.operation.s.i Preparing installation...", "0 Install " + c,
                "2 Install " + p,
                "complete.operation.s.i Finalizing installation. It may take up to 5 minutes...",
                stateOp.arg("s.i") } },
        { "nothing selected", { false, false }, { false, false }, { false, false }, 0, {} },
        { "remove", { true, false }, { true, false }, { true, false }, 1,
            { "prepare.operation.s.r Preparing removal...", "0 Remove " + d, "1 Remove " + c,
                "2 Remove " + p,
                "complete.operation.s.r Finalizing removal. It may take up to 5 minutes..." } },
        { "repair with a new docs", { true, true }, { true, true }, { false, true }, 2,
            { stateOp.arg("s.p"), "prepare.operation.s.p Preparing repair...", "0 Install " + d,
                "1 Repair " + c, "2 Repair " + p,
                "complete.operation.s.p Finalizing repair. It may take up to 5 minutes...",
                stateOp.arg("s.p") } },
        { "repair of a product not installed", { false, true }, { true, true }, { true, true }, 2,
            {} },
    };
    for (const Row& row : rows)
    {
        T::LogCapture log;
        // The counter and the record of components already added live in the creator. Without a
        // new one, the second row would continue numbering at 3 and its components would be
        // dropped as duplicates.
        creator.~SequenceCreator();
        new (&creator) SequenceCreator;
        // Has to follow the rebuild, since Load is what gives the new creator its cache folders
        // and session ids.
        Load();
        SetStates(row.root, row.core, row.docs);
        OperationsSequence out;
        if (row.kind == 0)
            creator.CreateModifySequence(out, graph, package.get());
        else if (row.kind == 1)
            creator.CreateRemoveSequence(out, graph);
        else
            creator.CreateRepairSequence(out, graph, package.get());
        EXPECT_EQ(Descriptions(out), row.expected) << row.name;
        // Each component operation must have one package record, in the same order. Only component
        // operations have ids that start with a digit, so the session and state operations are
        // left out of the expected ids.
        QStringList recordIds;
        for (const PackageAssemblyData& record : out.assemblyData)
            recordIds << record.opId;
        QStringList operationIds;
        for (const QString& line : row.expected)
            if (line.front().isDigit())
                operationIds << line.section(' ', 0, 0);
        EXPECT_EQ(recordIds, operationIds) << row.name;
        for (const PackageAssemblyData& record : out.assemblyData)
        {
            EXPECT_EQ(record.targetDir, "/dcache/" + record.manifest->GetObjectId()) << row.name;
            // A record is limited to the cache exactly when its operation is a removal. In the
            // modify row that holds for record 1, because the list contains "1 Remove
            // sample.docs,v=1.0", but not for records 0 and 2.
            EXPECT_EQ(record.cacheOnly,
                row.expected.contains(record.opId + " Remove " + record.manifest->GetObjectId()))
                << row.name;
        }
        // The dump is logged even when the sequence is empty, as in the "nothing selected" row.
        EXPECT_TRUE(log.ContainsText("Operations dump.")) << row.name;
    }
}

// A component that is new in a repair is planned as an installation, but it has to run in the
// repair session. The description does not show the session, so the operation is executed and the
// recorded argument is read.
TEST_F(SequenceCreatorPlanningTest, RepairInstallsJoinTheRepairSession)
{
    // Set before planning, so that the operations start the recording program instead of a real
    // package manager.
    creator.packageManagerLocation = T::RecordingProgram(folder.path());
    SetStates({ true, true }, { true, true }, { false, true });
    OperationsSequence out;
    creator.CreateRepairSequence(out, graph, package.get());
    auto it = std::find_if(out.operations.begin(), out.operations.end(),
        [](Operations::IOperation* o) { return o->GetDescription().startsWith("Install"); });
    ASSERT_NE(it, out.operations.end());
    // The spy must be connected before Execute, or an early signal would be lost.
    QSignalSpy finished(*it, &Operations::IOperation::Finished);
    (*it)->Execute();
    ASSERT_TRUE(finished.wait(20000));
    ASSERT_EQ(T::RecordedCalls(folder.path()).size(), 1);
    EXPECT_TRUE(T::RecordedCalls(folder.path()).first().contains("--session=s.p"));
}

// Adds the same component twice, as an installation and then as a removal. The first one wins
// whatever the kind of the second, and the dropped call uses up neither an id nor a package
// record.
TEST_F(SequenceCreatorPlanningTest, DuplicateGuard)
{
    T::LogCapture log;
    OperationsSequence out;
    // The append methods are called directly here, without a run kind that plans the whole graph,
    // so the product manifest is filled in by hand.
    creator.productManifest = Node("sample.core")->data.GetManifest();
    creator.AppendInstallOperation(out, Node("sample.core"));
    creator.AppendRemoveOperation(out, Node("sample.core"), nullptr);
    EXPECT_EQ(out.operations.size(), 1u);
    EXPECT_EQ(out.assemblyData.size(), 1);
    EXPECT_EQ(creator.operationCounter, 1u);
    EXPECT_TRUE(log.ContainsText("'sample.core,v=1.0' is already added to the operations sequence. "
                                 "No need to add it again."));
}

// Object ids name package folders; the manifest refuses ids that would leave the cache.
TEST_F(SequenceCreatorPlanningTest, ObjectIdsThatLeaveTheCacheAreRefused)
{
    QTemporaryDir other;
    for (const char* id : { "../up", "a/b" })
    {
        T::TestNode node(other.path(), id, "", "component", "x");
        ASSERT_TRUE(node.written);
        OperationsSequence out;
        // The exception must leave the sequence untouched, so the id has to be checked before an
        // operation or a record is added.
        const QString reason = T::ReasonOf<Core::LogicErrorException>(
            [&] { creator.AppendInstallOperation(out, node.node.get()); });
        EXPECT_EQ(reason, QStringLiteral("Incorrect id format: ") + id);
        EXPECT_TRUE(out.operations.empty());
        EXPECT_TRUE(out.assemblyData.isEmpty());
    }
}

// Rewrites the package manifest for each row to vary its includes. A missing bootstrapper and one
// without payloads give the same error.
TEST_F(SequenceCreatorPlanningTest, DownloadOnly)
{
    const QString malformed =
        "Bootstrapper is required in includes section of package manifest for download-only mode.";
    // The original include is kept in every row, because the product graph is still loaded from
    // it.
    const QJsonObject content = sample.Include("content.json");
    auto bootstrapper = [](const QJsonArray& payloads) {
        return QJsonObject{ { "id", "boot" }, { "version", "1.0" }, { "type", "bootstrapper" },
            { "payloads", payloads } };
    };
    // Nothing is downloaded in this test, so the size and the hash only need the right form: 64
    // hexadecimal digits for SHA-256.
    const QJsonArray payload{ QJsonObject{ { "fileName", "b.tar.gz" },
        { "url", "http://127.0.0.1:9/b.tar.gz" }, { "size", 10 },
        { "sha256", QString(64, 'a') } } };
    struct Row
    {
        const char* name;
        QJsonArray includes;
        QStringList expected;
    };
    const Row rows[] = {
        { "no bootstrapper", { content }, {} },
        { "bootstrapper without payloads", { content, bootstrapper({}) }, {} },
        { "bootstrapper", { content, bootstrapper(payload) },
            { "http://127.0.0.1:9/b.tar.gz Download http://127.0.0.1:9/b.tar.gz",
                "0 Download sample.core,v=1.0", "1 Download sample.product,v=1.0,l=en-us" } },
    };
    for (const Row& row : rows)
    {
        // The manifest is written before Load, which reads it from disk; the other way round, the
        // row would run with the includes of the row before.
        ASSERT_TRUE(sample.WritePackageManifest(row.includes));
        creator.~SequenceCreator();
        new (&creator) SequenceCreator;
        Load();
        // The docs are not selected, so only core and product are downloaded, with ids 0 and 1.
        // The bootstrapper comes first and is identified by its URL, so it takes no number.
        SetStates({ false, true }, { false, true }, { false, false });
        OperationsSequence out;
        // An empty expectation stands for an exception, not for an empty plan. The sequence must
        // still be empty after the throw.
        if (row.expected.isEmpty())
        {
            EXPECT_EQ(T::ReasonOf<Core::MalformedPackageException>([&] {
                creator.CreateDownloadSequence(out, graph, package.get(), folder.filePath("out"),
                    nullptr);
            }),
                malformed)
                << row.name;
            EXPECT_TRUE(out.operations.empty());
            continue;
        }
        creator.CreateDownloadSequence(out, graph, package.get(), folder.filePath("out"), nullptr);
        EXPECT_EQ(Descriptions(out), row.expected) << row.name;
        // Planning must leave the explored mark of a node cleared when it is done with the graph.
        EXPECT_FALSE(Node("sample.core")->explored);
    }
}
