/*
 * Runs FileRemover on real trees in temporary folders and checks the code sent with Completed, the
 * list of blocked files and what DescribeTree still finds on disk. Most synchronous runs go
 * through RunOnce, while asynchronous ones use a ResultWaiter that is set up before the start. The
 * cases go from single files and whole trees to lists of entries under a root, links, cancelling
 * and deletes that the file system refuses. The refused deletes rely on folder permissions, which
 * do not stop root, so those tests are skipped for that user.
 */
#include "core/utils/FileRemover.h"
#include "tests/core/utils/TreeFixture.h"
#include "tests/support/FileHelpers.h"
#include "tests/support/LogCapture.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <unistd.h>

using namespace TarvoInstaller;
using Core::ReturnCode;
using Core::Utils::FileRemover;
using TarvoInstaller::Test::DescribeTree;
using TarvoInstaller::Test::LogCapture;
using TarvoInstaller::Test::MakeTreeFolder;
using TarvoInstaller::Test::MakeTreeLink;
using TarvoInstaller::Test::ResultWaiter;
using TarvoInstaller::Test::S;
using TarvoInstaller::Test::WriteTreeFile;
using Entries = std::vector<std::string>;

namespace {

// Runs Execute and returns the one Completed result.
ReturnCode RunOnce(FileRemover& remover)
{
    std::vector<ReturnCode> results;
    const auto connection = QObject::connect(&remover, &FileRemover::Completed,
        [&results](ReturnCode code) { results.push_back(code); });
    remover.Execute();
    // The lambda refers to the local vector, so it must be cut off before returning: the remover
    // lives on and may be run again.
    QObject::disconnect(connection);
    // Completed has to arrive exactly once and before Execute returns.
    EXPECT_EQ(results.size(), 1u);
    // None of the tests expects InvalidCommandLine, so a missing signal also fails the caller's
    // comparison.
    return results.empty() ? ReturnCode::InvalidCommandLine : results.front();
}

} // namespace

TEST(FileRemoverTest, MissingPathCountsAsRemoved)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath("gone");
    LogCapture capture;
    // With an empty list of entries the remover works on the path itself. The last argument tells
    // it whether to go on after a failure.
    FileRemover remover(missing, {}, true);
    EXPECT_EQ(RunOnce(remover), ReturnCode::Success);
    EXPECT_TRUE(remover.GetBlockedFiles().isEmpty());
    EXPECT_EQ(capture.Entries(),
        (Entries{ "MESSAGE : <FileRemover> Removing file '" + S(missing) + "'",
            "WARNING : <FileRemover> File '" + S(missing) + "' not found" }));
}

TEST(FileRemoverTest, LinkToFolderIsDeletedAsLink)
{
    QTemporaryDir dir;
    const QString target = MakeTreeFolder(dir.path(), "target");
    WriteTreeFile(target, "keep.txt", "keep");
    MakeTreeLink(dir.path(), "link", target);
    // Following the link would delete keep.txt; only the link itself may go.
    FileRemover remover(dir.filePath("link"), {}, false);
    EXPECT_EQ(RunOnce(remover), ReturnCode::Success);
    EXPECT_EQ(DescribeTree(dir.path()), (QStringList{ "d target", "f target/keep.txt=keep" }));
}

TEST(FileRemoverTest, TreeIsDeletedDepthFirstInNameOrder)
{
    QTemporaryDir dir;
    const QString root = MakeTreeFolder(dir.path(), "root");
    // Written before a, so the expected order below shows sorting by name and not the order of
    // creation.
    WriteTreeFile(root, "b", "1");
    WriteTreeFile(root, "a", "2");
    WriteTreeFile(root, "sub/c", "3");
    LogCapture capture;
    FileRemover remover(root, {}, false);
    EXPECT_EQ(RunOnce(remover), ReturnCode::Success);
    EXPECT_FALSE(QFileInfo::exists(root));
    const std::string r = S(root);
    // A folder is logged when it is entered, not when it is deleted. The last line is therefore
    // about sub/c, although sub and the root can only go after it.
    EXPECT_EQ(capture.Entries(),
        (Entries{ "MESSAGE : <FileRemover> Removing directory: " + r,
            "MESSAGE : <FileRemover> Removing file '" + r + "/a'",
            "MESSAGE : <FileRemover> File '" + r + "/a' removed",
            "MESSAGE : <FileRemover> Removing file '" + r + "/b'",
            "MESSAGE : <FileRemover> File '" + r + "/b' removed",
            "MESSAGE : <FileRemover> Removing directory: " + r + "/sub",
            "MESSAGE : <FileRemover> Removing file '" + r + "/sub/c'",
            "MESSAGE : <FileRemover> File '" + r + "/sub/c' removed" }));
}

TEST(FileRemoverTest, EverythingGoesButWhatLinksPointTo)
{
    QTemporaryDir dir;
    const QString outside = MakeTreeFolder(dir.path(), "outside");
    WriteTreeFile(outside, "precious.txt", "precious");
    const QString root = MakeTreeFolder(dir.path(), "root");
    WriteTreeFile(root, ".hidden", "h");
    const QString readOnly = WriteTreeFile(root, "deep/er/read-only.txt", "r");
    // Deleting a file needs write permission on its folder, not on the file, so read-only rights
    // must not keep this one.
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFileDevice::ReadOwner));
    MakeTreeFolder(root, "empty/inner");
    MakeTreeLink(root, "to-outside", outside);
    MakeTreeLink(root, "deep/to-file", QDir(outside).filePath("precious.txt"));
    // A check that follows links reports this one as missing, yet it has to be deleted or the root
    // would not become empty.
    MakeTreeLink(root, "broken", dir.filePath("nothing"));
    // A pipe is neither a regular file nor a folder. It must be removed without being opened, as
    // opening it for reading would wait for a writer.
    ASSERT_EQ(mkfifo(QFile::encodeName(QDir(root).filePath("pipe")).constData(), 0600), 0);

    FileRemover remover(root, {}, false);
    EXPECT_EQ(RunOnce(remover), ReturnCode::Success);
    EXPECT_FALSE(QFileInfo::exists(root));
    EXPECT_EQ(DescribeTree(dir.path()),
        (QStringList{ "d outside", "f outside/precious.txt=precious" }));
}

TEST(FileRemoverTest, ListedEntries)
{
    QTemporaryDir dir;
    const QString outside = WriteTreeFile(dir.path(), "outside.txt", "outside");
    MakeTreeFolder(dir.path(), "elsewhere");
    WriteTreeFile(dir.path(), "elsewhere/target.txt", "target");
    const QString root = MakeTreeFolder(dir.path(), "root");
    WriteTreeFile(root, "one.txt", "1");
    const QString two = WriteTreeFile(root, "sub/two.txt", "2");
    WriteTreeFile(root, "three.txt", "3");
    MakeTreeFolder(root, "folder");
    MakeTreeLink(root, "escape", dir.filePath("elsewhere"));

    // Entries may be relative to the root or absolute. Three files are deleted and missing.txt
    // counts as removed. The other six are blocked: folder is not a file, three spellings of
    // outside.txt and the path through the escape link lead out of the root, and the dot is the
    // root itself. Having three.txt last shows that the run goes on after failures.
    const QStringList entries = { "one.txt", two, "missing.txt", "folder", "../outside.txt",
        outside, "sub/../../outside.txt", "escape/target.txt", ".", "three.txt" };
    LogCapture capture;
    FileRemover remover(root, entries, true);
    EXPECT_EQ(RunOnce(remover), ReturnCode::Error);

    // Blocked paths come back absolute and in the order of the entries. Both ../outside.txt and
    // sub/../../outside.txt are resolved to the same path, and duplicates are kept, so outside.txt
    // is listed three times. The path through the link stays as written.
    const QStringList blocked = { QDir(root).filePath("folder"),
        QDir(dir.path()).filePath("outside.txt"), outside, QDir(dir.path()).filePath("outside.txt"),
        QDir(root).filePath("escape/target.txt"), root };
    EXPECT_EQ(remover.GetBlockedFiles(), blocked);
    // The folder sub stays although its only file is gone: a run over listed entries does not
    // clear away folders it has emptied.
    EXPECT_EQ(DescribeTree(dir.path()),
        (QStringList{ "d elsewhere", "d root", "d root/folder", "d root/sub",
            "f elsewhere/target.txt=target", "f outside.txt=outside",
            "l root/escape->" + dir.filePath("elsewhere") }));
    // A blocked entry inside the root and one outside it get different messages, while a missing
    // one is reported but not blocked.
    EXPECT_TRUE(capture.ContainsText(
        "<FileRemover> File '" + S(QDir(root).filePath("folder")) + "' found, cannot remove"));
    EXPECT_TRUE(capture.ContainsText(
        "<FileRemover> File '" + S(outside) + "' is outside of '" + S(root) + "', not removed"));
    EXPECT_TRUE(capture.ContainsText(
        "<FileRemover> File '" + S(QDir(root).filePath("missing.txt")) + "' not found"));

    // The blocked list, fed back, is attempted again as it stands.
    FileRemover again(root, remover.GetBlockedFiles(), true);
    EXPECT_EQ(RunOnce(again), ReturnCode::Error);
    EXPECT_EQ(again.GetBlockedFiles(), blocked);
}

TEST(FileRemoverTest, WithoutContinueOnErrorTheFirstFailureStops)
{
    QTemporaryDir dir;
    WriteTreeFile(dir.path(), "a.txt", "a");
    MakeTreeFolder(dir.path(), "b-folder");
    WriteTreeFile(dir.path(), "c.txt", "c");
    FileRemover remover(dir.path(), { "a.txt", "b-folder", "c.txt" }, false);
    EXPECT_EQ(RunOnce(remover), ReturnCode::Error);
    // Only b-folder is listed. The file c.txt was never tried, so it remains on disk without
    // counting as blocked.
    EXPECT_EQ(remover.GetBlockedFiles(), QStringList{ QDir(dir.path()).filePath("b-folder") });
    EXPECT_EQ(DescribeTree(dir.path()), (QStringList{ "d b-folder", "f c.txt=c" }));
}

TEST(FileRemoverTest, AsynchronousRunCompletesInCallersThread)
{
    QTemporaryDir dir;
    const QString root = MakeTreeFolder(dir.path(), "root");
    for (int i = 0; i < 20; ++i)
        WriteTreeFile(root, QStringLiteral("sub%1/file%1").arg(i % 4).arg(i), "x");
    FileRemover remover(root, {}, true);
    QThread* receivedIn = nullptr;
    // Connected without a receiver object, so the lambda runs in whichever thread emits the
    // signal. That makes the comparison with the current thread below meaningful.
    QObject::connect(&remover, &FileRemover::Completed,
        [&receivedIn] { receivedIn = QThread::currentThread(); });
    // Set up before the start so that the signal cannot come too early to be seen.
    ResultWaiter waiter(&remover, &FileRemover::Completed);
    remover.ExecuteAsync();
    EXPECT_EQ(waiter.Wait(), ReturnCode::Success);
    EXPECT_EQ(waiter.results.size(), 1u);
    EXPECT_EQ(receivedIn, QThread::currentThread());
    EXPECT_FALSE(QFileInfo::exists(root));
    EXPECT_TRUE(remover.GetBlockedFiles().isEmpty());
}

TEST(FileRemoverTest, CancelStopsAsynchronousRun)
{
    QTemporaryDir dir;
    const QString root = MakeTreeFolder(dir.path(), "root");
    // Spreads the files over ten folders of forty each; number 25, for example, becomes d5/f25.
    for (int i = 0; i < 400; ++i)
        WriteTreeFile(root, QStringLiteral("d%1/f%2").arg(i % 10).arg(i), "x");
    FileRemover remover(root, {}, true);
    {
        // The scope ends the waiter here, before the later synchronous run emits Completed again.
        ResultWaiter waiter(&remover, &FileRemover::Completed);
        remover.ExecuteAsync();
        remover.Cancel(); // reaches the started remover, even before its thread runs
        EXPECT_EQ(waiter.Wait(), ReturnCode::Cancel);
    }
    // Only the root is checked, as the number of files already deleted depends on timing.
    EXPECT_TRUE(QFileInfo(root).isDir());

    // The started remover is gone; cancelling now touches only this one, and a new run
    // starts afresh.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    remover.Cancel();
    EXPECT_EQ(RunOnce(remover), ReturnCode::Success);
    EXPECT_FALSE(QFileInfo::exists(root));
}

TEST(FileRemoverTest, CancelAfterSynchronousRunDoesNotStopTheNext)
{
    QTemporaryDir dir;
    const QString file = WriteTreeFile(dir.path(), "f", "x");
    FileRemover remover(file, {}, false);
    // Nothing is running yet. If the request were remembered, the run below would report Cancel
    // and leave the file in place.
    remover.Cancel();
    EXPECT_EQ(RunOnce(remover), ReturnCode::Success);
    EXPECT_FALSE(QFileInfo::exists(file));
}

// What an ordinary user sees: a file in a folder it may not write cannot be deleted.
TEST(FileRemoverTest, UndeletableFileIsBlockedAndKeepsItsFolders)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root deletes every file; checked by the unprivileged run";
    for (const bool continueOnError : { true, false })
    {
        SCOPED_TRACE(continueOnError);
        QTemporaryDir dir;
        const QString root = MakeTreeFolder(dir.path(), "root");
        WriteTreeFile(root, "a.txt", "a");
        const QString locked = WriteTreeFile(root, "m/locked/file.txt", "l");
        WriteTreeFile(root, "m/z.txt", "z");
        WriteTreeFile(root, "z/last.txt", "last");
        const QString lockedFolder = QFileInfo(locked).absolutePath();
        // Without write permission the folder can still be entered and listed, but nothing in it
        // can be deleted.
        ASSERT_TRUE(
            QFile::setPermissions(lockedFolder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));

        LogCapture capture;
        FileRemover remover(root, {}, continueOnError);
        EXPECT_EQ(RunOnce(remover), ReturnCode::Error);
        // The folders that must stay because of the file are not listed, only the file itself.
        EXPECT_EQ(remover.GetBlockedFiles(), QStringList{ locked });
        EXPECT_TRUE(
            capture.ContainsText("<FileRemover> File '" + S(locked) + "' found, cannot remove"));
        // The files of a folder go before its subfolders, so m/z.txt is gone in both cases,
        // although locked sorts before it. Going on after the failure also clears z; stopping
        // leaves it whole. Both m and m/locked stay because they are not empty.
        const QStringList expected = continueOnError
            ? QStringList{ "d m", "d m/locked", "f m/locked/file.txt=l" }
            : QStringList{ "d m", "d m/locked", "d z", "f m/locked/file.txt=l",
                  "f z/last.txt=last" };
        EXPECT_EQ(DescribeTree(root), expected);
        // Write permission is given back so that the temporary folder can delete its tree at the
        // end.
        QFile::setPermissions(lockedFolder,
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
}

// An entry swapped for a link between the check and the change of rights: the rights of the
// link's target must stay. The entry's folders cannot be written, so each run tries the
// second delete with changed rights, while a thread keeps swapping the folder the path leads
// through between one where the entry is a file and one where it is a link to the target.
TEST(FileRemoverTest, RightsRetryNeverFollowsALinkSwappedInMeanwhile)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root deletes every file; checked by the unprivileged run";
    QTemporaryDir dir;
    const QString root = MakeTreeFolder(dir.path(), "root");
    const QString target = WriteTreeFile(dir.path(), "target", "t");
    // Gives the target mode 0400, the value that the loop below compares with after each run.
    ASSERT_TRUE(QFile::setPermissions(target, QFileDevice::ReadOwner));
    WriteTreeFile(root, "plain/e", "e");
    MakeTreeFolder(root, "linked");
    MakeTreeLink(root, "linked/e", target);
    const auto lockedRights = QFileDevice::ReadOwner | QFileDevice::ExeOwner;
    for (const char* folder : { "plain", "linked" })
        ASSERT_TRUE(QFile::setPermissions(QDir(root).filePath(folder), lockedRights));
    MakeTreeLink(root, "via", "plain");

    std::atomic<bool> stop{ false };
    std::thread swapper([&] {
        const QByteArray via = QFile::encodeName(QDir(root).filePath("via"));
        const QByteArray next = via + ".next";
        // Starts with linked because via points to plain at first. The new link is made under
        // another name and renamed over via, which replaces it in one step, so via/e never goes
        // missing between two swaps.
        for (bool linked = true; !stop.load(); linked = !linked)
        {
            ::symlink(linked ? "linked" : "plain", next.constData());
            ::rename(next.constData(), via.constData());
        }
    });
    // Returns 0 if the target cannot be read, which differs from 0400, so a deleted target counts
    // as changed too.
    const auto targetMode = [&target] {
        struct stat status;
        return ::stat(QFile::encodeName(target).constData(), &status) == 0 ? status.st_mode & 07777
                                                                           : 0;
    };
    bool targetChanged = false;
    // The swap cannot be timed to hit the critical moment, so the run is repeated many times and
    // ends at the first change seen.
    for (int run = 0; run < 3000 && !targetChanged; ++run)
    {
        FileRemover remover(root, { "via/e" }, true);
        remover.Execute();
        targetChanged = targetMode() != 0400;
    }
    // The thread must be joined before it goes out of scope, or the program is terminated. Nothing
    // between its start and this point may leave the test early.
    stop.store(true);
    swapper.join();
    EXPECT_FALSE(targetChanged);
    // Both folders need write permission again for the temporary folder to be cleaned up.
    for (const char* folder : { "plain", "linked" })
        QFile::setPermissions(QDir(root).filePath(folder), lockedRights | QFileDevice::WriteOwner);
}
