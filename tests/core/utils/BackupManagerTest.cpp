/*
 * Exercises backing up a product folder, restoring it and removing the backup, both directly and
 * through the asynchronous calls that report by signal. Each test works in a temporary folder of
 * its own and mostly compares text descriptions of the trees before and after. Removal is refused
 * unless an earlier creation succeeded, and a restore takes the backup folder away as well. Log
 * lines are compared too, because different failures share one return code.
 */
#include "core/utils/BackupManager.h"
#include "tests/core/utils/TreeFixture.h"
#include "tests/support/LogCapture.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <climits>

using namespace TarvoInstaller;
using Core::ReturnCode;
using TarvoInstaller::Test::DescribeTree;
using TarvoInstaller::Test::LogCapture;
using TarvoInstaller::Test::MakeTreeFolder;
using TarvoInstaller::Test::MakeTreeLink;
using TarvoInstaller::Test::ResultWaiter;
using TarvoInstaller::Test::WriteTreeFile;
using namespace TarvoInstaller::Core::Utils;

namespace {

class BackupManagerTest : public ::testing::Test
{
protected:
    void SetUp() override { directory = MakeTreeFolder(dir.path(), "product"); }

    // The name used when CreateBackup gets an empty string: a sibling of the directory, not a
    // folder inside it.
    QString BackupPath() const { return directory + "_backup"; }

    QTemporaryDir dir;
    QString directory;
};

} // namespace

TEST_F(BackupManagerTest, WholeDirectoryRoundTrip)
{
    const QString outside = MakeTreeFolder(dir.path(), "outside");
    WriteTreeFile(outside, "keep", "k");
    WriteTreeFile(directory, "b.txt", "bb");
    WriteTreeFile(directory, "A.txt", "a");
    WriteTreeFile(directory, ".hidden", "h");
    WriteTreeFile(directory, "sub/c.txt", "ccc");
    MakeTreeFolder(directory, "sub/empty");
    MakeTreeLink(directory, "file-link", QDir(directory).filePath("b.txt"));
    MakeTreeLink(directory, "folder-link", outside);
    const QStringList before = DescribeTree(directory);

    LogCapture capture;
    BackupManager manager(directory, {});
    EXPECT_EQ(manager.EstimateCreateBackupTask(), 2 + 1 + 3 + 2);
    EXPECT_EQ(manager.CreateBackup(QString()), ReturnCode::Success);
    // Links are listed under their own names. The empty folder is not in the list, yet it is
    // recreated in the backup.
    EXPECT_EQ(manager.GetBackupFileList(),
        (QStringList{ "A.txt", "b.txt", "file-link", "folder-link", "sub/c.txt" }));
    EXPECT_TRUE(capture.ContainsText("<BackupManager>: Backup File List is Empty"));
    // The folder link stays a link; nothing is copied from where it points.
    EXPECT_EQ(DescribeTree(BackupPath()),
        (QStringList{ "d sub", "d sub/empty", "f A.txt=a", "f b.txt=bb", "f sub/c.txt=ccc",
            "l file-link->" + QDir(directory).filePath("b.txt"), "l folder-link->" + outside }));
    EXPECT_EQ(manager.EstimateRemoveBackupTask(), 2 + 1 + 3 + 2);
    // A restore counts double, 2 * 8 = 16, since it copies the files back and then removes the
    // backup.
    EXPECT_EQ(manager.EstimateRestoreTask(), 2 * (2 + 1 + 3 + 2));

    // Damages the directory in two ways, so the restore has to recreate a missing subtree, its
    // empty folder included, and overwrite a changed file.
    ASSERT_TRUE(QDir(QDir(directory).filePath("sub")).removeRecursively());
    WriteTreeFile(directory, "A.txt", "changed");
    EXPECT_EQ(manager.Restore(), ReturnCode::Success);
    EXPECT_EQ(DescribeTree(directory), before);
    EXPECT_FALSE(QFileInfo::exists(BackupPath()));
    // Neither the copying nor the removal may reach through folder-link into the folder it points
    // to.
    EXPECT_EQ(DescribeTree(outside), QStringList{ "f keep=k" });
}

TEST_F(BackupManagerTest, ListedEntriesOutsideOrNotFilesAreSkipped)
{
    WriteTreeFile(dir.path(), "secret.txt", "s");
    const QString elsewhere = MakeTreeFolder(dir.path(), "elsewhere");
    WriteTreeFile(elsewhere, "target.txt", "t");
    WriteTreeFile(directory, "sub/ok.txt", "ok");
    WriteTreeFile(directory, "sub/also.txt", "also");
    WriteTreeFile(directory, "top.txt", "top");
    MakeTreeLink(directory, "link.txt", QDir(directory).filePath("top.txt"));
    MakeTreeLink(directory, "escape", elsewhere);
    const QString absolute = QDir(dir.path()).filePath("secret.txt");

    LogCapture capture;
    // Eight of the eleven entries are refused. Climbing out with .., an absolute path and a route
    // through the link escape count as outside; a folder, a link to a file and a missing name
    // count as not a file; the second sub/ok.txt is a duplicate. Refusals do not fail the backup,
    // and the accepted entries keep the order given here.
    BackupManager manager(directory,
        { "../secret.txt", absolute, "sub/../../secret.txt", "sub", "link.txt", "escape/target.txt",
            "missing.txt", "sub/ok.txt", "sub/ok.txt", "sub/also.txt", "top.txt" });
    EXPECT_EQ(manager.CreateBackup(QString()), ReturnCode::Success);
    EXPECT_EQ(manager.GetBackupFileList(),
        (QStringList{ "sub/ok.txt", "sub/also.txt", "top.txt" }));
    const auto out = [](const std::string& e) {
        return "WARNING : <BackupManager>: Content entry '" + e
            + "' out of directory, skipping backup";
    };
    const auto notFile = [](const std::string& e) {
        return "WARNING : <BackupManager>: Entry '" + e + "' is not a file, skipping backup";
    };
    const std::vector<std::string> entries = capture.Entries();
    const std::vector<std::string> warnings(entries.begin(), entries.begin() + 8);
    EXPECT_EQ(warnings,
        (std::vector<std::string>{ out("../secret.txt"), out(absolute.toStdString()),
            out("sub/../../secret.txt"), notFile("sub"), notFile("link.txt"),
            out("escape/target.txt"), notFile("missing.txt"),
            "WARNING : <BackupManager>: Duplicated content entry 'sub/ok.txt', skipping backup" }));
    EXPECT_EQ(DescribeTree(BackupPath()),
        (QStringList{ "d sub", "f sub/also.txt=also", "f sub/ok.txt=ok", "f top.txt=top" }));
    // Searches the whole temporary folder, backup included: the two outside files are still in
    // place and no copy of them turned up elsewhere.
    EXPECT_EQ(DescribeTree(dir.path()).filter(QRegularExpression("secret|target")),
        (QStringList{ "f elsewhere/target.txt=t", "f secret.txt=s" }));

    EXPECT_EQ(manager.RemoveBackup(), ReturnCode::Success);
    EXPECT_FALSE(QFileInfo::exists(BackupPath()));
}

TEST_F(BackupManagerTest, EmptySelectionMakesAnEmptyBackupFolder)
{
    BackupManager manager(directory, {});
    // A name passed in replaces the default one, and the removal has to find the folder under it.
    const QString named = QDir(dir.path()).filePath("named-backup");
    EXPECT_EQ(manager.CreateBackup(named), ReturnCode::Success);
    EXPECT_TRUE(QFileInfo(named).isDir());
    EXPECT_EQ(manager.RemoveBackup(), ReturnCode::Success);
    EXPECT_FALSE(QFileInfo::exists(named));
}

TEST_F(BackupManagerTest, MissingDirectory)
{
    const QString missing = QDir(dir.path()).filePath("missing");
    BackupManager manager(missing, {});
    LogCapture capture;
    EXPECT_EQ(manager.CreateBackup(QString()), ReturnCode::Error);
    EXPECT_EQ(manager.EstimateCreateBackupTask(), 0);
    // Drops the lines of the direct calls, so that only those of the asynchronous one are
    // compared.
    capture.Clear();
    {
        // Set up before the start, so that a failure reported at once is not missed.
        ResultWaiter waiter(&manager, &BackupManager::AsyncOperationCompleted);
        manager.CreateBackupAsync(QString());
        EXPECT_EQ(waiter.Wait(), ReturnCode::Error);
        EXPECT_EQ(waiter.results.size(), 1u);
    }
    EXPECT_EQ(capture.Entries(),
        (std::vector<std::string>{ "ERROR : <BackupManager>: Directory '" + missing.toStdString()
                + "' does not exist",
            "ERROR : <BackupManager>: Cannot start creating backup" }));
    EXPECT_FALSE(QFileInfo::exists(missing + "_backup"));
}

TEST_F(BackupManagerTest, BackupFolderMustLieApartFromTheDirectory)
{
    WriteTreeFile(directory, "a.txt", "a");
    // The directory itself, a folder inside it and the folder that holds it: each would make
    // source and backup overlap, so a copy could run into its own output or a removal could take
    // the product along.
    for (const QString& name : { directory, QDir(directory).filePath("inner"), dir.path() })
    {
        SCOPED_TRACE(name.toStdString());
        BackupManager manager(directory, {});
        EXPECT_EQ(manager.CreateBackup(name), ReturnCode::Error);
        EXPECT_EQ(DescribeTree(directory), QStringList{ "f a.txt=a" });
    }
}

TEST_F(BackupManagerTest, AsynchronousOperationsReportProgressAndResult)
{
    WriteTreeFile(directory, "one", "1");
    WriteTreeFile(directory, "sub/two", "22");
    BackupManager manager(directory, {});
    std::vector<qint64> totals;
    QObject::connect(&manager, &BackupManager::ProgressChanged,
        [&totals](const QString&, OperationType, qint64 total) { totals.push_back(total); });

    {
        ResultWaiter waiter(&manager, &BackupManager::AsyncOperationCompleted);
        manager.CreateBackupAsync(QString());
        EXPECT_EQ(waiter.Wait(), ReturnCode::Success);
        EXPECT_EQ(waiter.results.size(), 1u);
    }
    // The totals are cumulative: one with its 1 byte brings 2, sub/two with its 2 bytes brings 3
    // more, so each file adds its size plus one.
    EXPECT_EQ(totals, (std::vector<qint64>{ 2, 5 }));
    EXPECT_EQ(DescribeTree(BackupPath()), (QStringList{ "d sub", "f one=1", "f sub/two=22" }));

    WriteTreeFile(directory, "one", "changed");
    totals.clear();
    {
        ResultWaiter waiter(&manager, &BackupManager::AsyncOperationCompleted);
        manager.RestoreAsync();
        EXPECT_EQ(waiter.Wait(), ReturnCode::Success);
        EXPECT_EQ(waiter.results.size(), 1u);
    }
    // One running total covers both halves: 2 and 5 from copying back, then 3 for sub/two and 2
    // for one as the backup is deleted, ending at 10.
    EXPECT_EQ(totals, (std::vector<qint64>{ 2, 5, 8, 10 }));
    EXPECT_EQ(DescribeTree(directory), (QStringList{ "d sub", "f one=1", "f sub/two=22" }));
    EXPECT_FALSE(QFileInfo::exists(BackupPath()));

    manager.Cancel(); // nothing runs: no effect
    LogCapture capture;
    {
        ResultWaiter waiter(&manager, &BackupManager::AsyncOperationCompleted);
        manager.RemoveBackupAsync();
        EXPECT_EQ(waiter.Wait(), ReturnCode::Error);
        EXPECT_EQ(waiter.results.size(), 1u);
    }
    EXPECT_TRUE(capture.ContainsText("<BackupManager>: Cannot remove backup: directory '"
        + BackupPath().toStdString() + "' does not exist"));
}

TEST_F(BackupManagerTest, RemoveBackupAsyncBeforeAnyBackup)
{
    // Until a backup is made the backup folder is the current folder, which exists.
    BackupManager manager(directory, {});
    LogCapture capture;
    {
        ResultWaiter waiter(&manager, &BackupManager::AsyncOperationCompleted);
        manager.RemoveBackupAsync();
        // The refusal keeps the current folder from being taken for a backup and deleted.
        EXPECT_EQ(waiter.Wait(), ReturnCode::Error);
        EXPECT_EQ(waiter.results.size(), 1u);
    }
    EXPECT_EQ(capture.Texts(), std::vector<std::string>{ "<BackupManager>: No backup to remove" });
}

TEST_F(BackupManagerTest, CancelledBackupLeavesNothingBehind)
{
    // Spreads 300 files over d0 to d6, file 10 for instance as d3/f10, so that a cancel issued
    // right after the start comes while there is still work to do.
    for (int i = 0; i < 300; ++i)
        WriteTreeFile(directory, QStringLiteral("d%1/f%2").arg(i % 7).arg(i), "content");
    const QStringList before = DescribeTree(directory);
    BackupManager manager(directory, {});
    {
        ResultWaiter waiter(&manager, &BackupManager::AsyncOperationCompleted);
        manager.CreateBackupAsync(QString());
        manager.Cancel();
        EXPECT_EQ(waiter.Wait(), ReturnCode::Cancel);
    }
    EXPECT_FALSE(QFileInfo::exists(BackupPath()));
    // A cancelled run counts as no backup at all: the partial copy is gone, the estimate is 0 and
    // a later removal is refused.
    EXPECT_EQ(manager.EstimateRemoveBackupTask(), 0);
    EXPECT_EQ(DescribeTree(directory), before);
    LogCapture capture;
    EXPECT_EQ(manager.RemoveBackup(), ReturnCode::Error);
    EXPECT_EQ(capture.Texts(), std::vector<std::string>{ "<BackupManager>: No backup to remove" });
    manager.Cancel(); // after completion: no effect
}

TEST_F(BackupManagerTest, EstimatesCountPastTwoGibibytes)
{
    // This is 3221225473. The cast has to come before the shift, because 3 << 30 does not fit a
    // 32-bit int.
    const qint64 size = (qint64(3) << 30) + 1;
    {
        QFile file(QDir(directory).filePath("sparse.bin"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Sets the length without writing the data, which takes little space where the file system
        // supports sparse files.
        ASSERT_TRUE(file.resize(size));
    }
    WriteTreeFile(directory, "small", "12345");
    BackupManager manager(directory, { "sparse.bin", "small" });
    // The sum is 3221225478; cut down to a signed 32-bit value it would come out negative.
    EXPECT_EQ(manager.EstimateCreateBackupTask(), size + 5);
    EXPECT_GT(manager.EstimateCreateBackupTask(), qint64(INT_MAX));
}
