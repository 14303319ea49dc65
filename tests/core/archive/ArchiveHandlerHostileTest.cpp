// Hostile and broken archives: each is refused with a clear error, the extraction is
// rolled back and nothing outside the destination is written.

#include "core/archive/ArchiveHandler.h"

#include "ArchiveTestSupport.h"

#include <QTemporaryDir>

#include <unistd.h>

#include <gtest/gtest.h>

using namespace TarvoInstaller;
using namespace TarvoInstaller::Core::Archive;
using namespace TarvoInstaller::Test;

namespace {

struct HostileCase
{
    const char* title;
    // Entries; "@OUT" stands for the absolute path of the folder outside the destination.
    std::vector<QJsonObject> entries;
    // Expected error message; "@OUT" as above, "@DEST" the destination.
    QString message;
    const char* format = "tar";
};

QJsonObject Expand(QJsonObject entry, const QString& outside)
{
    for (const QString key : { "name", "target" })
        entry[key] = entry[key].toString().replace("@OUT", outside);
    return entry;
}

class ArchiveHandlerHostileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(work.isValid());
        ASSERT_TRUE(archives.isValid());
        outside = work.filePath("outside");
        destination = work.filePath("dest");
        MakeTree(outside, { { "keep", "keep" } });
    }

    // The whole work folder: the destination is gone (rolled back and swept), the
    // outside folder untouched.
    void ExpectNothingLeft(const char* title)
    {
        EXPECT_EQ(ReadTree(work.path()),
            (Tree{ { "outside", "<dir>" }, { "outside/keep", "keep" } }))
            << title;
    }

    QTemporaryDir work;
    QTemporaryDir archives;
    QString outside;
    QString destination;
};

} // namespace

TEST_F(ArchiveHandlerHostileTest, RefusesEntriesThatLeadOutOfTheDestination)
{
    const QString refused = "extractWithFilter: entry '%1' refused: ";
    const QString nameRefused = refused + "absolute path or '..' component";
    const QString linkOut = refused + "link target '%2' leads out of the destination";
    const std::vector<HostileCase> cases = {
        { "absolute name", { Entry("ok", "1"), Entry("@OUT/evil", "x") },
            nameRefused.arg("@OUT/evil") },
        { "dot-dot name", { Entry("ok", "1"), Entry("../outside/evil", "x") },
            nameRefused.arg("../outside/evil") },
        { "inner dot-dot", { Entry("a/../../outside/evil", "x") },
            nameRefused.arg("a/../../outside/evil") },
        { "absolute symlink then a file through it",
            { Entry("ok", "1"), Link("sym", "esc", "@OUT"), Entry("esc/evil", "x") },
            linkOut.arg("esc", "@OUT") },
        { "relative symlink out", { Link("sym", "esc", "../outside"), Entry("esc/evil", "x") },
            linkOut.arg("esc", "../outside") },
        { "nested symlink out", { Link("sym", "d/esc", "../../outside/keep") },
            linkOut.arg("d/esc", "../../outside/keep") },
        { "symlink climbing through a folder", { Link("sym", "d/esc", "x/../../../outside") },
            linkOut.arg("d/esc", "x/../../../outside") },
        { "hard link out", { Entry("ok", "1"), Link("hard", "h", "../outside/keep") },
            linkOut.arg("h", "../outside/keep") },
        { "absolute hard link", { Link("hard", "h", "@OUT/keep") }, linkOut.arg("h", "@OUT/keep") },
        { "device node", { Entry("ok", "1"), Link("chr", "null", "") },
            refused.arg("null") + "device nodes are not extracted" },
        // Each link looks inside on its own; resolved through the links before it, a/l2 is
        // the destination's parent.
        { "link climbing out through an earlier link",
            { Link("sym", "a/l1", "."), Link("sym", "a/l2", "l1/../..") },
            linkOut.arg("a/l2", "l1/../..") },
        // Written first, a/l2 climbs through a plain folder; the link that then turns that
        // folder into a shortcut is refused.
        { "link that makes an earlier link climb out",
            { Link("sym", "a/l2", "l1/../.."), Link("sym", "a/l1", ".") },
            linkOut.arg("a/l1", ".") },
        { "link replaced so that an earlier link climbs out",
            { Link("sym", "x", "sub"), Link("sym", "a", "x/.."), Link("sym", "x", ".") },
            linkOut.arg("x", ".") },
        { "link climbing out through a chain of links",
            { Link("sym", "d/s1", ".."), Link("sym", "d/s2", "s1/d"), Entry("d/ok", "1"),
                Link("sym", "esc", "d/s2/../../outside") },
            linkOut.arg("esc", "d/s2/../../outside") },
        { "hard link through a link", { Link("sym", "d/s1", "."), Link("hard", "h", "d/s1/x") },
            refused.arg("h") + "'@DEST/d/s1' is a symbolic link" },
        { "zip with a dot-dot name", { Entry("ok", "1"), Entry("../outside/evil", "x") },
            nameRefused.arg("../outside/evil"), "zip" },
        { "file through a link of the archive", { Link("sym", "l", "."), Entry("l/evil", "x") },
            refused.arg("l/evil") + "'@DEST/l' is a symbolic link" },
    };
    for (const HostileCase& c : cases)
    {
        QJsonArray entries;
        for (const QJsonObject& entry : c.entries)
            entries.append(Expand(entry, outside));
        const QString archive = archives.filePath("hostile.") + c.format;
        ASSERT_TRUE(MakeArchive(archive, c.format, entries)) << c.title;
        ArchiveHandler handler;
        handler.Extract(archive, destination);
        EXPECT_EQ(handler.GetStatus(), Core::Error) << c.title;
        EXPECT_EQ(handler.GetErrorMessage(),
            QString(c.message).replace("@OUT", outside).replace("@DEST", destination))
            << c.title;
        EXPECT_TRUE(handler.GetFilesList().isEmpty()) << c.title;
        ExpectNothingLeft(c.title);
    }
}

TEST_F(ArchiveHandlerHostileTest, RefusesToWriteThroughALinkAlreadyInTheDestination)
{
    MakeTree(destination, { { "mine", "mine" } });
    ASSERT_TRUE(QFile::link(outside, destination + "/pre"));
    const QString archive = archives.filePath("through.tar");
    ASSERT_TRUE(MakeArchive(archive, "tar", { Entry("ok", "1"), Entry("pre/evil", "x") }));
    ArchiveHandler handler;
    handler.Extract(archive, destination);
    EXPECT_EQ(handler.GetStatus(), Core::Error);
    EXPECT_EQ(handler.GetErrorMessage(),
        "extractWithFilter: entry 'pre/evil' refused: '" + destination
            + "/pre' is a symbolic link");
    EXPECT_EQ(ReadTree(work.path()),
        (Tree{ { "outside", "<dir>" }, { "outside/keep", "keep" }, { "dest", "<dir>" },
            { "dest/mine", "mine" }, { "dest/pre", "-> " + outside.toStdString() } }));
}

TEST_F(ArchiveHandlerHostileTest, BrokenArchivesFailCleanly)
{
    const QString full = archives.filePath("full.tar");
    ASSERT_TRUE(MakeArchive(full, "tar",
        { Entry("one", QString(3000, 'a')), Entry("two", QString(3000, 'b')) }));
    const QByteArray tar = ReadFile(full);
    struct Row
    {
        const char* title;
        QByteArray bytes;
        QString message;
    };
    const std::vector<Row> rows = {
        { "cut in the second header", tar.left(512 + 3072 + 100),
            "extract::archive_read_next_header failed with: -30; Truncated tar archive" },
        { "cut in the first entry's data", tar.left(512 + 1000),
            "extract::archive_read_extract failed with: -30; Truncated tar archive" },
        { "garbage", QByteArray(5000, '\x13'),
            "extract::archive_read_open_filename failed with: -30; Unrecognized archive format" },
    };
    for (const Row& row : rows)
    {
        const QString archive = archives.filePath("broken.tar");
        WriteFile(archive, row.bytes);
        ArchiveHandler handler;
        handler.Extract(archive, destination);
        EXPECT_EQ(handler.GetStatus(), Core::Error) << row.title;
        EXPECT_EQ(handler.GetErrorMessage(), row.message) << row.title;
        ExpectNothingLeft(row.title);
    }
}

TEST_F(ArchiveHandlerHostileTest, MissingArchiveRemovesTheFoldersItMade)
{
    const QString archive = archives.filePath("missing.tar");
    ArchiveHandler handler;
    handler.Extract(archive, destination + "/deep/er");
    EXPECT_EQ(handler.GetStatus(), Core::Error);
    EXPECT_EQ(handler.GetErrorMessage(),
        "extract::archive_read_open_filename failed with: -30; Failed to open '" + archive + "'");
    // The folders the extraction made go again, parents included.
    ExpectNothingLeft("missing archive");
}

// Extracts, then rolls back, in a child whose root is sandbox: whatever the handler makes of
// the destination, nothing outside the sandbox can be written or removed. Exit code 42: the
// destination was refused with its message; 77: the child could not be confined.
int ExtractConfined(const QString& sandbox, const QString& archive, const QString& folder)
{
    return ExitCodeOfChild([&] {
        if (::chroot(QFile::encodeName(sandbox).constData()) != 0 || ::chdir("/") != 0)
            return 77;
        ArchiveHandler handler;
        handler.Extract(archive, folder);
        const bool refused = handler.GetStatus() == Core::Error
            && handler.GetErrorMessage()
                == "destination directory is empty or the file system root";
        handler.Rollback();
        return refused ? 42 : 43;
    });
}

// A rollback removes what lies at the extraction's paths: an empty destination (which would
// become the root) or the root of the file system is refused before anything is made.
TEST_F(ArchiveHandlerHostileTest, RefusesAnEmptyOrRootDestination)
{
    ASSERT_TRUE(MakeArchive(work.filePath("plain.tar"), "tar", { Entry("ok", "1") }));
    MakeTree(work.path(), { { "empty", "<dir>" } });
    const Tree before = ReadTree(work.path());
    for (const char* folder : { "", "/", "//", "/outside/..", "/./" })
    {
        const int code = ExtractConfined(work.path(), "/plain.tar", folder);
        if (code == 77)
            GTEST_SKIP() << "confining the child to a sandbox root needs chroot rights";
        EXPECT_EQ(code, 42) << folder;
        EXPECT_EQ(ReadTree(work.path()), before) << folder;
    }
}

// A failed extraction into a folder that holds the user's things removes what it wrote and
// the folders it made, nothing else: empty folders that were there stay, also one that the
// archive names.
TEST_F(ArchiveHandlerHostileTest, RollbackRemovesOnlyWhatTheExtractionMade)
{
    const Tree before{ { "dest", "<dir>" }, { "dest/mine", "mine" }, { "dest/empty", "<dir>" },
        { "dest/shared", "<dir>" }, { "dest/old", "<dir>" }, { "dest/old/empty", "<dir>" },
        { "outside", "<dir>" }, { "outside/keep", "keep" } };
    MakeTree(work.path(), before);
    const QString archive = archives.filePath("fails.tar");
    ASSERT_TRUE(MakeArchive(archive, "tar",
        { Link("dir", "shared/", ""), Entry("shared/f", "1"), Entry("new/deep/f", "2"),
            Link("dir", "made/", ""), Entry("old/g", "3"), Entry("../evil", "x") }));
    ArchiveHandler handler;
    handler.Extract(archive, destination);
    EXPECT_EQ(handler.GetStatus(), Core::Error);
    EXPECT_EQ(ReadTree(work.path()), before);
}
