// The package state written from the graph on run or on rollback, and the bootstrapper of
// a download-only run fetched from a web server on 127.0.0.1, checked, unpacked and deleted.

#include "EngineTestSupport.h"

#include "core/Log.h"
#include "core/download/DownloadManager.h"
#include "datamodel/PackageManifest.h"
#include "installclient/engine/operations/PackageOperations.h"
#include "installclient/graph/ComponentData.h"
#include "installclient/package/Package.h"
#include "installclient/product/Product.h"
#include "metavariables/MetaVariablesManager.h"
#include "tests/installclient/SamplePackage.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedEnvironment.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace TarvoInstaller;
namespace T = TarvoInstaller::Test;
using namespace TarvoInstaller::InstallClient;
using namespace TarvoInstaller::InstallClient::Operations;
using Status = OperationCompletionStatus;

namespace {

// Returns the status carried by the count-th Finished signal. Each missing signal gets a fresh 20
// seconds, and a timeout yields -1 cast to Status, so the caller's comparison fails instead of the
// test hanging.
Status Wait(QSignalSpy& spy, int count = 1)
{
    // The count is tested before waiting because an operation may finish inside Execute.
    // QSignalSpy::wait only reacts to new emissions, so waiting first would miss a signal that has
    // already arrived and run into the timeout.
    while (spy.count() < count)
        if (!spy.wait(20000))
            return static_cast<Status>(-1);
    return spy.at(count - 1).at(0).value<Status>();
}

// Member order matters here: sample builds its path from folder, and product holds a raw pointer
// to package. Destruction runs in reverse, so the product goes before the package and the
// temporary folder goes last.
class PackageOperationsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp keeps the test body from running, so the tests can use package,
        // product and the graph without checking them again.
        ASSERT_FALSE(T::SamplePackage::Pki().isEmpty());
        ASSERT_TRUE(sample.Write());
        package = std::make_unique<Package>(sample.ManifestPath(),
            std::make_shared<MetaVariables::MetaVariablesManager>());
        product = std::make_unique<Product>(package.get(), package->GetPackages().first().get());
        ASSERT_EQ(product->CreateProductGraph(), 0);
    }

    QTemporaryDir folder;
    T::SamplePackage sample{ folder.filePath(QStringLiteral("package")),
        QStringLiteral("http://127.0.0.1:9/sample") };
    std::unique_ptr<Package> package;
    std::unique_ptr<Product> product;
};

} // namespace

TEST_F(PackageOperationsTest, StateIsWrittenOnRunOrOnRollback)
{
    T::LogCapture log;
    ComponentNode* root = product->GetGraph()->root;
    // The first three fields are inputs: the constructor flag, the choice between Rollback and
    // Execute, and the state of the root node. The last one says whether the state file must exist
    // afterwards.
    struct Row
    {
        bool writeOnRun;
        bool rollback;
        bool installed;
        bool written;
    };
    // The file is expected when writeOnRun differs from rollback and the root is installed. Row
    // one (true, false, installed) writes on Execute and row four (false, true, installed) writes
    // on Rollback. The last row matches row one except that the root is not installed, so no file
    // appears.
    const Row rows[] = {
        { true, false, true, true },
        { true, true, true, false },
        { false, false, true, false },
        { false, true, true, true },
        { true, false, false, false },
    };
    for (const Row& row : rows)
    {
        const QString path = folder.filePath("cache/state.json");
        // Every row uses the same path, so the file must go first; otherwise the one written by
        // row one would still be there when row two expects none. The cache folder is not created
        // by the test, so the operation has to create it.
        QFile::remove(path);
        root->data.installationState = row.installed ? DataModel::InstallationState::Installed
                                                     : DataModel::InstallationState::NotInstalled;
        UpdatePackageStateOperation operation("update_state.operation.s",
            "Updating package state...", root, package.get(), row.writeOnRun);
        operation.SetStateManifestPath(path);
        QSignalSpy finished(&operation, &IOperation::Finished);
        if (row.rollback)
            operation.Rollback();
        else
            operation.Execute();
        // Having nothing to write still counts as success, so the status is the same for each row
        // and only the file tells them apart.
        EXPECT_EQ(Wait(finished), Status::Success);
        EXPECT_EQ(QFileInfo::exists(path), row.written)
            << row.writeOnRun << row.rollback << row.installed;
        EXPECT_EQ(operation.GetProgressInfo()->GetMessage(), "Updating package state...");
    }
    EXPECT_TRUE(log.ContainsText(
        ("Updating components states of '" + package->GetManifest()->GetObjectId() + "'.")
            .toStdString()));

    // A state file that cannot be written is a partial failure; no package is a failure.
    ASSERT_TRUE(T::WriteBytes(folder.filePath("blocked"), "x"));
    // The last row left the root as not installed, which would skip writing altogether. It must be
    // installed again for the operation to attempt the write that fails.
    root->data.installationState = DataModel::InstallationState::Installed;
    UpdatePackageStateOperation blocked("u", "d", root, package.get(), true);
    // "blocked" was just created as a plain file, so no folder of that name can be made and
    // state.json cannot be opened below it.
    blocked.SetStateManifestPath(folder.filePath("blocked/state.json"));
    QSignalSpy blockedFinished(&blocked, &IOperation::Finished);
    blocked.Execute();
    EXPECT_EQ(Wait(blockedFinished), Status::SuccessWithFail);
    // With writeOnRun false the writing happens on rollback, so Rollback is the call that needs
    // the package and reports that it is null.
    UpdatePackageStateOperation orphan("u", "d", root, nullptr, false);
    QSignalSpy orphanFinished(&orphan, &IOperation::Finished);
    orphan.Rollback();
    EXPECT_EQ(Wait(orphanFinished), Status::Fail);
    EXPECT_TRUE(log.ContainsText(
        "Operation 'u' failed: <UpdatePackageStateOperation>: Cannot load package manifest."));
}

// Runs the operation with a null download manager while the network is suppressed. It has to give
// up before it needs the manager or creates its target folder.
TEST(BootstrapperDownloadTest, SuppressedNetworkFailsAtOnce)
{
    T::LogCapture log;
    // The interface errors are shared by the whole process, so messages left by an earlier test
    // would otherwise end up in the exact comparison below.
    Core::Log::ClearUserInterfaceErrors();
    T::ScopedEnvironment suppress("TARVO_SUPPRESS_INTERNET_CONNECTION", "1");
    QTemporaryDir folder;
    DownloadBootstrapperOperation operation("http://127.0.0.1:9/b.tar.gz", folder.filePath("dl"),
        nullptr, {});
    QSignalSpy finished(&operation, &IOperation::Finished);
    operation.Execute();
    // The signal is counted without running an event loop, which requires Finished to be emitted
    // inside Execute itself.
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.first().at(0).value<Status>(), Status::Fail);
    EXPECT_EQ(Core::Log::GetUserInterfaceErrors(),
        QStringList{ "Because environment variable TARVO_SUPPRESS_INTERNET_CONNECTION is set to "
                     "true, file download was cancelled" });
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("dl")));
    // The URL doubles as the operation's id, unlike the component operations, which are numbered.
    EXPECT_EQ(operation.GetId(), "http://127.0.0.1:9/b.tar.gz");
    EXPECT_EQ(operation.GetDescription(), "Download http://127.0.0.1:9/b.tar.gz");
    EXPECT_EQ(operation.GetProgressInfo()->GetMessage(), "Downloading bootstrapper");
}

// Packs a small folder with the system's tar program, serves it locally and runs one operation per
// row. The rows stop at different stages: transfer, checksum or extraction.
TEST(BootstrapperDownloadTest, DownloadsChecksAndUnpacks)
{
    T::LogCapture log;
    // Both variables are set explicitly so that the environment of the machine cannot change the
    // result: a suppression flag would cancel every row, and a proxy could intercept the requests
    // to 127.0.0.1.
    T::ScopedEnvironment network("TARVO_SUPPRESS_INTERNET_CONNECTION", "0");
    T::ScopedEnvironment noProxy("no_proxy", "*");
    QTemporaryDir folder;
    ASSERT_TRUE(T::WriteBytes(folder.filePath("src/setup/run.sh"), "echo run\n"));
    ASSERT_TRUE(QDir().mkpath(folder.filePath("www")));
    // The -C option makes the archive's entries start at setup/, so the script must land in
    // setup/run.sh directly below the target folder, which is the path checked for each row.
    ASSERT_EQ(QProcess::execute("tar",
                  { "czf", folder.filePath("www/b.tar.gz"), "-C", folder.filePath("src"),
                      "setup" }),
        0);
    ASSERT_TRUE(T::WriteBytes(folder.filePath("www/bad.tar.gz"), "not an archive"));
    T::WebServer server(folder.filePath("www"));
    // Hashes a served file and wraps the result in the one-element list that the operation
    // expects. The file must already be in www when this is called.
    auto sum = [&](const QString& name) {
        DataModel::CheckSum checkSum;
        checkSum.SetValue(
            T::SamplePackage::Sha256(T::SamplePackage::ReadFile(folder.filePath("www/" + name))));
        return QVector<DataModel::CheckSum>{ checkSum };
    };
    Core::DownloadManager::DownloadManager manager;
    struct Row
    {
        const char* name;
        QString file;
        QVector<DataModel::CheckSum> sums;
        Status status;
        bool unpacked;
        const char* error;
    };
    // An empty checksum list is refused just like a wrong one. The "not an archive" row passes the
    // true hash of bad.tar.gz, so the checksum matches and the failure comes from extraction. The
    // "missing" row borrows the hash of b.tar.gz because gone.tar.gz does not exist and cannot be
    // hashed.
    const Row rows[] = {
        { "good", "b.tar.gz", sum("b.tar.gz"), Status::Success, true, nullptr },
        { "no checksum", "b.tar.gz", {}, Status::Fail, false, "does not match its checksum" },
        { "wrong checksum", "b.tar.gz", sum("bad.tar.gz"), Status::Fail, false,
            "does not match its checksum" },
        { "not an archive", "bad.tar.gz", sum("bad.tar.gz"), Status::Fail, false,
            "could not be extracted" },
        { "missing", "gone.tar.gz", sum("b.tar.gz"), Status::Fail, false, "Download failed." },
    };
    int index = 0;
    for (const Row& row : rows)
    {
        Core::Log::ClearUserInterfaceErrors();
        // Each row gets its own target, from dl0/inner to dl4/inner, so files unpacked by the
        // first row cannot satisfy or spoil a later one. The parent folder does not exist yet
        // either.
        const QString target = folder.filePath(QStringLiteral("dl%1/inner").arg(index++));
        DownloadBootstrapperOperation operation(server.Url(row.file), target, &manager, row.sums);
        QSignalSpy finished(&operation, &IOperation::Finished);
        operation.Execute();
        EXPECT_EQ(Wait(finished), row.status) << row.name;
        EXPECT_EQ(QFileInfo::exists(target + "/setup/run.sh"), row.unpacked) << row.name;
        // The downloaded archive must be gone in every row, after a failed check or extraction as
        // well as after success.
        EXPECT_FALSE(QFileInfo::exists(target + "/bootstrapper_archive")) << row.name;
        const QStringList errors = Core::Log::GetUserInterfaceErrors();
        // A null error means that nothing may be reported. Otherwise exactly one message is
        // allowed, so a failure reported twice also fails the row.
        if (row.error == nullptr)
            EXPECT_TRUE(errors.isEmpty()) << row.name;
        else
            EXPECT_TRUE(errors.size() == 1 && errors.first().contains(row.error))
                << row.name << errors.join('|').toStdString();
    }
}
