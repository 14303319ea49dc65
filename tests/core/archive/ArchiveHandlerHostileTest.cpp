// Hostile and broken archives: each is refused with a clear error, the extraction is
// rolled back and nothing outside the destination is written.

#include "core/archive/ArchiveHandler.h"

#include "ArchiveTestSupport.h"

#include <QTemporaryDir>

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
        // d/s1 is the destination, so d/s2 is its parent, though each link looks inside.
        { "folder through a chain of links",
            { Link("sym", "d/s1", ".."), Link("sym", "d/s2", "s1/.."), Link("dir", "d/s2/", "") },
            refused.arg("d/s2/") + "'@DEST/d/s2' is a symbolic link" },
        { "hard link through a chain of links",
            { Link("sym", "d/s1", ".."), Link("sym", "d/s2", "s1/.."),
                Link("hard", "h", "d/s2/outside/keep") },
            refused.arg("h") + "'@DEST/d/s2' is a symbolic link" },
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

TEST_F(ArchiveHandlerHostileTest, MissingArchiveRemovesTheEmptyDestination)
{
    const QString archive = archives.filePath("missing.tar");
    ArchiveHandler handler;
    handler.Extract(archive, destination + "/deep/er");
    EXPECT_EQ(handler.GetStatus(), Core::Error);
    EXPECT_EQ(handler.GetErrorMessage(),
        "extract::archive_read_open_filename failed with: -30; Failed to open '" + archive + "'");
    // Only the destination itself is swept; the parents mkpath made stay.
    EXPECT_EQ(ReadTree(work.path()),
        (Tree{ { "outside", "<dir>" }, { "outside/keep", "keep" }, { "dest", "<dir>" },
            { "dest/deep", "<dir>" } }));
}
