/*
 * Exercises the file and folder functions of Core::IO on a temporary tree, checking for each call
 * the result, the state on disk and the exact log lines. The fixture creates the tree, and its
 * LogCapture collects entries from its construction on, so tests that look at a later call clear
 * it first. Many tests walk a table of rows and add the row name to their failure messages. Cases
 * that depend on missing rights take another path under root, who is not bound by them. Expected
 * log texts are part of the contract here: changing a message means changing its test.
 */
#include "core/CoreException.h"
#include "core/FileSystem.h"
#include "tests/support/FileHelpers.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedEnvironment.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace IO = TarvoInstaller::Core::IO;
using TarvoInstaller::Core::CoreException;
using TarvoInstaller::Test::IsRoot;
using TarvoInstaller::Test::LogCapture;
using TarvoInstaller::Test::S;
using TarvoInstaller::Test::ScopedEnvironment;
using TarvoInstaller::Test::WriteFile;

namespace {

using Lines = std::vector<std::string>;

// A file that cannot be opened gives a marker text instead of an empty array, so a missing file is
// not mistaken for an empty one.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Rights of the entry itself (a link is not followed); -1 when nothing is there.
int Mode(const QString& path)
{
    struct stat info
    { };
    // The mask drops the file type and keeps the permission bits with setuid, setgid and sticky: a
    // plain file with st_mode 0100644 gives 0644.
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777)
                                                                    : -1;
}

// Asks for the entry itself, so a dangling link counts as existing, unlike with QFile::exists().
// Rights of 0 count too, because only -1 means absent.
bool Exists(const QString& path)
{
    return Mode(path) >= 0;
}

// chmod() follows links, so a link passed here would change its target. The assertion ends only
// this helper; the calling test goes on with a failure recorded.
void SetMode(const QString& path, int mode)
{
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0) << S(path);
}

// Every entry below folder, hidden ones included, as relative paths in sorted order.
QStringList Tree(const QString& folder)
{
    // A link to a folder appears as one entry and its content is not listed. An empty or missing
    // folder gives an empty list.
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext())
        entries.append(QDir(folder).relativeFilePath(it.next()));
    entries.sort();
    return entries;
}

// Gives each test its own folder and log capture. P() turns a short name into a full path,
// MakeFolder() and MakeFile() create entries and return that path.
class FileOperationsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        root = QDir(temp.path()).absolutePath();
    }

    void TearDown() override
    {
        // Give back what the tests locked, so the temporary folder can go.
        QDirIterator it(root, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
            QDirIterator::Subdirectories);
        // Deleting an entry needs write permission on its folder, not on the entry, so restoring
        // folders is enough and files may keep their rights.
        while (it.hasNext())
            ::chmod(QFile::encodeName(it.next()).constData(), 0700);
    }

    // Joins the text without tidying it, so P("./file.txt") keeps the "./" and serves as a second
    // spelling of the same file.
    QString P(const QString& name) const { return root + QLatin1Char('/') + name; }

    QString MakeFolder(const QString& name) const
    {
        EXPECT_TRUE(QDir().mkpath(P(name))) << S(name);
        return P(name);
    }

    // Creates missing parent folders too, so "a/b/f" needs no preparation. An existing file is
    // overwritten, and the default content is "data".
    QString MakeFile(const QString& name, const QByteArray& content = "data") const
    {
        QDir().mkpath(QFileInfo(P(name)).absolutePath());
        WriteFile(P(name), content);
        return P(name);
    }

    // Deletes the folder when the fixture is destroyed, which comes after TearDown() has made the
    // folders writable again.
    QTemporaryDir temp;
    QString root;
    LogCapture capture;
};

// ---- RemoveFile -------------------------------------------------------------------------

TEST_F(FileOperationsTest, RemoveFileOfNothingWarnsAndReturns)
{
    // A file that is not there is no error: the call logs its start and a warning, and returns
    // without throwing.
    IO::RemoveFile(P("missing"));
    EXPECT_EQ(capture.Entries(),
        (Lines{ "MESSAGE : <RemoveFile>: removing file '" + S(P("missing")) + "'",
            "WARNING : <RemoveFile>: " + S(P("missing")) + " does not exist." }));
}

TEST_F(FileOperationsTest, RemoveFileRemovesFilesAndLinksItself)
{
    const QString readOnly = MakeFile("ro.txt");
    // Mode 0444 does not protect a file from deletion, because the write permission of the folder
    // decides.
    SetMode(readOnly, 0444);
    const QString target = MakeFile("target.txt");
    const int targetMode = Mode(target);
    ASSERT_TRUE(QFile::link(target, P("link")));
    // A dangling link has to be removed like any other. A check that followed it would find
    // nothing there and leave the link behind.
    ASSERT_TRUE(QFile::link(P("gone"), P("dangling")));
    for (const QString& path : { readOnly, P("link"), P("dangling") })
    {
        capture.Clear();
        IO::RemoveFile(path);
        EXPECT_FALSE(Exists(path)) << S(path);
        EXPECT_EQ(capture.Entries(),
            (Lines{ "MESSAGE : <RemoveFile>: removing file '" + S(path) + "'",
                "MESSAGE : <RemoveFile>: file '" + S(path) + "' is removed." }));
    }
    EXPECT_EQ(ReadFile(target), "data");
    // A change of rights on the link would reach the target, so its mode is compared as well as
    // its content.
    EXPECT_EQ(Mode(target), targetMode);
}

TEST_F(FileOperationsTest, RemoveFileThatStaysThrowsAndKeepsItsRights)
{
    const QString folder = MakeFolder("folder");
    const QString lockedFile = MakeFile("locked/file.txt");
    const QString target = MakeFile("target.txt");
    SetMode(target, 0444);
    ASSERT_TRUE(QFile::link(target, P("locked/link")));
    // Locking comes after the file and the link are made, since creating an entry in this folder
    // needs the write permission that is taken away here.
    SetMode(P("locked"), 0555);
    SetMode(lockedFile, 0444);

    struct Row
    {
        const char* name;
        QString path;
        // True where root fails as well. Root ignores the missing write permission of a folder,
        // but RemoveFile does not remove a folder for anyone.
        bool staysForRoot;
    };
    for (const Row& row : std::vector<Row>{ { "folder", folder, true },
             { "file in a folder without write right", lockedFile, false },
             { "link in a folder without write right", P("locked/link"), false } })
    {
        // Taken before the call, so that an attempt which loosens the rights and then fails has to
        // put them back.
        const int before = Mode(row.path);
        // For root the deletion succeeds, so the row checks that instead and skips the expected
        // exception.
        if (IsRoot() && !row.staysForRoot)
        {
            IO::RemoveFile(row.path);
            EXPECT_FALSE(Exists(row.path)) << row.name;
            continue;
        }
        try
        {
            IO::RemoveFile(row.path);
            ADD_FAILURE() << row.name << ": no exception";
        }
        catch (const IO::IOException& e)
        {
            EXPECT_EQ(S(e.GetReason()),
                "<RemoveFile>: file '" + S(row.path) + "' cannot be deleted.")
                << row.name;
        }
        EXPECT_TRUE(Exists(row.path)) << row.name;
        EXPECT_EQ(Mode(row.path), before) << row.name;
    }
    // Nothing is ever changed through the link.
    EXPECT_EQ(Mode(target), 0444);
}

// ---- RemoveFSEntries ----------------------------------------------------------------------

TEST_F(FileOperationsTest, RemoveFSEntriesRemovesFilesFirstThenFoldersDeepestFirst)
{
    MakeFile("a/b/f");
    // The list is in an unusable order: a comes first although it still holds a/b/f. It works only
    // if f goes first, then a/b, then a, which the log confirms.
    IO::RemoveFSEntries({ P("a"), P("a/b/f"), P("a/b") });
    EXPECT_FALSE(Exists(P("a")));
    const std::string f = S(P("a/b/f"));
    EXPECT_EQ(capture.Entries(),
        (Lines{ "MESSAGE : <RemoveFile>: removing file '" + f + "'",
            "MESSAGE : <RemoveFile>: file '" + f + "' is removed.",
            "DEBUG : Removing " + S(P("a/b")), "DEBUG : Removing " + S(P("a")) }));
}

TEST_F(FileOperationsTest, RemoveFSEntriesKeepsWhatItCannotOrMustNotRemove)
{
    MakeFile("full/unlisted.txt");
    MakeFile("hiddenOnly/.hidden");
    MakeFile("linked/content.txt");
    // A link to a folder has to be treated as a file: the link goes, and linked/content.txt behind
    // it stays.
    ASSERT_TRUE(QFile::link(P("linked"), P("folderLink")));
    // A bare relative name is looked up in the working directory, so it is chosen to match nothing
    // there.
    const QString relativeMissing = QStringLiteral("no-such-entry-8c1d");

    IO::RemoveFSEntries({ P("full"), P("hiddenOnly"), P("folderLink"), relativeMissing });

    EXPECT_EQ(ReadFile(P("full/unlisted.txt")), "data");
    EXPECT_TRUE(Exists(P("hiddenOnly/.hidden")));
    EXPECT_FALSE(Exists(P("folderLink")));
    EXPECT_EQ(ReadFile(P("linked/content.txt")), "data");
    const std::string link = S(P("folderLink"));
    // The link and the missing entry are dealt with before the folders. "full" is seen to be in
    // use and left alone, while "hiddenOnly" looks empty until its removal fails, hence the
    // different messages. hiddenOnly comes before full although it is listed after it.
    EXPECT_EQ(capture.Entries(),
        (Lines{ "MESSAGE : <RemoveFile>: removing file '" + link + "'",
            "MESSAGE : <RemoveFile>: file '" + link + "' is removed.",
            "WARNING : " + S(relativeMissing) + " does not exist. Nothing to remove.",
            "DEBUG : Removing " + S(P("hiddenOnly")),
            "ERROR : Unable to remove " + S(P("hiddenOnly")), "DEBUG : Removing " + S(P("full")),
            "DEBUG : Dir " + S(P("full")) + " is not empty." }));
}

TEST_F(FileOperationsTest, RemoveFSEntriesGoesOnAfterAFileThatStays)
{
    const QString locked = MakeFile("locked/file.txt");
    const QString next = MakeFile("next.txt");
    SetMode(P("locked"), 0555);
    // The file that stays is listed first, so the removal of the second one proves that the loop
    // goes on.
    IO::RemoveFSEntries({ locked, next });
    EXPECT_FALSE(Exists(next));
    // Root can delete the locked file, so there is no error message to look for.
    if (IsRoot())
    {
        EXPECT_FALSE(Exists(locked));
        return;
    }
    EXPECT_TRUE(Exists(locked));
    // The exception from RemoveFile is not passed on; its reason appears inside the logged line,
    // quotes included.
    EXPECT_TRUE(capture.ContainsText("Unable to remove '" + S(locked)
        + "', reason: '<RemoveFile>: file '" + S(locked) + "' cannot be deleted.'."));
}

// ---- RemoveEmptyDirectoriesDown / Up --------------------------------------------------------

TEST_F(FileOperationsTest, RemoveEmptyDirectoriesDownKeepsEveryPathToAnEntry)
{
    MakeFolder("empty/a/b");
    MakeFolder("empty/c");
    MakeFile("tree/a/b/f");
    MakeFolder("tree/c/d");
    MakeFolder("tree/e");
    MakeFolder("outside/x");
    // The link leads to a folder with an empty subfolder. A walk that followed it would delete
    // outside/x.
    ASSERT_TRUE(QFile::link(P("outside"), P("tree/link")));

    IO::RemoveEmptyDirectoriesDown(P("empty"));
    IO::RemoveEmptyDirectoriesDown(P("tree"));
    // A file and a missing path are accepted and change nothing, without a log line.
    IO::RemoveEmptyDirectoriesDown(P("tree/a/b/f"));
    IO::RemoveEmptyDirectoriesDown(P("missing"));

    EXPECT_FALSE(Exists(P("empty")));
    // c/d and e hold no files and go, c along with its child. a and a/b stay because they lead to
    // f, and tree stays because of them and the link.
    EXPECT_EQ(Tree(P("tree")), (QStringList{ "a", "a/b", "a/b/f", "link" }));
    EXPECT_EQ(Tree(P("outside")), QStringList{ "x" });
    EXPECT_EQ(capture.Entries(), Lines{});
}

TEST_F(FileOperationsTest, RemoveEmptyDirectoriesWarnAboutAFolderWithOnlyHiddenEntries)
{
    MakeFile("down/.hidden");
    MakeFile("p/q/.hidden");
    MakeFolder("p/q/r");
    // A folder with only a hidden entry passes for empty, so its removal is tried, fails and is
    // logged. Nothing is lost, because removing a folder that has content fails.
    IO::RemoveEmptyDirectoriesDown(P("down"));
    // The upward walk removes r, fails on q because of the hidden file, and stops there: there is
    // no warning about p.
    IO::RemoveEmptyDirectoriesUp(P("p/q/r"));
    EXPECT_TRUE(Exists(P("down/.hidden")));
    EXPECT_FALSE(Exists(P("p/q/r")));
    EXPECT_TRUE(Exists(P("p/q/.hidden")));
    EXPECT_EQ(capture.Entries(),
        (Lines{ "WARNING : Failed to remove directory: " + S(P("down")),
            "WARNING : Failed to remove directory: " + S(P("p/q")) }));
}

TEST_F(FileOperationsTest, RemoveEmptyDirectoriesUpStopsAtTheFirstFolderInUse)
{
    MakeFolder("p/q/r");
    MakeFile("p/other");
    MakeFile("busy/file");
    // Removes r and then q, which has become empty, and stops at p because of "other". Stopping at
    // a folder in use is normal, so nothing is logged.
    IO::RemoveEmptyDirectoriesUp(P("p/q/r"));
    IO::RemoveEmptyDirectoriesUp(P("busy"));
    // Starting from a file does not move on to its folder, and the file stays.
    IO::RemoveEmptyDirectoriesUp(P("busy/file"));
    EXPECT_EQ(Tree(P("p")), QStringList{ "other" });
    EXPECT_EQ(Tree(P("busy")), QStringList{ "file" });
    EXPECT_EQ(capture.Entries(), Lines{});
}

// ---- MoveFileEntry --------------------------------------------------------------------------

TEST_F(FileOperationsTest, MoveFileEntryReplacesAFileOrLinkAtTheDestination)
{
    const QString target = MakeFile("target.txt", "target");
    struct Row
    {
        const char* name;
        // Puts something at the destination before the move. It gets the final path because each
        // row uses a folder of its own.
        std::function<void(const QString& destination)> prepare;
        // Null means that the move must log nothing. {d} and {s} stand for the destination and
        // source, which are known only inside the loop.
        const char* warning;
    };
    // The rows that place something at the destination need its folder first. The first row skips
    // this, so the move itself has to create out0/sub.
    const auto inFolder = [](const QString& d) { QDir().mkpath(QFileInfo(d).absolutePath()); };
    const std::vector<Row> rows = {
        { "new destination in a missing folder", [](const QString&) {}, nullptr },
        { "existing file",
            [&](const QString& d) {
                inFolder(d);
                WriteFile(d, "old");
            },
            "File path {d} exists, remove it before move of {s}" },
        { "link to a file",
            [&](const QString& d) {
                inFolder(d);
                QFile::link(target, d);
            },
            "File path {d} is symlink, remove it before move of {s}" },
        { "dangling link",
            [&](const QString& d) {
                inFolder(d);
                QFile::link(P("gone"), d);
            },
            "File path {d} is symlink, remove it before move of {s}" },
    };
    int n = 0;
    for (const Row& row : rows)
    {
        // Source and destination share one number, raised in the next statement: the first row
        // moves src0.txt to out0/sub/dst.txt, the second src1.txt to out1/sub/dst.txt.
        const QString source = MakeFile(QStringLiteral("src%1.txt").arg(n), "new");
        const QString destination = P(QStringLiteral("out%1/sub/dst.txt").arg(n++));
        row.prepare(destination);
        capture.Clear();

        EXPECT_TRUE(IO::MoveFileEntry(source, destination)) << row.name;
        EXPECT_FALSE(Exists(source)) << row.name;
        // The result must be a plain file. If the move had written through the link, the link
        // would still be here and target.txt would hold the new text.
        EXPECT_FALSE(QFileInfo(destination).isSymLink()) << row.name;
        EXPECT_EQ(ReadFile(destination), "new") << row.name;
        Lines expected;
        if (row.warning)
            expected.push_back("WARNING : "
                + S(QString::fromLatin1(row.warning)
                        .replace("{d}", destination)
                        .replace("{s}", source)));
        EXPECT_EQ(capture.Entries(), expected) << row.name;
    }
    EXPECT_EQ(ReadFile(target), "target");
}

TEST_F(FileOperationsTest, MoveFileEntryRefusesAndLeavesBothSides)
{
    const QString source = MakeFile("src.txt", "new");
    const QString folder = MakeFolder("folder");
    const QString file = MakeFile("file.txt", "old");
    // Each row is refused for one reason and must log exactly one warning. In the last one
    // file.txt would have to be a folder, so the move fails at the file system and not at a check
    // of its type.
    struct Row
    {
        const char* name;
        QString source;
        QString destination;
        std::string warning;
    };
    const std::vector<Row> rows = {
        { "missing source", P("missing"), P("any"),
            "Path to move from doesn't exist: " + S(P("missing")) + ", skip it." },
        { "source is a folder", folder, P("any"),
            "Path to move from is directory: " + S(folder) + ", skip it." },
        { "destination is a folder", source, folder,
            "Path to move to is directory: " + S(folder) + ", skip it." },
        { "destination below a file", source, file + "/sub/dst",
            "Failed to move file from " + S(source) + " to " + S(file) + "/sub/dst" },
    };
    for (const Row& row : rows)
    {
        capture.Clear();
        EXPECT_FALSE(IO::MoveFileEntry(row.source, row.destination)) << row.name;
        EXPECT_EQ(capture.Entries(), Lines{ "WARNING : " + row.warning }) << row.name;
    }
    // Checked after all rows: the two later ones share src.txt as their source, so an earlier
    // refusal must not have used it up.
    EXPECT_EQ(ReadFile(source), "new");
    EXPECT_EQ(ReadFile(file), "old");
    EXPECT_EQ(Tree(folder), QStringList{});
}

TEST_F(FileOperationsTest, MoveFileEntryOfOneFileOntoItselfOrItsHardLink)
{
    const QString file = MakeFile("file.txt", "keep");
    // Both paths name one file under two spellings. Clearing the destination before the move would
    // delete the only copy, yet the call has to report success.
    EXPECT_TRUE(IO::MoveFileEntry(file, P("./file.txt")));
    EXPECT_EQ(ReadFile(file), "keep");

    ASSERT_EQ(::link(QFile::encodeName(file).constData(),
                  QFile::encodeName(P("hard.txt")).constData()),
        0);
    // Two names for one inode. A plain POSIX rename() does nothing in this case and leaves both
    // names, so the source has to disappear by other means while the content stays under the
    // second name.
    EXPECT_TRUE(IO::MoveFileEntry(file, P("hard.txt")));
    EXPECT_FALSE(Exists(file));
    EXPECT_EQ(ReadFile(P("hard.txt")), "keep");
}

TEST_F(FileOperationsTest, MoveFileEntryAcrossVolumesCopiesCompletelyThenRemovesTheSource)
{
    // On Linux this is usually a memory file system of its own. A rename cannot cross to another
    // volume, which forces the copy and delete path.
    QTemporaryDir other(QStringLiteral("/dev/shm/tarvo-move-XXXXXX"));
    struct stat here
    { };
    struct stat there
    { };
    // Different device numbers prove that there are two volumes. If the folder cannot be made or
    // both lie on one device, the test would prove nothing and is skipped.
    if (!other.isValid() || ::stat(QFile::encodeName(root).constData(), &here) != 0
        || ::stat(QFile::encodeName(other.path()).constData(), &there) != 0
        || here.st_dev == there.st_dev)
        GTEST_SKIP() << "no second volume at /dev/shm";

    const QString file = other.filePath("file.txt");
    WriteFile(file, "moved");
    // Not the usual mode of a new file, so the comparison after the move shows that the rights
    // were carried over.
    SetMode(file, 0640);
    const QString link = other.filePath("link");
    ASSERT_TRUE(QFile::link(QStringLiteral("relative/target"), link));
    MakeFile("dst/file.txt", "old");

    EXPECT_TRUE(IO::MoveFileEntry(file, P("dst/file.txt")));
    EXPECT_TRUE(IO::MoveFileEntry(link, P("dst/link")));
    EXPECT_EQ(ReadFile(P("dst/file.txt")), "moved");
    EXPECT_EQ(Mode(P("dst/file.txt")), 0640);
    // symLinkTarget() resolves a relative link against the folder that holds it. The moved link
    // must keep its text "relative/target", so it now resolves below dst; a link rewritten as
    // absolute would still point to the other volume.
    EXPECT_EQ(S(QFile::symLinkTarget(P("dst/link"))), S(P("dst/relative/target")));
    EXPECT_EQ(Tree(other.path()), QStringList{});
    // The exact listing also shows that no temporary file is left beside the results.
    EXPECT_EQ(Tree(P("dst")), (QStringList{ "file.txt", "link" }));
}

// ---- CopyFileQ --------------------------------------------------------------------------

TEST_F(FileOperationsTest, CopyFileQWithoutOverwriteKeepsAnExistingDestination)
{
    const QString destination = MakeFile("dst.txt", "old");
    // The source does not exist, yet nothing is thrown: without overwrite an existing destination
    // ends the call before the source is looked at.
    IO::CopyFileQ(P("missing"), destination, false);
    EXPECT_EQ(ReadFile(destination), "old");
    EXPECT_EQ(capture.Entries(),
        (Lines{ "MESSAGE : <CopyFileQ>: start copying '" + S(P("missing")) + "' -> '"
                + S(destination) + "', overwrite flag: no",
            "MESSAGE : <CopyFileQ>: destination file exists. No need to overwrite." }));
}

TEST_F(FileOperationsTest, CopyFileQWritesTheWholeFileWithTheSourceRights)
{
    const QString target = MakeFile("target.txt", "target");
    // Content of 200000 bytes makes a copy that is cut short or only started visible in the
    // comparison.
    const QString source = MakeFile("src.txt", QByteArray(200000, 'x'));
    // Mode 0750 must appear on each copy, even where an existing file had rights of its own.
    SetMode(source, 0750);
    struct Row
    {
        const char* name;
        QString destination;
        bool overwrite;
    };
    MakeFile("existing/dst.txt", "old");
    // With overwrite set, a link at the destination has to be replaced by a regular copy.
    // target.txt is read at the end to prove that the data did not go through the link.
    ASSERT_TRUE(QFile::link(target, P("existing/link")));
    for (const Row& row :
        std::vector<Row>{ { "new file in a missing folder", P("new/deep/dst.txt"), false },
            { "existing file", P("existing/dst.txt"), true },
            { "link is replaced, not written through", P("existing/link"), true } })
    {
        capture.Clear();
        IO::CopyFileQ(source, row.destination, row.overwrite);
        EXPECT_EQ(ReadFile(row.destination), ReadFile(source)) << row.name;
        EXPECT_EQ(Mode(row.destination), 0750) << row.name;
        const std::string flag = row.overwrite ? "yes" : "no";
        EXPECT_EQ(capture.Entries(),
            (Lines{ "MESSAGE : <CopyFileQ>: start copying '" + S(source) + "' -> '"
                    + S(row.destination) + "', overwrite flag: " + flag,
                "MESSAGE : <CopyFileQ>: copying '" + S(source) + "' -> '" + S(row.destination)
                    + "' - done." }))
            << row.name;
    }
    EXPECT_EQ(ReadFile(target), "target");
    // No temporary file may be left next to the copies.
    EXPECT_EQ(Tree(P("existing")), (QStringList{ "dst.txt", "link" }));
}

TEST_F(FileOperationsTest, CopyFileQOntoItselfChangesNothing)
{
    const QString file = MakeFile("file.txt", "same");
    SetMode(file, 0600);
    ASSERT_TRUE(QFile::link(file, P("link")));
    // Three ways to name the same file: the same path, another spelling and a link to it. Opening
    // the destination for writing would empty the source, so the call has to notice this although
    // overwrite is on.
    for (const QString& destination : { file, P("./file.txt"), P("link") })
    {
        capture.Clear();
        IO::CopyFileQ(file, destination, true);
        // Only the last line is compared, because a line about the start of the copy may come
        // before it.
        EXPECT_EQ(capture.Texts().back(),
            "<CopyFileQ>: '" + S(file) + "' and '" + S(destination)
                + "' are the same file. Nothing to copy.");
    }
    EXPECT_EQ(ReadFile(file), "same");
    // The link must not have been replaced by a copy of the file it leads to.
    EXPECT_TRUE(QFileInfo(P("link")).isSymLink());
}

TEST_F(FileOperationsTest, CopyFileQFailuresThrowAndLeaveTheDestinationAsItWas)
{
    const QString source = MakeFile("src.txt", "new");
    const QString blocker = MakeFile("blocker", "file");
    const QString folder = MakeFolder("folder");
    MakeFile("folder/inside.txt", "inside");
    const QString old = MakeFile("old.txt", "old");
    struct Row
    {
        const char* name;
        QString source;
        QString destination;
        std::string reason;
    };
    // Each row breaks the copy at another point: making the folder, writing the destination and
    // reading the source. All of them run with overwrite on, where a careless copy could already
    // have cleared the destination.
    const std::vector<Row> rows = {
        { "destination folder cannot be made", source, blocker + "/sub/dst.txt",
            "<CopyFileQ>: cannot create destination dir '" + S(blocker) + "/sub'." },
        { "destination is a folder", source, folder,
            "<CopyFileQ>: copying of '" + S(source) + "' to '" + S(folder) + "' failed." },
        { "source is a folder", folder, old,
            "<CopyFileQ>: copying of '" + S(folder) + "' to '" + S(old) + "' failed." },
    };
    for (const Row& row : rows)
    {
        try
        {
            IO::CopyFileQ(row.source, row.destination, true);
            ADD_FAILURE() << row.name << ": no exception";
        }
        catch (const IO::IOException& e)
        {
            // The handler would also accept FileNotFoundException, which derives from IOException,
            // so the exact type is compared.
            EXPECT_EQ(typeid(e), typeid(IO::IOException)) << row.name;
            EXPECT_EQ(S(e.GetReason()), row.reason) << row.name;
        }
    }
    EXPECT_EQ(ReadFile(old), "old");
    EXPECT_EQ(ReadFile(blocker), "file");
    EXPECT_EQ(Tree(folder), QStringList{ "inside.txt" });
    // The whole tree is compared, so a half-written or temporary file anywhere below root fails
    // the test.
    EXPECT_EQ(Tree(root),
        (QStringList{ "blocker", "folder", "folder/inside.txt", "old.txt", "src.txt" }));
}

TEST_F(FileOperationsTest, CopyFileQOfAMissingSourceThrowsFileNotFound)
{
    try
    {
        // With overwrite on the source is needed, so its absence is an error of its own type that
        // carries the path, and no empty dst.txt may be left.
        IO::CopyFileQ(P("missing"), P("dst.txt"), true);
        ADD_FAILURE() << "no exception";
    }
    catch (const IO::FileNotFoundException& e)
    {
        EXPECT_EQ(S(e.GetReason()),
            "<CopyFileQ>: source file to copy '" + S(P("missing")) + "' is not found.");
        EXPECT_EQ(S(e.GetFile()), S(P("missing")));
    }
    EXPECT_FALSE(Exists(P("dst.txt")));
}

// ---- CopyDirectoryRecursively --------------------------------------------------------------

TEST_F(FileOperationsTest, CopyDirectoryRecursivelyCopiesAllButHiddenEntries)
{
    MakeFile("src/a.txt", "a");
    MakeFile("src/.hidden", "h");
    MakeFile("src/sub/b.txt", "b");
    MakeFile("src/.hiddenFolder/c.txt", "c");
    ASSERT_TRUE(QFile::link(P("src/a.txt"), P("src/linkToFile")));
    // There is nothing to copy behind this link, and it must be passed over without making the
    // call fail.
    ASSERT_TRUE(QFile::link(P("gone"), P("src/dangling")));

    EXPECT_TRUE(IO::CopyDirectoryRecursively(P("src"), P("dst")));
    // Hidden entries are left out, a hidden folder with all it holds. The link to a file arrives
    // as a regular file with the target's content.
    EXPECT_EQ(Tree(P("dst")), (QStringList{ "a.txt", "linkToFile", "sub", "sub/b.txt" }));
    EXPECT_FALSE(QFileInfo(P("dst/linkToFile")).isSymLink());
    EXPECT_EQ(ReadFile(P("dst/linkToFile")), "a");
    // The subfolder is copied by a nested call, so its start line comes before the first
    // "Directory is copied.", and that line appears twice.
    EXPECT_EQ(capture.Entries(),
        (Lines{ "MESSAGE : Copy recursively '" + S(P("src")) + "' -> '" + S(P("dst")) + "'.",
            "MESSAGE : Copy recursively '" + S(P("src/sub")) + "' -> '" + S(P("dst/sub")) + "'.",
            "MESSAGE : Directory is copied.", "MESSAGE : Directory is copied." }));
}

TEST_F(FileOperationsTest, CopyDirectoryRecursivelyFailures)
{
    MakeFile("src/a.txt", "a");
    MakeFile("src/inner/loop/keep.txt", "k");
    // This link makes the tree endless: inside back the walk would find src again, with another
    // inner/back in it.
    ASSERT_TRUE(QFile::link(P("src"), P("src/inner/back")));
    MakeFile("occupied/a.txt", "old");
    struct Row
    {
        const char* name;
        QString source;
        QString destination;
        std::string warning;
    };
    // The second row shows that one missing level is created at most, not a chain of folders. The
    // fourth must be refused before anything is created, or the copy would find its own output
    // while walking the source.
    const std::vector<Row> rows = {
        { "missing source", P("missing"), P("d1"),
            "Source folder not exist: [" + S(P("missing")) + "]" },
        { "destination parent missing", P("src"), P("no/parent"),
            "Fail to create folder: [" + S(P("no/parent")) + "]" },
        { "destination holds a file", P("src"), P("occupied"),
            "Fail to copy file from [" + S(P("src/a.txt")) + "] to [" + S(P("occupied/a.txt"))
                + "]" },
        { "destination inside the source", P("src"), P("src/inner/copy"),
            "Fail to copy folder [" + S(P("src")) + "] into itself: [" + S(P("src/inner/copy"))
                + "]" },
        { "link back into the tree", P("src"), P("d2"),
            "Fail to copy folder [" + S(P("src/inner/back"))
                + "]: it leads back into a folder being copied" },
    };
    for (const Row& row : rows)
    {
        capture.Clear();
        EXPECT_FALSE(IO::CopyDirectoryRecursively(row.source, row.destination)) << row.name;
        // Rows that fail half-way have logged their progress before, so only the last entry is
        // compared.
        EXPECT_EQ(capture.Entries().back(), "WARNING : " + row.warning) << row.name;
    }
    EXPECT_EQ(ReadFile(P("occupied/a.txt")), "old");
    EXPECT_FALSE(Exists(P("src/inner/copy")));
    // What was copied before the loop stays.
    EXPECT_EQ(ReadFile(P("d2/a.txt")), "a");
}

// ---- CopyFiles ------------------------------------------------------------------------------

TEST_F(FileOperationsTest, CopyFilesTransactionRollsBackOnlyWhatItCopied)
{
    const QString s0 = MakeFile("s0", "0");
    const QString s1 = MakeFile("s1", "1");
    const QString s2 = MakeFile("s2", "2");
    const QString kept = MakeFile("out/d1", "old");
    // d0 is copied, d1 exists and is kept, d2 is copied, the fourth source is missing and ends the
    // run, and d4 is not reached. The rollback must therefore delete d0 and d2 but not d1, which
    // was there before.
    const QList<IO::FileCopyData> files = { { s0, P("out/d0") }, { s1, kept }, { s2, P("out/d2") },
        { P("missing"), P("out/d3") }, { s0, P("out/d4") } };
    try
    {
        IO::CopyFiles(files, false, true);
        ADD_FAILURE() << "no exception";
    }
    catch (const CoreException& e)
    {
        // In a transaction the caller gets a plain CoreException, not the FileNotFoundException of
        // the item that failed. The exact type is compared because the handler would accept both.
        EXPECT_EQ(typeid(e), typeid(CoreException));
        EXPECT_EQ(S(e.GetReason()), "Files copying failed");
    }
    EXPECT_EQ(Tree(P("out")), QStringList{ "d1" });
    EXPECT_EQ(ReadFile(kept), "old");
    const Lines texts = capture.Texts();
    EXPECT_EQ(texts.front(), "Start copying set of files. Transaction: 1.");
    // The list in between depends on the single copies. The rollback message is the last one, so
    // undoing the copies adds no lines of its own after it.
    EXPECT_EQ(Lines(texts.end() - 2, texts.end()),
        (Lines{ "Files copying failed.", "Files copy failed. Rolling back." }));
}

TEST_F(FileOperationsTest, CopyFilesEndings)
{
    const QString s0 = MakeFile("s0", "0");
    struct Row
    {
        const char* name;
        QList<IO::FileCopyData> files;
        bool skipMissing;
        bool transaction;
        std::string exception; // empty: none
        Lines texts;
    };
    const std::string missing = S(P("missing"));
    // The first row passes over missing sources and still counts as success. The second fails
    // before anything is copied, so there is no message about rolling back. The third keeps the
    // type and path of the original exception because no transaction replaces it.
    const std::vector<Row> rows = {
        { "every source missing, passed over",
            { { P("missing"), P("a/d0") }, { P("missing2"), P("a/d1") } }, true, true, "",
            { "Start copying set of files. Transaction: 1.", "All files are copied." } },
        { "first item fails in a transaction", { { P("missing"), P("b/d0") }, { s0, P("b/d1") } },
            false, true, "CoreException: Files copying failed",
            { "Start copying set of files. Transaction: 1.", "Files copying failed." } },
        { "no transaction passes the item's exception on",
            { { s0, P("c/d0") }, { P("missing"), P("c/d1") } }, false, false,
            "FileNotFoundException: Source file is missing '" + missing + "'. file " + missing,
            { "Start copying set of files. Transaction: 0.",
                "<CopyFileQ>: start copying '" + S(s0) + "' -> '" + S(P("c/d0"))
                    + "', overwrite flag: no",
                "<CopyFileQ>: copying '" + S(s0) + "' -> '" + S(P("c/d0")) + "' - done.",
                "Files copying failed." } },
    };
    for (const Row& row : rows)
    {
        capture.Clear();
        std::string caught;
        try
        {
            // The order of the handlers below matters: FileNotFoundException is a CoreException
            // too, and the general handler placed first would hide which of them was thrown.
            IO::CopyFiles(row.files, row.skipMissing, row.transaction);
        }
        catch (const IO::FileNotFoundException& e)
        {
            caught = "FileNotFoundException: " + S(e.GetReason()) + " file " + S(e.GetFile());
        }
        catch (const CoreException& e)
        {
            caught = "CoreException: " + S(e.GetReason());
        }
        EXPECT_EQ(caught, row.exception) << row.name;
        EXPECT_EQ(capture.Texts(), row.texts) << row.name;
    }
    // Not even the destination folders may exist: they must not be made for a source that is
    // missing.
    EXPECT_FALSE(Exists(P("a")));
    EXPECT_FALSE(Exists(P("b")));
    // Without a transaction what was copied before the failure stays.
    EXPECT_EQ(ReadFile(P("c/d0")), "0");
}

// ---- Folders and files in new places -------------------------------------------------------

TEST_F(FileOperationsTest, ProtectedDirectoriesAreCreatedOrConfirmed)
{
    const QString existing = MakeFolder("existing");
    const QString file = MakeFile("file");
    struct Row
    {
        const char* name;
        std::function<bool(const QString&)> call;
        QString path;
        bool result;
        Lines entries;
    };
    // The lambdas give both functions the same shape, so one table can hold rows for either.
    const auto create = [](const QString& p) { return IO::CreateProtectedDirectory(p); };
    const auto protect = [](const QString& p) { return IO::ProtectExistingDirectory(p); };
    const std::string c = "MESSAGE : CreateProtectedDirectory started for '";
    const std::string p = "MESSAGE : ProtectExistingDirectory started for '";
    // The result and the log do not always agree: creating a folder that exists logs an error but
    // returns true, and failing below a file returns false with the start line alone. Callers have
    // to go by the returned value.
    const std::vector<Row> rows = {
        { "create: empty path", create, "", false,
            { c + "'", "ERROR : CreateProtectedDirectory: The path is empty" } },
        { "create: existing folder", create, existing, true,
            { c + S(existing) + "'",
                "ERROR : CreateProtectedDirectory: The path already exists '" + S(existing)
                    + "'" } },
        { "create: new nested folder", create, P("new/a/b"), true, { c + S(P("new/a/b")) + "'" } },
        { "create: below a file", create, file + "/sub", false, { c + S(file) + "/sub'" } },
        { "protect: empty path", protect, "", false,
            { p + "'", "ERROR : ProtectExistingDirectory: Path is empty" } },
        { "protect: existing folder", protect, existing, true, { p + S(existing) + "'" } },
        { "protect: missing folder", protect, P("gone"), false,
            { p + S(P("gone")) + "'",
                "ERROR : ProtectExistingDirectory: Path doesn't exist '" + S(P("gone")) + "'" } },
        { "protect: a file", protect, file, false,
            { p + S(file) + "'",
                "ERROR : ProtectExistingDirectory: Path doesn't exist '" + S(file) + "'" } },
    };
    for (const Row& row : rows)
    {
        capture.Clear();
        EXPECT_EQ(row.call(row.path), row.result) << row.name;
        EXPECT_EQ(capture.Entries(), row.entries) << row.name;
    }
    EXPECT_TRUE(QFileInfo(P("new/a/b")).isDir());
}

TEST_F(FileOperationsTest, CreatePathAndOpenFileMakesTheFolderFirst)
{
    QFile file;
    // The file object has no name yet; it gets one from the path, and both missing folders are
    // created before it is opened.
    ASSERT_TRUE(IO::CreatePathAndOpenFile(&file, P("a/b/c.txt"), QIODevice::WriteOnly));
    EXPECT_TRUE(file.isOpen());
    file.write("written");
    file.close();
    EXPECT_EQ(ReadFile(P("a/b/c.txt")), "written");
    EXPECT_EQ(capture.Entries(), Lines{});

    const QString blocker = MakeFile("blocker");
    QFile untouched(P("before.txt"));
    EXPECT_FALSE(
        IO::CreatePathAndOpenFile(&untouched, blocker + "/sub/c.txt", QIODevice::WriteOnly));
    // When the folder cannot be made, the call gives up before it touches the file object, so the
    // earlier name is kept.
    EXPECT_EQ(S(untouched.fileName()), S(P("before.txt")));
    EXPECT_EQ(capture.Entries(),
        Lines{ "WARNING : Fail to create directory structure: [" + S(blocker) + "/sub]" });

    capture.Clear();
    QFile folder;
    // The folder step succeeds here and opening fails instead, because a directory cannot be
    // opened for writing. The reason is left in errorString(), which the log repeats.
    EXPECT_FALSE(IO::CreatePathAndOpenFile(&folder, MakeFolder("folder"),
        QIODevice::WriteOnly | QIODevice::Append));
    EXPECT_FALSE(folder.isOpen());
    EXPECT_EQ(capture.Entries(),
        Lines{ "WARNING : Fail to open file: [" + S(folder.errorString()) + "]" });
}

// ---- CreateTestFile -------------------------------------------------------------------------

TEST_F(FileOperationsTest, CreateTestFileWritesExactlyTheSizeAskedFor)
{
    const std::string command = "Testing free space using command dd if=/dev/zero ";
    struct Row
    {
        const char* name;
        QString path;
        quint64 size;
        std::string line;
    };
    // Holds a blank, both kinds of quotes, a dollar sign and backticks. The file must appear under
    // exactly this name, so nothing in it may be interpreted on the way to dd.
    const QString hostile = P("a b\"$HOME`x`'q");
    // count is given in bytes because of iflag=count_bytes, and bs is the size capped at
    // 104857600. So 5 bytes use bs=5, while 104857603 bytes take one full block and 3 more bytes.
    // Counting whole blocks would round the last row up to two of them.
    const std::vector<Row> rows = {
        { "five bytes, one block", P("five"), 5,
            command + "of=" + S(P("five")) + " bs=5 count=5 iflag=count_bytes" },
        { "blank, quotes and a dollar sign in the path", hostile, 7,
            command + "'of=" + S(root) + "/a b\"$HOME`x`'\\''q' bs=7 count=7 iflag=count_bytes" },
        { "more than one block, not rounded up", P("big"), 104857603,
            command + "of=" + S(P("big")) + " bs=104857600 count=104857603 iflag=count_bytes" },
    };
    for (const Row& row : rows)
    {
        capture.Clear();
        EXPECT_TRUE(IO::CreateTestFile(row.path, row.size)) << row.name;
        EXPECT_EQ(quint64(QFileInfo(row.path).size()), row.size) << row.name;
        EXPECT_EQ(capture.Entries(), Lines{ "MESSAGE : " + row.line }) << row.name;
        // Removed inside the loop, so the large file does not stay on the volume and the tree can
        // be checked as empty afterwards.
        QFile::remove(row.path);
    }
    EXPECT_EQ(Tree(root), QStringList{});

    capture.Clear();
    // Size 0 and an empty path both return true without creating a file or logging a command. A
    // true result therefore does not prove that a file exists.
    EXPECT_TRUE(IO::CreateTestFile(P("zero"), 0));
    EXPECT_TRUE(IO::CreateTestFile("", 5));
    EXPECT_FALSE(Exists(P("zero")));
    EXPECT_EQ(capture.Entries(), Lines{});
}

TEST_F(FileOperationsTest, CreateTestFileFailsUnlessDdEndsWellWithTheWholeFile)
{
    // Stand-ins for dd found first on PATH; each writes the file it is given, then ends its way.
    const QString bin = MakeFolder("bin");
    // Makes a folder holding a script named dd. The script takes the path from the of= argument,
    // writes five bytes there and then runs the given ending. It calls head by its full path
    // because PATH will contain nothing but that folder.
    const auto fakeDd = [&](const QString& name, const QByteArray& ending) {
        MakeFile("bin/" + name + "/dd",
            "#!/bin/sh\nfor a; do case $a in of=*) f=${a#of=};; esac; done\n"
            "/usr/bin/head -c 5 /dev/zero > \"$f\"\n"
                + ending + "\n");
        // A file without execute permission would not be started, and the row would then test a
        // missing dd instead.
        SetMode(P("bin/" + name + "/dd"), 0755);
        return P("bin/" + name);
    };
    struct Row
    {
        const char* name;
        QString path;
        QString searchPath;
        quint64 size;
    };
    // The killed and failing scripts leave a file of the right size, so only the way they end
    // gives them away. The short one is the reverse: exit code 0, but 5 bytes where 6 were asked
    // for. /dev/full refuses writes as a full disk does, and bin itself holds no dd. A path with
    // %1 must reach the message unchanged, not filled with the size.
    const std::vector<Row> rows = {
        { "full volume", "/dev/full", qEnvironmentVariable("PATH"), 5 },
        { "dd missing", P("f1"), bin, 5 },
        { "dd killed by a signal", P("f2"), fakeDd("killed", "kill -KILL $$"), 5 },
        { "dd exits with an error", P("f3"), fakeDd("failing", "exit 1"), 5 },
        { "path holding a place marker", P("report%1.txt"), fakeDd("marker", "exit 1"), 5 },
        { "dd exits with 0 but the file is short", P("f4"), fakeDd("short", "exit 0"), 6 },
        { "folder at the path", bin, qEnvironmentVariable("PATH"), 5 },
    };
    for (const Row& row : rows)
    {
        capture.Clear();
        // Set anew for each row and given up at the end of the loop body, so a search path with a
        // false dd does not reach the next row.
        const ScopedEnvironment path("PATH", QFile::encodeName(row.searchPath));
        EXPECT_FALSE(IO::CreateTestFile(row.path, row.size)) << row.name;
        const Lines entries = capture.Entries();
        // Stops the test if the count is wrong, since back() on an empty list would be undefined.
        // The two entries are the command line and the warning.
        ASSERT_EQ(entries.size(), 2u) << row.name;
        EXPECT_EQ(entries.back(),
            "WARNING : Cannot create file " + S(row.path) + " of size " + std::to_string(row.size)
                + " bytes.")
            << row.name;
    }
}

} // namespace
