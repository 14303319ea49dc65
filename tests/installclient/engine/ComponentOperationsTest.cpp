// The component operations against a recording stand-in program (its arguments, exits and
// output) and against the real package-manager program with the signed sample product.

#include "EngineTestSupport.h"

#include "core/Log.h"
#include "installclient/engine/operations/ComponentOperations.h"
#include "manifestloader/UnifiedPackageManifestReader.h"
#include "tests/packagemanager/ProgramFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedEnvironment.h"

#include <QDirIterator>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace TarvoInstaller;
namespace T = TarvoInstaller::Test;
using namespace TarvoInstaller::InstallClient::Operations;
using Status = OperationCompletionStatus;

namespace {

// Checks what the component operations ask the package-manager program to do and how they report
// its outcome. Make fills an operation with one fixed set of values, and StandIn writes a shell
// script that takes the program's place and whose runs Calls reads back. Typically a test launches
// an operation, lets Wait run the event loop until Finished has come, and then compares arguments,
// log texts, user-interface errors and post-action calls. The last test runs the real program and
// compares the install folder and ownership rows instead.
const QString sampleCore = QStringLiteral(TARVO_SAMPLE_DIR "/package/sample.core/manifest.json");

// Properties fixed for every run, so the command line shows them in name order.
struct FixedPre : IPreOperationAction
{
    // The assignment replaces whatever the hash held. The value x=1 has an equals sign of its own,
    // to show that it is passed on unsplit.
    void RetreiveProperties(QHash<QString, QString>& properties) override
    {
        properties = { { "b.name", "two" }, { "a.name", "x=1" } };
    }
};

// Notes each call as its kind and the status number: a success is "complete 0", a failed undo
// "rollback 1". It writes into the caller's list by reference, so that list has to outlive it.
struct RecordingPost : IPostOperationAction
{
    explicit RecordingPost(QStringList& calls)
        : calls(calls)
    {
    }
    void PostComplete(Status status) override
    {
        calls << QStringLiteral("complete %1").arg(int(status));
    }
    void PostRollback(Status status) override
    {
        calls << QStringLiteral("rollback %1").arg(int(status));
    }
    QStringList& calls;
};

class ComponentOperationsTest : public T::ProgramFixture
{
protected:
    void SetUp() override
    {
        T::ProgramFixture::SetUp();
        Core::Log::ClearUserInterfaceErrors();
        manifest = ManifestLoader::FromFile<DataModel::UnifiedPackageManifest>(sampleCore);
    }

    // A program that appends its arguments, one a line, to calls.txt, prints out.txt and
    // exits with the code in code.txt (or kills itself when that reads "kill").
    QString StandIn(const QByteArray& code, const QByteArray& output = QByteArray())
    {
        const QString script = Path("standin.sh");
        // The run is recorded and out.txt printed before code.txt is looked at, so even a run that
        // kills itself leaves its arguments and output behind. Each run reads code.txt anew, which
        // lets a test change the result between runs.
        EXPECT_TRUE(T::WriteBytes(script,
            "#!/bin/sh\nd=$(dirname \"$0\")\nfor a in \"$@\"; do echo \"$a\" >> \"$d/calls.txt\"; "
            "done\necho ---- >> \"$d/calls.txt\"\ncat \"$d/out.txt\"\nc=$(cat \"$d/code.txt\")\n"
            "[ \"$c\" = kill ] && kill -KILL $$\nexit $c\n"));
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_TRUE(T::WriteBytes(Path("code.txt"), code));
        EXPECT_TRUE(T::WriteBytes(Path("out.txt"), output));
        return script;
    }

    // The argument lists of the stand-in's runs so far.
    QList<QStringList> Calls() const
    {
        QList<QStringList> calls;
        // Each run ends with a line of four dashes, so the text is cut there first and then into
        // lines. Dropping empty parts removes the tail after the last newline, but would also hide
        // an empty argument.
        for (const QString& run :
            QString::fromUtf8(T::ReadBytes(Path("calls.txt"))).split("----\n", Qt::SkipEmptyParts))
            calls << run.split('\n', Qt::SkipEmptyParts);
        return calls;
    }

    // Sets the full set of values whether or not the operation's own command line shows them,
    // since a rollback may need the rest. Without a post list the operation has no post action.
    template <class O> std::unique_ptr<O> Make(const QString& program, QStringList* post = nullptr)
    {
        auto operation = std::make_unique<O>(QStringLiteral("3"), std::make_shared<FixedPre>(),
            post != nullptr ? new RecordingPost(*post) : nullptr);
        operation->SetObjectId(manifest->GetObjectId());
        operation->SetPackageManagerLocation(program);
        // The operation gets a bare pointer, so the manifest must stay alive while it is used; the
        // fixture owns it and outlives the operations, which are locals of the test bodies.
        operation->SetComponentInfo(manifest.get(), sampleCore);
        operation->SetProductInfo("tarvo.sample.product", Core::Version("1.0.0"), "en");
        operation->SetSessionId("session.7");
        operation->SetPackageInfo("tarvo.sample.package,v=1.0.0", "tarvo.sample.package",
            Core::Version("1.0.0"));
        operation->SetDownloadCacheLocation(Path("dl"));
        operation->SetInstallerCacheLocation(Path("cache"));
        operation->SetInstallerId("installer.1");
        operation->SetInstallDir(Path("install"), "tarvo.sample.dir");
        return operation;
    }

    // count is the total of Finished signals since the spy was made, so a second run is awaited
    // with 2. Counting before waiting covers an operation that finishes inside Execute, whose
    // signal spy.wait would miss. SuccessWithFail stands for 20 seconds without a signal; no test
    // here expects it, so a hang shows as a failed comparison.
    static Status Wait(QSignalSpy& spy, int count = 1)
    {
        while (spy.count() < count)
            if (!spy.wait(20000))
                return Status::SuccessWithFail;
        return spy.at(count - 1).at(0).value<Status>();
    }

    std::unique_ptr<DataModel::UnifiedPackageManifest> manifest;
};

TEST_F(ComponentOperationsTest, CommandLines)
{
    T::LogCapture log;
    const QString program = StandIn("0");
    const QString logDir = QFileInfo(log.Path()).absolutePath();
    const QStringList common{ "--component-manifest=" + sampleCore };
    // The options stand in name order with the properties after them. The installer cache is the
    // folder given in Make with the package's unique id added below it:
    // cache/tarvo.sample.package,v=1.0.0.
    const QStringList install{ "--action=install", "--component-manifest=" + sampleCore,
        "--download-cache=" + Path("dl"), "--install-dir=" + Path("install"),
        "--install-dir-id=tarvo.sample.dir",
        "--installer-cache=" + Path("cache/tarvo.sample.package,v=1.0.0"),
        "--installer-id=installer.1", "--log-dir=" + logDir, "--package-id=tarvo.sample.package",
        "--package-ver=1.0.0", "--product-id=tarvo.sample.product", "--product-lang=en",
        "--product-ver=1.0.0", "--session=session.7", "--property=a.name=x=1",
        "--property=b.name=two" };
    // Remove and repair leave out the caches, the install folder, the installer id and the
    // package, though Make set them all.
    auto only = [&](const QString& action) {
        return QStringList{ "--action=" + action, "--component-manifest=" + sampleCore,
            "--log-dir=" + logDir, "--product-id=tarvo.sample.product", "--product-lang=en",
            "--product-ver=1.0.0", "--session=session.7", "--property=a.name=x=1",
            "--property=b.name=two" };
    };
    std::vector<std::unique_ptr<PackageManagerOperation>> operations;
    operations.push_back(Make<InstallOperation>(program));
    operations.push_back(Make<RemoveOperation>(program));
    operations.push_back(Make<RepairOperation>(program));
    for (auto& operation : operations)
    {
        QSignalSpy finished(operation.get(), &IOperation::Finished);
        operation->Execute();
        EXPECT_EQ(Wait(finished), Status::Success);
    }
    const QList<QStringList> calls = Calls();
    ASSERT_EQ(calls.size(), 3);
    EXPECT_EQ(calls[0], install);
    EXPECT_EQ(calls[1], only("remove"));
    EXPECT_EQ(calls[2], only("repair"));
    EXPECT_TRUE(log.ContainsText("Installation of 'tarvo.sample.core'."));
    EXPECT_TRUE(log.ContainsText("Removing of 'tarvo.sample.core,v=1.0.0'."));
    EXPECT_TRUE(log.ContainsText("Repair of 'tarvo.sample.core,v=1.0.0'."));
    EXPECT_TRUE(log.ContainsText(("<InstallOperation> InstallOperation '3', launched '" + program
        + "' with parameters '" + install.join(' ') + "'")
                                     .toStdString()));
    EXPECT_TRUE(log.ContainsText(
        "Property 'a.name' with value 'x=1' is added to package manager command line arguments"));
    EXPECT_TRUE(Core::Log::GetUserInterfaceErrors().isEmpty());
}

TEST_F(ComponentOperationsTest, BareInstallGetsActionPropertiesAndLogFolder)
{
    const QString program = StandIn("0");
    InstallOperation operation(QStringLiteral("0"), std::make_shared<FixedPre>(), nullptr);
    operation.SetPackageManagerLocation(program);
    QSignalSpy finished(&operation, &IOperation::Finished);
    operation.Execute();
    ASSERT_EQ(Wait(finished), Status::Success);
    ASSERT_EQ(Calls().size(), 1);
    QStringList call = Calls().first();
    // Only the program was set, so options without a value are left out instead of being passed
    // empty. This test does not fix the log folder, so its prefix is checked and the entry dropped
    // before the comparison.
    ASSERT_EQ(call.size(), 4);
    EXPECT_TRUE(call[1].startsWith("--log-dir="));
    call.removeAt(1);
    EXPECT_EQ(call,
        (QStringList{ "--action=install", "--property=a.name=x=1", "--property=b.name=two" }));
}

TEST_F(ComponentOperationsTest, ExitsAndFailureTexts)
{
    struct Row
    {
        QByteArray code;
        QByteArray output;
        Status status;
        QString error;
    };
    const QString failure = QStringLiteral("Installation of component has failed.\nComponent id: "
                                           "tarvo.sample.core, name: Sample core, version: 1.0.0.");
    // A non-zero exit and a death by signal both give Fail. What the program printed is added to
    // the error on a new line: kill with the output half gives the failure text, a line break and
    // half. Output of a successful run raises no error.
    const Row rows[] = {
        { "0", "all fine\n", Status::Success, QString() },
        { "1", "", Status::Fail, failure },
        { "3", "bad\0hidden", Status::Fail, failure + "\nbad" },
        { "kill", "half", Status::Fail, failure + "\nhalf" },
    };
    for (const Row& row : rows)
    {
        Core::Log::ClearUserInterfaceErrors();
        QStringList post;
        auto operation = Make<InstallOperation>(StandIn(row.code, row.output), &post);
        QSignalSpy finished(operation.get(), &IOperation::Finished);
        operation->Execute();
        EXPECT_EQ(Wait(finished), row.status) << row.code.data();
        EXPECT_EQ(post, QStringList{ QStringLiteral("complete %1").arg(int(row.status)) });
        const QStringList errors = Core::Log::GetUserInterfaceErrors();
        EXPECT_EQ(errors.isEmpty() ? QString() : errors.first(), row.error) << row.code.data();
        // QProcess reports a crash through errorOccurred and again through finished, so handling
        // both would send Finished twice. Processing events once more lets such a late second
        // signal arrive before counting.
        QCoreApplication::processEvents();
        EXPECT_EQ(finished.count(), 1);
    }
}

TEST_F(ComponentOperationsTest, ProgramThatCannotStart)
{
    const QString notExecutable = Path("plain.sh");
    ASSERT_TRUE(T::WriteBytes(notExecutable, "#!/bin/sh\nexit 0\n"));
    const QString badInterpreter = Path("bad.sh");
    ASSERT_TRUE(T::WriteBytes(badInterpreter, "#!/nonexistent/shell\nexit 0\n"));
    // This file may be executed, but the interpreter in its first line does not exist, so the
    // launch itself fails.
    QFile::setPermissions(badInterpreter, QFile::ReadOwner | QFile::ExeOwner);
    for (const QString& program : { Path("missing"), notExecutable, badInterpreter })
    {
        Core::Log::ClearUserInterfaceErrors();
        QStringList post;
        auto operation = Make<RemoveOperation>(program, &post);
        QSignalSpy finished(operation.get(), &IOperation::Finished);
        operation->Execute();
        EXPECT_EQ(Wait(finished), Status::Fail) << program.toStdString();
        // A program that never ran gets no PostComplete, unlike one that ran and failed, where
        // ExitsAndFailureTexts expects it with the failure status.
        EXPECT_TRUE(post.isEmpty());
        ASSERT_EQ(Core::Log::GetUserInterfaceErrors().size(), 1) << program.toStdString();
        EXPECT_TRUE(Core::Log::GetUserInterfaceErrors().first().startsWith(
            "Package manager program '" + program + "' could not be started"));
    }
}

TEST_F(ComponentOperationsTest, RollbackOfAnInstall)
{
    T::LogCapture log;
    const QString program = StandIn("0");
    QStringList post;
    auto install = Make<InstallOperation>(program, &post);
    QSignalSpy finished(install.get(), &IOperation::Finished);
    install->Execute();
    ASSERT_EQ(Wait(finished), Status::Success);
    install->Rollback();
    ASSERT_EQ(Wait(finished, 2), Status::Success);
    ASSERT_EQ(Calls().size(), 2);
    EXPECT_EQ(Calls()[1],
        (QStringList{ "--action=remove", "--component-manifest=" + sampleCore,
            "--log-dir=" + QFileInfo(log.Path()).absolutePath(),
            "--product-id=tarvo.sample.product", "--product-lang=en", "--product-ver=1.0.0",
            "--session=session.7", "--property=a.name=x=1", "--property=b.name=two" }));
    EXPECT_EQ(post, (QStringList{ "complete 0", "rollback 0" }));
    EXPECT_TRUE(log.ContainsText("Rolling back of '3'."));
    EXPECT_TRUE(log.ContainsText("Removing of 'tarvo.sample.product,v=1.0.0,l=en'."));
    EXPECT_TRUE(log.ContainsText("Rollback of install process finished with status 0."));

    // A failed undo reaches the caller and the post action.
    T::WriteBytes(Path("code.txt"), "2");
    install->Rollback();
    EXPECT_EQ(Wait(finished, 3), Status::Fail);
    EXPECT_EQ(post.last(), "rollback 1");

    // A skipped rollback still sends Finished, so a caller waiting for it can go on, and sends it
    // before Rollback returns, so no Wait is needed. The program is not started: the runs stay at
    // 3 while the signals rise to 4.
    install->SetSkipRollback(true);
    install->Rollback();
    EXPECT_EQ(finished.count(), 4);
    EXPECT_EQ(Calls().size(), 3);
    EXPECT_TRUE(log.ContainsText("Skipping rolling back of '3'."));
}

// Undoing a removal installs the component again, with the properties it was removed with.
TEST_F(ComponentOperationsTest, RollbackOfARemovalInstallsAgain)
{
    T::LogCapture log;
    const QString program = StandIn("0");
    QStringList post;
    auto removal = Make<RemoveOperation>(program, &post);
    QSignalSpy finished(removal.get(), &IOperation::Finished);
    removal->Execute();
    ASSERT_EQ(Wait(finished), Status::Success);
    removal->Rollback();
    ASSERT_EQ(Wait(finished, 2), Status::Success);
    ASSERT_EQ(Calls().size(), 2);
    // The removal's own command line has no cache, install folder or package options. The undo
    // needs them and takes them from what Make set on the operation, so they must be set even for
    // a removal.
    EXPECT_EQ(Calls()[1],
        (QStringList{ "--action=install", "--component-manifest=" + sampleCore,
            "--download-cache=" + Path("dl"), "--install-dir=" + Path("install"),
            "--install-dir-id=tarvo.sample.dir",
            "--installer-cache=" + Path("cache/tarvo.sample.package,v=1.0.0"),
            "--installer-id=installer.1", "--log-dir=" + QFileInfo(log.Path()).absolutePath(),
            "--package-id=tarvo.sample.package", "--package-ver=1.0.0",
            "--product-id=tarvo.sample.product", "--product-lang=en", "--product-ver=1.0.0",
            "--session=session.7", "--property=a.name=x=1", "--property=b.name=two" }));
    EXPECT_EQ(post, (QStringList{ "complete 0", "rollback 0" }));
}

TEST_F(ComponentOperationsTest, ProgressAndDescriptions)
{
    auto counter = std::make_shared<quint32>(2);
    auto repair = Make<RepairOperation>(QString());
    // SetGroup takes the next place from the shared counter, here 2 + 1 = 3, while the total is
    // read when the message is made, so a counter raised later to 5 gives 3 of 5. Without a group
    // the message is the bare action.
    repair->SetGroup(counter);
    *counter = 5;
    EXPECT_EQ(repair->GetProgressInfo()->GetMessage(), "Repairing 3 of 5: Sample core");
    EXPECT_EQ(Make<RemoveOperation>(QString())->GetProgressInfo()->GetMessage(), "Removing");
    EXPECT_EQ(repair->GetDescription(), "Repair tarvo.sample.core,v=1.0.0");
    EXPECT_EQ(Make<InstallOperation>(QString())->GetDescription(),
        "Install tarvo.sample.core,v=1.0.0");
    EXPECT_EQ(Make<RemoveOperation>(QString())->GetDescription(),
        "Remove tarvo.sample.core,v=1.0.0");

    auto download = Make<DownloadOnlyOperation>(QString());
    QSignalSpy finished(download.get(), &IOperation::Finished);
    // With no program set this operation still finishes, and does so inside Execute, so the count
    // is checked without running the event loop.
    download->Execute();
    EXPECT_EQ(finished.count(), 1);
}

QMap<QString, QString> Tree(const QString& folder)
{
    return T::FolderTree(folder);
}

TEST_F(ComponentOperationsTest, RealProgramInstallAndUndo)
{
    T::ScopedEnvironment runtime("XDG_RUNTIME_DIR", Path("run").toUtf8());
    ASSERT_TRUE(QDir().mkpath(Path("install")));
    const QMap<QString, QString> before = Tree(Path("install"));
    auto install = Make<InstallOperation>(Path("bin/tarvo-packagemanager"));
    install->SetInstallerCacheLocation(QString());
    install->SetDownloadCacheLocation(QString());
    QSignalSpy finished(install.get(), &IOperation::Finished);
    install->Execute();
    ASSERT_EQ(Wait(finished), Status::Success)
        << Core::Log::GetUserInterfaceErrors().join('\n').toStdString();
    EXPECT_TRUE(QFileInfo(Path("install/bin/sample-tool")).isExecutable());
    EXPECT_GT(OwnershipRows(), 0);
    install->Rollback();
    ASSERT_EQ(Wait(finished, 2), Status::Success)
        << Core::Log::GetUserInterfaceErrors().join('\n').toStdString();
    // The tree lists folders as well as files with their checksums, so a folder left behind by the
    // undo fails the comparison too, not just a changed file.
    EXPECT_EQ(Tree(Path("install")), before);
    EXPECT_EQ(OwnershipRows(), 0);
}

} // namespace
