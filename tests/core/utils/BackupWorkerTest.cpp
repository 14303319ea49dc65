/*
 * Backs up, restores and removes small trees on the real disk and compares the resulting trees,
 * lists, signals and log lines with exact expectations. The fixture hands its workers the same two
 * lists: a backup fills them with copied files and created folders, and a restore or removal
 * empties them again. Tests therefore run a backup first and then build a second worker that
 * continues from those lists. Recorded progress and results also pile up across workers, so a test
 * clears them where just the later run counts.
 */
#include "core/utils/BackupWorker.h"
#include "tests/core/utils/TreeFixture.h"
#include "tests/support/LogCapture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <tuple>
#include <unistd.h>

using namespace TarvoInstaller;
using Core::ReturnCode;
using TarvoInstaller::Test::DescribeTree;
using TarvoInstaller::Test::LogCapture;
using TarvoInstaller::Test::MakeTreeFolder;
using TarvoInstaller::Test::MakeTreeLink;
using TarvoInstaller::Test::WriteTreeFile;
using namespace TarvoInstaller::Core::Utils;

namespace {

using Progress = std::tuple<std::string, OperationType, qint64>;

// The text stored in a symbolic link, unresolved.
QString RawLink(const QString& path)
{
    // readlink does not end its result with a zero byte, so the text is built from the returned
    // length. On failure, for instance when the path is no link, that length is -1 and a null
    // string comes back.
    char buffer[4096];
    const ssize_t length = readlink(QFile::encodeName(path).constData(), buffer, sizeof(buffer));
    return length < 0 ? QString() : QFile::decodeName(QByteArray(buffer, static_cast<int>(length)));
}

// A worker over source/ and backup/ of one temporary folder, run in the test's thread with
// signals on; progress and results are recorded as they are emitted.
class BackupWorkerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        source = MakeTreeFolder(dir.path(), "source");
        backup = QDir(dir.path()).filePath("backup");
    }

    // The worker changes the fixture's own copied and created lists, so its state outlives it and
    // reaches the next worker. Both connections use a lambda without a receiver, which Qt calls
    // directly in the emitting thread: a hook in onProgress runs in the middle of CreateBackup or
    // RemoveBackup, not after it.
    std::unique_ptr<BackupWorker> MakeWorker(const QStringList& files, const QStringList& folders)
    {
        QDir backupDir(backup);
        auto worker = std::make_unique<BackupWorker>(QDir(source), backupDir, files, folders,
            copied, created, true);
        QObject::connect(worker.get(), &BackupWorker::ProgressChanged,
            [this](const QString& entry, OperationType operation, qint64 total) {
                progress.emplace_back(entry.toStdString(), operation, total);
                if (onProgress)
                    onProgress();
            });
        QObject::connect(worker.get(), &BackupWorker::Completed,
            [this](ReturnCode code) { results.push_back(code); });
        return worker;
    }

    QTemporaryDir dir;
    QString source;
    QString backup;
    QStringList copied;
    QStringList created;
    std::vector<Progress> progress;
    std::vector<ReturnCode> results;
    // Optional hook, run after the event is recorded, so it can decide by the size of progress.
    std::function<void()> onProgress;
};

} // namespace

TEST_F(BackupWorkerTest, BackupRestoreRoundTrip)
{
    // Sizes 3, 0 and 5 give the running totals 4, 5 and 11 below; the link adds 5 + 1 for its
    // target and ends at 17.
    WriteTreeFile(source, "a.txt", "abc");
    WriteTreeFile(source, "sub/empty", "");
    WriteTreeFile(source, "sub/deeper/b.txt", "12345");
    MakeTreeLink(source, "sub/relative-link", "deeper/b.txt");
    const QStringList before = DescribeTree(source);

    // sub/deeper is not among the listed folders, yet it must turn up in created, because the copy
    // of b.txt needs it.
    auto worker = MakeWorker({ "a.txt", "sub/empty", "sub/deeper/b.txt", "sub/relative-link" },
        { ".", "sub" });
    EXPECT_EQ(worker->CreateBackup(), ReturnCode::Success);
    EXPECT_EQ(results, std::vector<ReturnCode>{ ReturnCode::Success });
    EXPECT_EQ(copied,
        (QStringList{ "a.txt", "sub/empty", "sub/deeper/b.txt", "sub/relative-link" }));
    EXPECT_EQ(created, (QStringList{ backup, backup + "/sub", backup + "/sub/deeper" }));
    // Sizes plus one per file; the link counts its target's size.
    EXPECT_EQ(progress,
        (std::vector<Progress>{ { "a.txt", CopyFile, 4 }, { "sub/empty", CopyFile, 5 },
            { "sub/deeper/b.txt", CopyFile, 11 }, { "sub/relative-link", CopyFile, 17 } }));
    const QString absoluteTarget = QDir(source).filePath("sub/deeper/b.txt");
    // A relative link becomes a link to the absolute path of its target.
    EXPECT_EQ(RawLink(QDir(backup).filePath("sub/relative-link")), absoluteTarget);
    EXPECT_EQ(DescribeTree(backup),
        (QStringList{ "d sub", "d sub/deeper", "f a.txt=abc", "f sub/deeper/b.txt=12345",
            "f sub/empty=", "l sub/relative-link->" + absoluteTarget }));

    // Damage the source, then put it back from the backup, which goes away.
    ASSERT_TRUE(QDir(QDir(source).filePath("sub")).removeRecursively());
    WriteTreeFile(source, "a.txt", "changed");
    auto restorer = MakeWorker(copied, {});
    results.clear();
    EXPECT_EQ(restorer->Restore(), ReturnCode::Success);
    EXPECT_EQ(results, std::vector<ReturnCode>{ ReturnCode::Success });
    // The trees compare equal although the link held a relative text before and holds an absolute
    // one now. The tree description does not show that difference, so the raw link text is checked
    // separately.
    EXPECT_EQ(DescribeTree(source), before);
    EXPECT_EQ(RawLink(QDir(source).filePath("sub/relative-link")), absoluteTarget);
    EXPECT_FALSE(QFileInfo::exists(backup));
    EXPECT_TRUE(copied.isEmpty());
    EXPECT_TRUE(created.isEmpty());
}

TEST_F(BackupWorkerTest, InterruptedBackupIsUndone)
{
    WriteTreeFile(source, "a", "aa");
    WriteTreeFile(source, "b", "bbb");
    WriteTreeFile(source, "c", "c");
    auto worker = MakeWorker({ "a", "b", "c" }, { "." });
    // The hook fires when a is reported as copied, and the worker honours the request before it
    // copies b. The undo reports its deletion through the same signal; the size check keeps that
    // second event from calling Interrupt again.
    onProgress = [&worker, this] {
        if (progress.size() == 1)
            worker->Interrupt();
    };
    LogCapture capture;
    EXPECT_EQ(worker->CreateBackup(), ReturnCode::Cancel);
    EXPECT_EQ(results, std::vector<ReturnCode>{ ReturnCode::Cancel });
    EXPECT_EQ(progress, (std::vector<Progress>{ { "a", CopyFile, 3 }, { "a", DeleteFile, 0 } }));
    EXPECT_EQ(capture.Texts().back(), "<BackupManager>: Creating backup is interrupted");
    EXPECT_FALSE(QFileInfo::exists(backup));
    EXPECT_TRUE(copied.isEmpty());
    EXPECT_TRUE(created.isEmpty());
    EXPECT_EQ(DescribeTree(source), (QStringList{ "f a=aa", "f b=bbb", "f c=c" }));
}

TEST_F(BackupWorkerTest, FailedCopyRemovesThePartialBackupSilently)
{
    WriteTreeFile(source, "a", "aa");
    MakeTreeFolder(source, "not-a-file");
    auto worker = MakeWorker({ "a", "not-a-file" }, { "." });
    LogCapture capture;
    EXPECT_EQ(worker->CreateBackup(), ReturnCode::Error);
    EXPECT_EQ(results, std::vector<ReturnCode>{ ReturnCode::Error });
    // Unlike after an interrupt, no DeleteFile event follows, although the log below shows that a
    // was deleted again.
    EXPECT_EQ(progress, (std::vector<Progress>{ { "a", CopyFile, 3 } }));
    const std::string b = backup.toStdString();
    // Order matters here: the undo is logged first, and the error that caused it comes last.
    EXPECT_EQ(capture.Entries(),
        (std::vector<std::string>{ "MESSAGE : <BackupManager>: Created folder: " + b,
            "MESSAGE : <BackupManager>: Copied file: " + QDir(source).filePath("a").toStdString(),
            "MESSAGE : <BackupManager>: Deleted file: " + b + "/a",
            "MESSAGE : <BackupManager>: Deleted empty folder: " + b,
            "ERROR : <BackupManager>: Cannot copy '"
                + QDir(source).filePath("not-a-file").toStdString() + "'" }));
    EXPECT_FALSE(QFileInfo::exists(backup));
    EXPECT_TRUE(copied.isEmpty());
    EXPECT_TRUE(created.isEmpty());
}

TEST_F(BackupWorkerTest, ExistingFileInBackupIsReplacedAndAFolderThereStopsTheBackup)
{
    WriteTreeFile(source, "a", "new");
    WriteTreeFile(source, "b", "b");
    // The backup already holds a with other text, which may be replaced, and a non-empty folder b
    // in the place of a file, which the worker refuses to overwrite.
    WriteTreeFile(backup, "a", "old");
    MakeTreeFolder(backup, "b");
    WriteTreeFile(backup, "b/inside", "kept");
    auto worker = MakeWorker({ "a", "b" }, { "." });
    LogCapture capture;
    EXPECT_EQ(worker->CreateBackup(), ReturnCode::Error);
    EXPECT_TRUE(capture.ContainsText(
        "<BackupManager>: Cannot overwrite '" + QDir(backup).filePath("b").toStdString() + "'"));
    // The backup folder existed: only the copied file goes again, never what was there.
    EXPECT_EQ(DescribeTree(backup), (QStringList{ "d b", "f b/inside=kept" }));

    // The failed run deleted its copy of a and did not bring the old text back, so this backup
    // starts without a. Folder b is not in the way now because b is not listed.
    auto second = MakeWorker({ "a" }, { "." });
    EXPECT_EQ(second->CreateBackup(), ReturnCode::Success);
    EXPECT_EQ(DescribeTree(backup), (QStringList{ "d b", "f a=new", "f b/inside=kept" }));
}

TEST_F(BackupWorkerTest, RestoreStopsAtFirstFailureAndKeepsTheBackup)
{
    WriteTreeFile(source, "a", "a1");
    WriteTreeFile(source, "b", "b1");
    WriteTreeFile(source, "c", "c1");
    auto worker = MakeWorker({ "a", "b", "c" }, { "." });
    ASSERT_EQ(worker->CreateBackup(), ReturnCode::Success);
    // a now differs from its backup, so finding a1 in the source at the end shows that the restore
    // handled a before it failed at b.
    WriteTreeFile(source, "a", "a2");
    ASSERT_TRUE(QFile::remove(QDir(source).filePath("b")));
    WriteTreeFile(source, "b/blocker", "x"); // b is now a folder that cannot be replaced
    const QStringList copiedBefore = copied;
    const QStringList createdBefore = created;

    auto restorer = MakeWorker(copied, {});
    results.clear();
    LogCapture capture;
    EXPECT_EQ(restorer->Restore(), ReturnCode::Error);
    EXPECT_EQ(results, std::vector<ReturnCode>{ ReturnCode::Error });
    EXPECT_TRUE(capture.ContainsText(
        "<BackupManager>: Cannot overwrite '" + QDir(source).filePath("b").toStdString() + "'"));
    // The restored a stays listed and stays in the backup too. A partial restore removes nothing,
    // so it can be run again once the obstacle is gone.
    EXPECT_EQ(copied, copiedBefore);
    EXPECT_EQ(created, createdBefore);
    EXPECT_EQ(DescribeTree(backup), (QStringList{ "f a=a1", "f b=b1", "f c=c1" }));
    EXPECT_EQ(DescribeTree(source), (QStringList{ "d b", "f a=a1", "f b/blocker=x", "f c=c1" }));
}

TEST_F(BackupWorkerTest, RemovalKeepsWhatItCouldNotDelete)
{
    WriteTreeFile(source, "sub/a", "a");
    WriteTreeFile(source, "sub/b", "b");
    WriteTreeFile(source, "other/c", "c");
    auto worker = MakeWorker({ "sub/a", "sub/b", "other/c" }, { "." });
    ASSERT_EQ(worker->CreateBackup(), ReturnCode::Success);
    ASSERT_TRUE(QFile::remove(QDir(backup).filePath("sub/b"))); // someone deleted it

    // Both arguments are empty because a removal takes its work from the shared copied and created
    // lists.
    auto remover = MakeWorker({}, {});
    results.clear();
    // The failed deletion of sub/b does not stop the removal: other/c and the folders still go.
    EXPECT_EQ(remover->RemoveBackup(), ReturnCode::Error);
    EXPECT_EQ(results, std::vector<ReturnCode>{ ReturnCode::Error });
    EXPECT_EQ(copied, QStringList{ "sub/b" });
    EXPECT_TRUE(created.isEmpty()); // its folder was empty again and went
    EXPECT_FALSE(QFileInfo::exists(backup));
}

TEST_F(BackupWorkerTest, InterruptedRemovalContinuesLater)
{
    for (const char* name : { "a", "b", "c" })
        WriteTreeFile(source, QStringLiteral("sub/%1").arg(name), "x");
    auto worker = MakeWorker({ "sub/a", "sub/b", "sub/c" }, { "." });
    ASSERT_EQ(worker->CreateBackup(), ReturnCode::Success);

    auto remover = MakeWorker({}, {});
    progress.clear();
    // The interrupt arrives right after the first deletion. Files are deleted in the reverse order
    // of copying, so sub/c goes first while sub/a and sub/b stay listed, as do both folders.
    onProgress = [&remover] { remover->Interrupt(); };
    LogCapture capture;
    EXPECT_EQ(remover->RemoveBackup(), ReturnCode::Cancel);
    EXPECT_EQ(capture.Texts().back(), "<BackupManager>: Removing backup is interrupted");
    EXPECT_EQ(copied, (QStringList{ "sub/a", "sub/b" }));
    EXPECT_EQ(created.size(), 2);
    EXPECT_EQ(progress, (std::vector<Progress>{ { "sub/c", DeleteFile, 2 } }));

    // The hook refers to the first remover and would call Interrupt on that finished worker.
    onProgress = nullptr;
    auto again = MakeWorker({}, {});
    EXPECT_EQ(again->RemoveBackup(), ReturnCode::Success);
    EXPECT_TRUE(copied.isEmpty());
    EXPECT_TRUE(created.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(backup));
}

TEST_F(BackupWorkerTest, NothingToRestoreOrRemove)
{
    LogCapture capture;
    auto worker = MakeWorker({}, {});
    // An empty copied list counts as an error, not as a success with nothing to do. Completed is
    // emitted for it as well, so results ends up with one Error from each worker.
    EXPECT_EQ(worker->Restore(), ReturnCode::Error);
    auto remover = MakeWorker({}, {});
    EXPECT_EQ(remover->RemoveBackup(), ReturnCode::Error);
    EXPECT_EQ(results, (std::vector<ReturnCode>{ ReturnCode::Error, ReturnCode::Error }));
    EXPECT_EQ(capture.Entries(),
        (std::vector<std::string>{ "ERROR : <BackupManager>: No backup to restore from",
            "ERROR : <BackupManager>: No backup to remove" }));
}

// What an ordinary user sees: a restore that copies every file back but cannot delete one
// of them from the backup still succeeds and keeps that entry.
TEST_F(BackupWorkerTest, RestoreThatCannotEmptyTheBackup)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root deletes every file; checked by the unprivileged run";
    WriteTreeFile(source, "free", "f");
    WriteTreeFile(source, "held/file", "h");
    auto worker = MakeWorker({ "free", "held/file" }, { ".", "held" });
    ASSERT_EQ(worker->CreateBackup(), ReturnCode::Success);
    const QString held = QDir(backup).filePath("held");
    // Deleting a file needs write permission on its folder, not on the file itself. Read and
    // search permission remain, so held/file can still be copied back but has to stay in the
    // backup.
    ASSERT_TRUE(QFile::setPermissions(held, QFileDevice::ReadOwner | QFileDevice::ExeOwner));

    auto restorer = MakeWorker(copied, {});
    EXPECT_EQ(restorer->Restore(), ReturnCode::Success);
    EXPECT_EQ(copied, QStringList{ "held/file" });
    // held is not empty, so neither it nor the backup folder around it can be deleted, and both
    // stay listed.
    EXPECT_EQ(created, (QStringList{ backup, held }));
    // Gives write permission back so that QTemporaryDir can delete the folder at the end.
    QFile::setPermissions(held,
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}
