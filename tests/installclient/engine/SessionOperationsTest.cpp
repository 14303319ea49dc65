// The session operations: the leftover session manifest, the closing "complete-session"
// run whose failure only warns, and the unregister run that replaces a removal.

#include "installclient/engine/operations/SessionOperations.h"
#include "tests/packagemanager/ProgramFixture.h"
#include "tests/support/LogCapture.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace TarvoInstaller;
namespace T = TarvoInstaller::Test;
using namespace TarvoInstaller::InstallClient::Operations;
using Status = OperationCompletionStatus;

namespace {

// Returns the status carried by the first Finished signal. If none comes within 20 seconds the
// result is -1 cast to Status, which differs from the Success a test may expect, so a hung process
// shows up as a failed comparison.
Status Wait(QSignalSpy& spy)
{
    // The spy is looked at first because wait() waits for a new signal: one recorded during
    // Execute would otherwise cost the whole time-out and be reported as missing.
    if (spy.isEmpty() && !spy.wait(20000))
        return static_cast<Status>(-1);
    return spy.first().at(0).value<Status>();
}

// Google Test builds a new fixture object for each test, so the script and its calls.txt never
// carry over from one test to another. Inside one test they do, because StandIn reuses the same
// folder.
class SessionOperationsTest : public ::testing::Test
{
protected:
    // Records its arguments, one a line, in calls.txt, prints out and exits with code.
    QString StandIn(const QByteArray& code, const QByteArray& output)
    {
        const QString script = folder.filePath("standin.sh");
        // The script finds its folder from $0, so the working directory of the caller does not
        // matter. It appends to calls.txt, so several runs pile up there. The output is pasted
        // between single quotes, so it must not contain one; printf '%s' adds no line end and
        // leaves percent signs alone.
        EXPECT_TRUE(T::WriteBytes(script,
            "#!/bin/sh\nd=$(dirname \"$0\")\nfor a in \"$@\"; do echo \"$a\" >> \"$d/calls.txt\"; "
            "done\nprintf '%s' '"
                + output + "'\nexit " + code + "\n"));
        // Without the owner's execute bit the script could not be started as a program.
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return script;
    }

    // Gives one entry per recorded argument, in order. Skipping empty parts drops the piece after
    // the last line end, but would also hide an argument that is itself empty.
    QStringList Calls() const
    {
        return QString::fromUtf8(T::ReadBytes(folder.filePath("calls.txt")))
            .split('\n', Qt::SkipEmptyParts);
    }

    QTemporaryDir folder;
};

} // namespace

TEST_F(SessionOperationsTest, PrepareDeletesTheLeftoverSessionManifest)
{
    T::LogCapture log;
    // The operation is given only a session id, never a path: it looks for the manifest beside the
    // current log file, so the test has to put its files there.
    const QString logDir = QFileInfo(log.Path()).absolutePath();
    const QString leftover = logDir + "/s.2,v=1.0.json";
    ASSERT_TRUE(T::WriteBytes(leftover, "{}"));
    struct Row
    {
        const char* session;
        Status status;
        const char* line;
    };
    // The order matters. The first row deletes the file of s.2, the second runs the same session
    // again and finds nothing, which still counts as success, and the third meets a folder and
    // fails.
    const Row rows[] = {
        { "s.2", Status::Success, nullptr },
        { "s.2", Status::Success, "<PrepareOperation> Session manifest file '%1' doesn't exists" },
        { "s.3", Status::Fail, "<PrepareOperation> Session manifest file '%1' was not deleted" },
    };
    // A folder in the file's place cannot be deleted as a file.
    ASSERT_TRUE(T::WriteBytes(logDir + "/s.3,v=1.0.json/keep", "x"));
    for (const Row& row : rows)
    {
        // Cleared for each row, since the check for exactly one log text below must count this run
        // alone.
        log.Clear();
        PrepareOperation prepare(QStringLiteral("prepare.operation.old"),
            "Preparing installation...");
        prepare.SetSessionId(row.session);
        // Setting the session also replaces the id given to the constructor:
        // "prepare.operation.old" becomes "prepare.operation.s.2".
        EXPECT_EQ(prepare.GetId(), QStringLiteral("prepare.operation.%1").arg(row.session));
        QSignalSpy finished(&prepare, &IOperation::Finished);
        prepare.Execute();
        // Finished has to be sent from within Execute here; nothing turns the event loop in
        // between, unlike in the tests that start a process.
        ASSERT_EQ(finished.count(), 1);
        EXPECT_EQ(finished.first().at(0).value<Status>(), row.status) << row.session;
        const QString path = logDir + "/" + row.session + ",v=1.0.json";
        EXPECT_TRUE(log.ContainsText(
            "<PrepareOperation> PrepareOperation '" + std::string(row.session) + "' launched"));
        // A null line marks the run that really deletes the file: it logs the launch text and
        // nothing more.
        if (row.line != nullptr)
            EXPECT_TRUE(log.ContainsText(QString(row.line).arg(path).toStdString())) << row.line;
        else
            EXPECT_EQ(log.Texts().size(), 1u);
        EXPECT_EQ(prepare.GetProgressInfo()->GetMessage(), "Preparing installation...");
    }
    EXPECT_FALSE(QFileInfo::exists(leftover));
}

// Runs the closing step against exit codes 0, 2 and 1. A nonzero code gives SuccessWithFail
// instead of Fail, and whatever the program printed follows the warning as details.
TEST_F(SessionOperationsTest, CompleteFailureOnlyWarns)
{
    struct Row
    {
        QByteArray code;
        QByteArray output;
        const char* session;
        Status status;
        QString warning;
    };
    const QString failed = "Product configuration is not finished successfully. Integration in "
                           "IDE(s) might be in incomplete state or custom post-install/remove "
                           "scripts might fail.";
    const Row rows[] = {
        { "0", "done", "s.1", Status::Success, QString() },
        { "2", "", "", Status::SuccessWithFail, failed },
        { "1", "ide missing", "s.1", Status::SuccessWithFail, failed + "\nDetails: ide missing" },
    };
    for (const Row& row : rows)
    {
        T::LogCapture log;
        // The script appends, so without this the second row would also see the arguments of the
        // first.
        QFile::remove(folder.filePath("calls.txt"));
        CompleteOperation complete(QStringLiteral("complete.operation.s.1"),
            "Finalizing installation. It may take up to 5 minutes...");
        EXPECT_TRUE(complete.DisableRollback());
        complete.SetPackageManagerLocation(StandIn(row.code, row.output));
        complete.SetSessionId(row.session);
        QSignalSpy finished(&complete, &IOperation::Finished);
        complete.Execute();
        EXPECT_EQ(Wait(finished), row.status) << row.code.data();
        QStringList expected{ "--action=complete-session",
            "--log-dir=" + QFileInfo(log.Path()).absolutePath() };
        // An empty session leaves the argument out altogether: the second row expects two
        // arguments, the others three.
        if (*row.session != 0)
            expected << QStringLiteral("--session=%1").arg(row.session);
        EXPECT_EQ(Calls(), expected);
        const std::vector<std::string> warnings = log.EntriesOfLevel("WARNING");
        if (row.warning.isEmpty())
            EXPECT_TRUE(warnings.empty());
        else
            EXPECT_TRUE(log.ContainsText(row.warning.split('\n').first().toStdString()));
        // Checked in both directions: the output of the failing run must be logged as details, and
        // the other two rows must not log that text.
        EXPECT_EQ(log.ContainsText("Details: ide missing"), row.output == "ide missing");
        EXPECT_TRUE(log.ContainsText(
            QStringLiteral("Complete installation of 'complete.operation.s.1'.").toStdString()));
    }
}

// An unregister operation built from a removal takes over its ids, product, session, program,
// group position and post action, and must work after the removal is gone.
TEST_F(SessionOperationsTest, UnregisterTakesTheRemovalOver)
{
    T::LogCapture log;
    int destroyed = 0;
    // Writes into the test's locals through references, so destroyed and posts are declared before
    // the operations and outlive them.
    struct Post : IPostOperationAction
    {
        explicit Post(int& destroyed, QStringList& calls)
            : destroyed(destroyed)
            , calls(calls)
        {
        }
        ~Post() override { ++destroyed; }
        void PostComplete(Status status) override { calls << QString::number(int(status)); }
        void PostRollback(Status) override { }
        int& destroyed;
        QStringList& calls;
    };
    QStringList posts;
    auto counter = std::make_shared<quint32>(0);
    auto removal = std::make_unique<RemoveOperation>("7", nullptr, new Post(destroyed, posts));
    removal->SetObjectId("old.core,v=0.9");
    removal->SetSessionId("s.4");
    removal->SetGroup(counter);
    // Joining the same group twice must count once. With the other removal the group has two
    // members, so the message below reads "1 of 2" and not "1 of 3".
    removal->SetGroup(counter);
    RemoveOperation other("8", nullptr, nullptr);
    other.SetGroup(counter);
    removal->SetProductInfo("old.product", Core::Version("0.9"), QString());
    removal->SetPackageManagerLocation(StandIn("0", ""));
    UnregisterOperation unregister(removal.get());
    // Destroyed before the run, so any use of the removal from here on would fail. The count of 0
    // that follows shows that the post action was handed over and not deleted with it.
    removal.reset();
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(unregister.GetId(), "7");
    EXPECT_EQ(unregister.GetObjectId(), "old.core,v=0.9");
    EXPECT_EQ(unregister.GetDescription(), "Unregister old.core,v=0.9");
    EXPECT_EQ(unregister.GetProgressInfo()->GetMessage(), "Unregistering 1 of 2: ");
    QSignalSpy finished(&unregister, &IOperation::Finished);
    unregister.Execute();
    EXPECT_EQ(Wait(finished), Status::Success);
    EXPECT_EQ(Calls(),
        (QStringList{ "--action=unregister", "--log-dir=" + QFileInfo(log.Path()).absolutePath(),
            "--product-id=old.product", "--product-ver=0.9", "--session=s.4" }));
    // The post action ran exactly once, with Success, whose number is 0.
    EXPECT_EQ(posts, QStringList{ "0" });
    EXPECT_TRUE(log.ContainsText("Unregistering of 'old.core,v=0.9'."));
    EXPECT_TRUE(log.ContainsText("Remove process finished with status 0 and exit code 0."));
}
