// The factories of single operations: ids, sessions, groups and the settings each kind
// hands to the package-manager program, read back from a recording program's arguments.

#include "EngineTestSupport.h"

#include "core/CoreException.h"
#include "core/GlobalVariables.h"
#include "installclient/engine/SequenceCreator.h"
#include "tests/support/ExceptionReason.h"
#include "tests/support/LogCapture.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace TarvoInstaller;
namespace T = TarvoInstaller::Test;
using namespace TarvoInstaller::InstallClient;
using namespace TarvoInstaller::InstallClient::Operations;

namespace {

// Calls the factories directly, without planning a graph. Each setting gets a distinct value, so
// an argument that comes from the wrong one is noticed.
class SequenceCreatorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        creator.SetCacheLocations(folder.filePath("icache"), folder.filePath("dcache"));
        creator.installerId = "inst.1";
        creator.installSessionId = "s.install";
        creator.removeSessionId = "s.remove";
        creator.repairSessionId = "s.repair";
        creator.coexistenceSessionId = "s.coexist";
        // The program records the arguments of each call in the temporary folder, where Run reads
        // them back.
        creator.packageManagerLocation = T::RecordingProgram(folder.path());
        ASSERT_TRUE(product.written && core.written && older.written);
        creator.productManifest = product.node->data.GetManifest();
        // Gives the component's install folder variable a value, which the installation passes on
        // as --install-dir.
        core.Set(Core::installDirVariableName(), "/opt/p");
    }

    // Executes an operation, waits for it to finish and returns the arguments of the program call
    // it made, without the log folder.
    QStringList Run(IOperation* operation)
    {
        QSignalSpy finished(operation, &IOperation::Finished);
        operation->Execute();
        // The count is checked first because an operation may already have finished inside
        // Execute, and a wait would then run for the full 20 seconds in vain.
        EXPECT_TRUE(finished.count() == 1 || finished.wait(20000));
        const QList<QStringList> calls = T::RecordedCalls(folder.path());
        // Calls from earlier runs in the same test stay recorded, so the last entry is the one
        // just made.
        QStringList last = calls.isEmpty() ? QStringList() : calls.last();
        // The log folder is the test's own log; not part of what is compared.
        last.erase(std::remove_if(last.begin(), last.end(),
                       [](const QString& a) { return a.startsWith("--log-dir="); }),
            last.end());
        return last;
    }

    T::LogCapture log;
    QTemporaryDir folder;
    // The nodes write their manifests into folder, which therefore has to be declared before them.
    T::TestNode product{ folder.path(), "prod", "", "product" };
    // The extra JSON gives this component an install folder with the id "p.dir", which comes back
    // as --install-dir-id in the arguments.
    T::TestNode core{
        folder.path(), "core",
        R"("installDir": {"id": "p.dir", "linux": {"perMachine": "/opt/p", "perUser": "/opt/p"}})"
    };
    T::TestNode older{ folder.path(), "oldprod", "", "product" };
    SequenceCreator creator;
};

} // namespace

// Creates one operation of each component kind and checks ids, progress texts and program
// arguments.
TEST_F(SequenceCreatorTest, ComponentOperations)
{
    // The factories read the counter but do not advance it: installation gets 4, and after the
    // change to 5 the removal gets 5 although the download was created in between.
    creator.operationCounter = 4;
    std::unique_ptr<InstallOperation> install(
        creator.CreateInstallOperation(core.node.get(), folder.filePath("dcache/core,v=1.0")));
    creator.operationCounter = 5;
    std::unique_ptr<DownloadOnlyOperation> download(
        creator.CreateDownloadOperation(core.node.get(), QString()));
    std::unique_ptr<RemoveOperation> remove(
        creator.CreateRemoveOperation(core.node.get(), QString(), nullptr));
    std::unique_ptr<RepairOperation> repair(
        creator.CreateRepairOperation(core.node.get(), QString()));

    EXPECT_EQ(install->GetId(), "4");
    EXPECT_EQ(remove->GetId(), "5");
    EXPECT_EQ(install->GetObjectId(), "core,v=1.0");
    EXPECT_FALSE(install->CanExecute());
    EXPECT_FALSE(install->SkipRollback());
    // Installations and downloads share one count, while removals have their own. The total is
    // read when the message is requested: the installation was created first and alone, yet it
    // reports "1 of 2" once the download exists.
    EXPECT_EQ(install->GetProgressInfo()->GetMessage(), "Installing 1 of 2: ");
    EXPECT_EQ(download->GetProgressInfo()->GetMessage(), "Downloading 2 of 2: ");
    EXPECT_EQ(remove->GetProgressInfo()->GetMessage(), "Removing 1 of 1: ");

    // The manifest is taken from the folder passed to the factory, under its own file name. Only
    // the installation is given the caches, the install folder and the installer id.
    EXPECT_EQ(Run(install.get()),
        (QStringList{ "--action=install",
            "--component-manifest=" + folder.filePath("dcache/core,v=1.0/core.json"),
            "--download-cache=" + folder.filePath("dcache"), "--install-dir=/opt/p",
            "--install-dir-id=p.dir", "--installer-cache=" + folder.filePath("icache"),
            "--installer-id=inst.1", "--product-id=prod", "--product-ver=1.0",
            "--session=s.install" }));
    // With an empty folder argument the manifest path is the node's own file. Removal and repair
    // pass just the manifest, the product and the session of their kind.
    EXPECT_EQ(Run(remove.get()),
        (QStringList{ "--action=remove", "--component-manifest=" + folder.filePath("core.json"),
            "--product-id=prod", "--product-ver=1.0", "--session=s.remove" }));
    EXPECT_EQ(Run(repair.get()),
        (QStringList{ "--action=repair", "--component-manifest=" + folder.filePath("core.json"),
            "--product-id=prod", "--product-ver=1.0", "--session=s.repair" }));

    // A component installed before, in a product installed before, keeps its files on rollback.
    core.node->data.installationState = DataModel::InstallationState::Installed;
    // The component alone being installed is not enough: productInstalled is still false here, so
    // a rollback undoes the installation. Only with both set is the rollback skipped.
    EXPECT_FALSE(std::unique_ptr<InstallOperation>(
        creator.CreateInstallOperation(core.node.get(), QString()))
                     ->SkipRollback());
    creator.productInstalled = true;
    EXPECT_TRUE(std::unique_ptr<InstallOperation>(
        creator.CreateInstallOperation(core.node.get(), QString()))
                    ->SkipRollback());
}

// Passing an upgradable product switches the removal to that product's id and to the coexistence
// session. The second part covers a manifest that cannot be loaded.
TEST_F(SequenceCreatorTest, RemovalOfAnOlderProduct)
{
    UpgradableProduct upgradable;
    upgradable.graph = std::make_unique<ComponentGraph>();
    // The root belongs to the fixture's older node and is only borrowed by this graph, which ends
    // with the test and thus before the node.
    upgradable.graph->root = older.node.get();
    upgradable.installerCachePath = folder.filePath("icache/oldpkg,v=0.9");
    std::unique_ptr<RemoveOperation> remove(
        creator.CreateRemoveOperation(core.node.get(), QString(), &upgradable));
    // The program is told "oldprod" and "s.coexist", not the "prod" and "s.remove" that the
    // creator holds for its own product.
    EXPECT_EQ(Run(remove.get()),
        (QStringList{ "--action=remove", "--component-manifest=" + folder.filePath("core.json"),
            "--product-id=oldprod", "--product-ver=1.0", "--session=s.coexist" }));

    T::TestNode broken(folder.path(), "broken", "");
    // The node is built from a valid manifest and the file is emptied afterwards, so the error
    // arises when the factory reads it again.
    ASSERT_TRUE(T::WriteBytes(broken.node->data.GetManifestFilePath(), "{}"));
    EXPECT_EQ(T::ReasonOf<Core::InvalidOperationException>([&] {
        // If no exception comes, the operation is deleted at once, so a failing test does not leak
        // it.
        delete creator.CreateRemoveOperation(broken.node.get(), QString(), nullptr);
    }),
        "<CreateRemoveOperation>: error loading manifest");
}

// Covers the operations that belong to a session or to the run as a whole. Their ids are a fixed
// prefix with the session id, except for the bootstrapper, which uses its URL.
TEST_F(SequenceCreatorTest, SessionOperations)
{
    std::unique_ptr<PrepareOperation> prepare(
        creator.CreatePrepareOperation("s.9", "Preparing removal..."));
    std::unique_ptr<CompleteOperation> complete(creator.CreateCompleteOperation("s.9",
        "Finalizing removal. It may take up to 5 minutes..."));
    // The null package is acceptable because this operation is never executed here; only its id
    // and CanExecute are read.
    std::unique_ptr<UpdatePackageStateOperation> state(
        creator.CreateStateUpdateOperation("s.9", "Updating package state...", product.node.get(),
            nullptr, folder.filePath("icache/p"), true));
    std::unique_ptr<DownloadBootstrapperOperation> bootstrapper(
        creator.CreateDownloadBootstrapperOperation("http://127.0.0.1:9/b", folder.filePath("out"),
            nullptr, {}));
    EXPECT_EQ(prepare->GetId(), "prepare.operation.s.9");
    EXPECT_EQ(complete->GetId(), "complete.operation.s.9");
    EXPECT_EQ(state->GetId(), "update_state.operation.s.9");
    EXPECT_EQ(bootstrapper->GetId(), "http://127.0.0.1:9/b");
    // All four may run as soon as they are created, whereas the installation of a component
    // reports false at that point.
    for (IOperation* operation : std::initializer_list<IOperation*>{ prepare.get(), complete.get(),
             state.get(), bootstrapper.get() })
        EXPECT_TRUE(operation->CanExecute()) << operation->GetId().toStdString();
    EXPECT_TRUE(complete->DisableRollback());
    // Completing a session needs no component or product, so the action and the session id are the
    // only arguments left once the log folder is dropped.
    EXPECT_EQ(Run(complete.get()), (QStringList{ "--action=complete-session", "--session=s.9" }));
}
