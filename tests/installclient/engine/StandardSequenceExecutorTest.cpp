// Runs of real component operations through the executor: the real package-manager program
// installs the signed sample product while the collector checks its packages.

#include "EngineProgramFixture.h"

#include "core/Log.h"
#include "core/download/DownloadManager.h"
#include "installclient/engine/StandardSequenceExecutor.h"
#include "installclient/engine/operations/ComponentOperations.h"
#include "manifestloader/UnifiedPackageManifestReader.h"
#include "tests/support/EventWait.h"
#include "tests/support/ScopedEnvironment.h"

#include <QDirIterator>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace TarvoInstaller;
using namespace TarvoInstaller::InstallClient;
using namespace TarvoInstaller::InstallClient::Operations;
namespace T = TarvoInstaller::Test;

namespace {

const QString samplePackage = QStringLiteral(TARVO_SAMPLE_DIR "/package");

// Leaves the operation without extra properties, whatever the hash held before.
struct NoProperties : IPreOperationAction
{
    void RetreiveProperties(QHash<QString, QString>& properties) override { properties.clear(); }
};

class StandardSequenceExecutorTest : public T::EngineProgramFixture
{
protected:
    void SetUp() override
    {
        T::EngineProgramFixture::SetUp();
        // These errors are kept for the whole process, so those of an earlier test would otherwise
        // come first in the text that a later test compares from its start.
        Core::Log::ClearUserInterfaceErrors();
    }

    // An install of the component in folder; with a package record it waits for the
    // collector's report, without one it may run at once.
    void AddInstall(OperationsSequence& sequence, const QString& folder, bool withPackage = true)
    {
        // The id is the position in the sequence, "0" for the first, and so unique within it. The
        // package record below repeats it, which ties the record to its operation.
        const QString id = QString::number(sequence.operations.size());
        const QString manifestPath = QDir(folder).filePath("manifest.json");
        // The operation and the package record get a plain pointer to the manifest. The fixture
        // keeps the owner until the test ends, longer than any Run, and a growing vector moves
        // only the owners, not the manifests.
        manifests.push_back(
            ManifestLoader::FromFile<DataModel::UnifiedPackageManifest>(manifestPath));
        DataModel::UnifiedPackageManifest* manifest = manifests.back().get();
        auto* operation = new InstallOperation(id, std::make_shared<NoProperties>(), nullptr);
        operation->SetObjectId(manifest->GetObjectId());
        operation->SetPackageManagerLocation(Path("bin/tarvo-packagemanager"));
        operation->SetComponentInfo(manifest, manifestPath);
        operation->SetProductInfo("tarvo.sample.product", Core::Version("1.0.0"), "en");
        operation->SetSessionId("session.1");
        operation->SetPackageInfo("tarvo.sample.package,v=1.0.0", "tarvo.sample.package",
            Core::Version("1.0.0"));
        operation->SetInstallerId("installer.1");
        operation->SetInstallDir(Path("install"), "tarvo.sample.dir");
        sequence.operations.push_back(operation);
        // Without a record there is no report to release the operation, so it has to be marked as
        // executable by hand.
        if (withPackage)
            sequence.assemblyData.append({ id, folder, folder, manifest, false });
        else
            operation->SetCanExecute(true);
    }

    struct Outcome
    {
        // Stays Unknown when no Finished signal arrives, so the comparison in the test fails too.
        ExecutionStatus status = ExecutionStatus::Unknown;
        // Message and percent of every started step.
        QStringList steps;
    };

    // Takes the sequence over, runs it to the end and returns what was seen. The manager is
    // declared before the executor that points to it, and is therefore destroyed after it.
    Outcome Run(std::unique_ptr<OperationsSequence> sequence, bool stopAtOnce = false)
    {
        Core::DownloadManager::DownloadManager manager;
        StandardSequenceExecutor executor(std::move(sequence), &manager);
        Outcome outcome;
        QObject::connect(&executor, &ISequenceExecutor::OperationStarted,
            [&](std::shared_ptr<IInstallProgressInfo> progress, bool) {
                // A step becomes its percent and its direction: progress 33 with a message that
                // starts with "Rolling" is kept as "33 rollback", any other message as "33 run".
                outcome.steps << QStringLiteral("%1 %2")
                                     .arg(progress->GetProgress())
                                     .arg(progress->GetMessage().startsWith("Rolling") ? "rollback"
                                                                                       : "run");
            });
        // Connected before Run, because an empty sequence finishes inside that call and the signal
        // would be missed.
        QSignalSpy finished(&executor, &ISequenceExecutor::Finished);
        executor.Run();
        // Stop comes before this test turns the event loop, while the first operation still waits
        // for its package.
        if (stopAtOnce)
            executor.Stop();
        EXPECT_TRUE(T::WaitUntil([&] { return finished.count() > 0; }, 60000));
        // A second end would arrive through the same event loop.
        QCoreApplication::processEvents();
        EXPECT_EQ(finished.count(), 1);
        if (!finished.isEmpty())
            outcome.status = finished.first().first().value<ExecutionStatus>();
        return outcome;
    }

    QString Component(const QString& name) const { return samplePackage + "/" + name; }

    std::vector<std::unique_ptr<DataModel::UnifiedPackageManifest>> manifests;
};

// With three operations each one starts at its index times 100 / 3, cut to a whole number: 0, 33
// and 66.
TEST_F(StandardSequenceExecutorTest, InstallsEveryComponentAsItsPackageIsChecked)
{
    // Set before the run, since a started program inherits the environment of this process. The
    // folder belongs to the test, so the user's own runtime folder is not touched.
    T::ScopedEnvironment runtime("XDG_RUNTIME_DIR", Path("run").toUtf8());
    auto sequence = std::make_unique<OperationsSequence>();
    AddInstall(*sequence, Component("sample.core"));
    AddInstall(*sequence, Component("sample.docs"));
    AddInstall(*sequence, Component("sample.examples"));
    const Outcome outcome = Run(std::move(sequence));
    ASSERT_EQ(outcome.status, ExecutionStatus::Success)
        << Core::Log::GetUserInterfaceErrors().join('\n').toStdString();
    EXPECT_EQ(outcome.steps, (QStringList{ "0 run", "33 run", "66 run" }));
    const QMap<QString, QString> tree = Tree();
    EXPECT_TRUE(QFileInfo(Path("install/bin/sample-tool")).isExecutable());
    // Tree maps each installed path to a hash of the content, so this compares the installed file
    // with the one in the package.
    EXPECT_EQ(tree.value("examples/hello.txt"),
        T::Sha256Hex(T::ReadBytes(Component("sample.examples/hello.txt"))));
    for (const char* component :
        { "tarvo.sample.core", "tarvo.sample.docs", "tarvo.sample.examples" })
        EXPECT_FALSE(Rows().filter(component).isEmpty()) << component;
}

// Installs one component first, so that undoing the second run has to stop at an existing
// installation instead of at an empty folder.
TEST_F(StandardSequenceExecutorTest, FailureAtThirdOperationUndoesTheEarlierOnesNewestFirst)
{
    T::ScopedEnvironment runtime("XDG_RUNTIME_DIR", Path("run").toUtf8());
    auto first = std::make_unique<OperationsSequence>();
    AddInstall(*first, Component("sample.core"));
    ASSERT_EQ(Run(std::move(first)).status, ExecutionStatus::Success);
    const QMap<QString, QString> treeBefore = Tree();
    const QStringList rowsBefore = Rows();
    // With no rows at all the comparison at the end could pass without proving anything.
    ASSERT_FALSE(rowsBefore.isEmpty());

    // The documentation with a signed manifest but a damaged archive: only the program finds it.
    const QString corrupt = Path("corrupt/sample.docs");
    ASSERT_TRUE(QDir().mkpath(corrupt));
    for (const char* name : { "manifest.json", "manifest.json.sig" })
        ASSERT_TRUE(QFile::copy(Component("sample.docs/") + name, corrupt + "/" + name));
    ASSERT_TRUE(T::WriteBytes(corrupt + "/docs.tar.gz", "not an archive"));

    auto sequence = std::make_unique<OperationsSequence>();
    AddInstall(*sequence, Component("sample.examples"));
    AddInstall(*sequence, Component("sample.addon"));
    // Added without a package record, so the collector does not look at the damaged folder and the
    // failure comes from the third operation itself, after two have succeeded.
    AddInstall(*sequence, corrupt, false);
    const Outcome outcome = Run(std::move(sequence));
    EXPECT_EQ(outcome.status, ExecutionStatus::Rollback);
    // The third starts at 66 and fails; then the add-on (33) and the examples (0) are undone,
    // newest first. The failed operation gets no rollback step of its own.
    EXPECT_EQ(outcome.steps,
        (QStringList{ "0 run", "33 run", "66 run", "33 rollback", "0 rollback" }));
    EXPECT_EQ(Tree(), treeBefore);
    EXPECT_EQ(Rows(), rowsBefore);
}

// No operation has started when the stop arrives, so there is nothing to undo: the end is Cancel,
// not Rollback, and neither a step nor a file nor a row is left.
TEST_F(StandardSequenceExecutorTest, StopWhileTheFirstWaitsForItsPackageCancels)
{
    T::ScopedEnvironment runtime("XDG_RUNTIME_DIR", Path("run").toUtf8());
    auto sequence = std::make_unique<OperationsSequence>();
    AddInstall(*sequence, Component("sample.core"));
    AddInstall(*sequence, Component("sample.docs"));
    const Outcome outcome = Run(std::move(sequence), true);
    EXPECT_EQ(outcome.status, ExecutionStatus::Cancel);
    EXPECT_TRUE(outcome.steps.isEmpty());
    EXPECT_TRUE(Tree().isEmpty());
    EXPECT_TRUE(Rows().isEmpty());
}

TEST_F(StandardSequenceExecutorTest, CorruptPackageRollsBackWhateverRan)
{
    T::ScopedEnvironment runtime("XDG_RUNTIME_DIR", Path("run").toUtf8());
    const QString corrupt = Path("corrupt/sample.examples");
    ASSERT_TRUE(QDir().mkpath(corrupt));
    // Manifest, signature and script are copied unchanged, so only the content of hello.txt
    // disagrees with the manifest.
    for (const char* name : { "manifest.json", "manifest.json.sig", "run-example.sh" })
        ASSERT_TRUE(QFile::copy(Component("sample.examples/") + name, corrupt + "/" + name));
    ASSERT_TRUE(T::WriteBytes(corrupt + "/hello.txt", "tampered"));
    auto sequence = std::make_unique<OperationsSequence>();
    AddInstall(*sequence, Component("sample.core"));
    AddInstall(*sequence, corrupt);
    const Outcome outcome = Run(std::move(sequence));
    EXPECT_EQ(outcome.status, ExecutionStatus::Rollback);
    // The first component may or may not have started when the bad package is found, so its steps
    // are left open. The second of two would start at 1 * 100 / 2 = 50 and must not run.
    EXPECT_FALSE(outcome.steps.contains("50 run"));
    EXPECT_TRUE(
        Core::Log::GetUserInterfaceErrors().join('\n').startsWith("Integrity check failed."));
    // Holds in either case: if the first component was installed, it has been removed again.
    EXPECT_TRUE(Tree().isEmpty());
    EXPECT_TRUE(Rows().isEmpty()) << Rows().join('\n').toStdString();
}

// Finished is expected from within Run, without any turn of the event loop, and the ready signal
// is left out because there is nothing to run.
TEST_F(StandardSequenceExecutorTest, EmptySequenceSucceedsAtOnce)
{
    Core::DownloadManager::DownloadManager manager;
    StandardSequenceExecutor executor(std::make_unique<OperationsSequence>(), &manager);
    QSignalSpy ready(&executor, &ISequenceExecutor::SequenceReadyRun);
    QSignalSpy finished(&executor, &ISequenceExecutor::Finished);
    executor.Run();
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.first().first().value<ExecutionStatus>(), ExecutionStatus::Success);
    EXPECT_EQ(ready.count(), 0);
}

} // namespace
