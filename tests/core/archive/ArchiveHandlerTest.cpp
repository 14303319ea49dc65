// The synchronous forms of the archive handler on real archives.

#include "core/archive/ArchiveHandler.h"

#include "ArchiveTestSupport.h"
#include "core/CoreException.h"
#include "tests/support/LogCapture.h"

#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

#include <gtest/gtest.h>

using namespace TarvoInstaller;
using namespace TarvoInstaller::Core::Archive;
using namespace TarvoInstaller::Test;

namespace {

// Maps relative paths to contents, with "<dir>" for a folder. The explicit length 3 keeps the
// leading zero byte of c.bin; without it the string would end before its first character.
const Tree sourceTree = { { "a.txt", "alpha" }, { "sub", "<dir>" }, { "sub/b.txt", "beta" },
    { "sub/deeper", "<dir>" },
    { "sub/deeper/c.bin", std::string("\x00\x01\xff", 3) + std::string(70000, 'c') },
    { "emptydir", "<dir>" } };

// Keeps the order of names, which matters because the tests compare whole lists. The root must
// come without a trailing slash, as one is added here.
QStringList AbsolutePaths(const QString& root, const QStringList& names)
{
    QStringList paths;
    for (const QString& name : names)
        paths.append(root + "/" + name);
    return paths;
}

// Archives and their sources live in a folder of their own, so ReadTree on the work folder shows
// nothing but what the handler or the test itself put there.
class ArchiveHandlerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(work.isValid());
        ASSERT_TRUE(archives.isValid());
        destination = work.filePath("dest");
    }

    // The text of many lines, and the same packed by gzip.
    std::pair<QByteArray, QByteArray> PlainAndGzipped()
    {
        // 13 bytes times 3000 gives 39000 bytes, well above the 4096-byte limit that the
        // short-write test sets.
        const QByteArray plain = QByteArray("line of text\n").repeated(3000);
        const QString raw = archives.filePath("data");
        WriteFile(raw, plain);
        EXPECT_TRUE(RunTool("gzip", { "-kf", raw }));
        return { plain, ReadFile(raw + ".gz") };
    }

    // A tar of named entries, in order.
    QString Tar(const QJsonArray& entries)
    {
        // A fresh number for each archive lets one test build several without overwriting any.
        const QString path = archives.filePath(QString("t%1.tar").arg(++count));
        EXPECT_TRUE(MakeArchive(path, "tar", entries));
        return path;
    }

    QTemporaryDir work;
    QTemporaryDir archives;
    QString destination;
    int count = 0;
};

} // namespace

TEST_F(ArchiveHandlerTest, ExtractsEveryFormatIntoTheSameTree)
{
    const QString source = archives.filePath("src");
    MakeTree(source, sourceTree);
    // The target is relative to the link's own folder: from sub, "../a.txt" leads to a.txt at the
    // top of the tree.
    ASSERT_TRUE(QFile::link("../a.txt", source + "/sub/link"));
    struct Row
    {
        const char* file;
        QString program;
        // The archive path and then the items are appended to these, so the option that takes the
        // archive name must come last.
        QStringList arguments;
        bool keepsLinks;
    };
    // The names are relative and the tools get source as their folder, so the archives hold
    // "sub/b.txt" rather than a path that includes source.
    const QStringList items = { "a.txt", "sub", "emptydir" };
    const std::vector<Row> rows = {
        { "p.tar", "tar", QStringList{ "-cf" }, true },
        { "p.tar.gz", "tar", QStringList{ "-czf" }, true },
        { "p.tar.bz2", "tar", QStringList{ "-cjf" }, true },
        { "p.tar.xz", "tar", QStringList{ "-cJf" }, true },
        { "p.zip", "python3", QStringList{ "-m", "zipfile", "-c" }, false },
    };
    for (const Row& row : rows)
    {
        const QString archive = archives.filePath(row.file);
        ASSERT_TRUE(RunTool(row.program, row.arguments + QStringList{ archive } + items, source))
            << row.file;
        ArchiveHandler handler;
        // No trailing slash and missing parents: the handler makes them.
        handler.Extract(archive, destination + "/x/y");
        EXPECT_EQ(handler.GetStatus(), Core::Success) << row.file;
        EXPECT_EQ(handler.GetErrorMessage(), QString()) << row.file;
        // The zip tool stores the link's target file instead of the link.
        Tree expected = sourceTree;
        // ReadTree shows a link as "-> " and its absolute target. The relative link must therefore
        // point at the a.txt under the destination, not at the one in source.
        expected["sub/link"] =
            row.keepsLinks ? "-> " + (destination + "/x/y/a.txt").toStdString() : "alpha";
        EXPECT_EQ(ReadTree(destination + "/x/y"), expected) << row.file;
        for (const QString& path : handler.GetFilesList())
            EXPECT_TRUE(path.startsWith(destination + "/x/y/")) << path.toStdString();
        // Folders and the link are listed too: six items of sourceTree and the link make seven.
        EXPECT_EQ(handler.GetFilesList().size(), static_cast<int>(expected.size())) << row.file;
        // Checks that a rollback also works after a success, and clears the destination so that
        // the next format starts from nothing.
        handler.Rollback();
        EXPECT_FALSE(QFileInfo::exists(destination + "/x/y")) << row.file;
        EXPECT_TRUE(handler.GetFilesList().isEmpty());
    }
}

TEST_F(ArchiveHandlerTest, LinksInsideTheDestinationAreKept)
{
    // The hard link's target is a path from the destination's root, while a symbolic link's target
    // starts at the link's folder. "./x/../y" in d resolves to d/y, which does not exist; a
    // dangling link is accepted as long as it stays inside.
    const QString archive = Tar({ Entry("a.txt", "alpha"), Link("hard", "h.txt", "a.txt"),
        Link("sym", "d/up", "../a.txt"), Link("sym", "d/self", "./x/../y") });
    ArchiveHandler handler;
    handler.Extract(archive, destination);
    ASSERT_EQ(handler.GetStatus(), Core::Success) << handler.GetErrorMessage().toStdString();
    EXPECT_EQ(ReadFile(destination + "/h.txt"), "alpha");
    EXPECT_EQ(QFileInfo(destination + "/d/up").symLinkTarget(), destination + "/a.txt");
    EXPECT_EQ(handler.GetFilesList(),
        AbsolutePaths(destination, { "a.txt", "h.txt", "d/up", "d/self" }));
}

TEST_F(ArchiveHandlerTest, LinkTheLibraryCannotPlaceIsPassedOver)
{
    // A folder that is not empty stands where the link should go.
    MakeTree(destination, { { "d/inside", "keep" } });
    // The link sits between two files, so that b shows whether the extraction goes on after the
    // link fails.
    const QString archive = Tar({ Entry("a", "1"), Link("sym", "d", "a"), Entry("b", "2") });
    ArchiveHandler handler;
    handler.Extract(archive, destination);
    EXPECT_EQ(handler.GetStatus(), Core::Success);
    // The link that could not be placed is missing from the list, although the status is Success.
    EXPECT_EQ(handler.GetFilesList(), AbsolutePaths(destination, { "a", "b" }));
    EXPECT_EQ(ReadTree(destination),
        (Tree{ { "a", "1" }, { "b", "2" }, { "d", "<dir>" }, { "d/inside", "keep" } }));
}

TEST_F(ArchiveHandlerTest, ReplacesAnExistingFileAndWritesADuplicateTwice)
{
    MakeTree(destination, { { "f", "old" } });
    const QString archive = Tar({ Entry("f", "first"), Entry("f", "second") });
    ArchiveHandler handler;
    // The trailing slash must not show up as a double slash in the reported paths.
    handler.Extract(archive, destination + "/");
    EXPECT_EQ(handler.GetStatus(), Core::Success);
    EXPECT_EQ(ReadFile(destination + "/f"), "second");
    // The list records each write, so a name that occurs twice in the archive appears twice, while
    // the file on disk holds the later content.
    EXPECT_EQ(handler.GetFilesList(), AbsolutePaths(destination, { "f", "f" }));
}

TEST_F(ArchiveHandlerTest, RelativeDestinationGivesAbsolutePaths)
{
    const QString archive = Tar({ Entry("f", "1") });
    const QString previous = QDir::currentPath();
    // The working directory belongs to the whole process. It is restored right after the
    // extraction, before the checks, so that a failed check cannot leave later tests in a folder
    // that is about to be deleted.
    ASSERT_TRUE(QDir::setCurrent(work.path()));
    ArchiveHandler handler;
    handler.Extract(archive, "rel");
    QDir::setCurrent(previous);
    EXPECT_EQ(handler.GetFilesList(), QStringList{ work.filePath("rel/f") });
}

TEST_F(ArchiveHandlerTest, ExtractFilesMatchesNamesExactly)
{
    const QString archive =
        Tar({ Link("dir", "d/", ""), Entry("d/f", "1"), Entry("g", "2"), Entry("h", "3") });
    struct Row
    {
        QStringList names;
        Core::ReturnCode status;
        QStringList written; // relative to the destination
    };
    // A name must equal the stored one byte for byte: the folder is found as "d/" but not as "d",
    // and it does not bring d/f along. A name given twice is satisfied by one entry. One missing
    // name fails the whole request, so g is not kept in the last row.
    const std::vector<Row> rows = {
        { { "g" }, Core::Success, { "g" } },
        { { "g", "g" }, Core::Success, { "g" } },
        { { "d/f", "h" }, Core::Success, { "d/f", "h" } },
        { { "d/" }, Core::Success, { "d/" } },
        { { "d" }, Core::Error, {} },
        { { "./g" }, Core::Error, {} },
        { { "G" }, Core::Error, {} },
        { { "g", "missing" }, Core::Error, {} },
    };
    for (const Row& row : rows)
    {
        // A new capture for each row, so a message logged for an earlier row cannot satisfy the
        // check of a later one.
        LogCapture capture;
        ArchiveHandler handler;
        handler.ExtractFiles(row.names, archive, destination);
        const std::string title = row.names.join(",").toStdString();
        EXPECT_EQ(handler.GetStatus(), row.status) << title;
        // Empty even for the failing rows: an unmatched name shows in the status and in the log,
        // not in the error message.
        EXPECT_EQ(handler.GetErrorMessage(), QString()) << title;
        EXPECT_EQ(handler.GetFilesList(), AbsolutePaths(destination, row.written)) << title;
        EXPECT_EQ(capture.ContainsText(
                      "extractWithFilter: failed to extract files, requested by filter."),
            row.status == Core::Error)
            << title;
        if (row.status == Core::Error)
        {
            // Checked before the Rollback call below, so it proves that the handler cleaned up by
            // itself.
            EXPECT_FALSE(QFileInfo::exists(destination)) << title;
        }
        // Removes what a successful row wrote, so the next row again starts without a destination.
        handler.Rollback();
    }
}

TEST_F(ArchiveHandlerTest, ExtractFileWritesOneEntry)
{
    const QString archive = Tar({ Entry("a", "1"), Entry("b", "2") });
    ArchiveHandler handler;
    handler.ExtractFile("b", archive, destination);
    EXPECT_EQ(handler.GetStatus(), Core::Success);
    // Compares the whole folder, which also proves that a was not written.
    EXPECT_EQ(ReadTree(destination), (Tree{ { "b", "2" } }));
}

TEST_F(ArchiveHandlerTest, MappingWritesEachEntryToItsTarget)
{
    const QString archive = Tar({ Entry("a", "1"), Entry("b", "2") });
    // The target is the full path of the file, so the entry can get a new name; its parent folder
    // does not exist yet.
    const QString target = work.filePath("elsewhere/new-a");
    ArchiveHandler handler;
    handler.ExtractFilesWithMapping({ { "a", target } }, archive);
    EXPECT_EQ(handler.GetStatus(), Core::Success);
    EXPECT_EQ(ReadTree(work.path()),
        (Tree{ { "elsewhere", "<dir>" }, { "elsewhere/new-a", "1" } }));
    EXPECT_EQ(handler.GetFilesList(), QStringList{ target });
    // The rollback removes the file and the folder made for it.
    handler.Rollback();
    EXPECT_EQ(ReadTree(work.path()), Tree{});

    // An empty target means the entry's own name under the working directory.
    const QString previous = QDir::currentPath();
    // The handler is used again after its rollback, now with the work folder as the working
    // directory, so that "b" lands there.
    ASSERT_TRUE(QDir::setCurrent(work.path()));
    handler.ExtractFilesWithMapping({ { "b", "" } }, archive);
    QDir::setCurrent(previous);
    EXPECT_EQ(handler.GetStatus(), Core::Success);
    EXPECT_EQ(handler.GetFilesList(), QStringList{ work.filePath("b") });
    EXPECT_EQ(ReadFile(work.filePath("b")), "2");
}

TEST_F(ArchiveHandlerTest, ReadContentListsEntryNames)
{
    const QString archive =
        Tar({ Link("dir", "d/", ""), Entry("d/f", "1"), Link("sym", "l", "d/f") });
    ArchiveHandler handler;
    handler.ReadContent(archive);
    EXPECT_EQ(handler.GetStatus(), Core::Success);
    EXPECT_EQ(handler.GetFilesList(), (QStringList{ "d/", "d/f", "l" }));
    // Just the one byte of d/f counts; the folder and the link add 0.
    EXPECT_EQ(handler.GetUncompressedSize(archive), 1);

    const QString garbage = archives.filePath("garbage");
    WriteFile(garbage, "not an archive at all");
    LogCapture capture;
    handler.ReadContent(garbage);
    const QString reason =
        "extract::archive_read_open_filename failed with: -30; Unrecognized archive format";
    EXPECT_EQ(handler.GetStatus(), Core::Error);
    EXPECT_EQ(handler.GetErrorMessage(), reason);
    // The names from the successful read before must not survive the failure.
    EXPECT_TRUE(handler.GetFilesList().isEmpty());
    EXPECT_TRUE(capture.ContainsText(("list: exception caught: " + reason + " ").toStdString()));
}

TEST_F(ArchiveHandlerTest, UncompressedSizeSumsDeclaredSizesAndThrowsOnFailure)
{
    // The declared sizes are 1000, 24 and 0, which add up to 1024.
    const QString archive =
        Tar({ Entry("a", QString(1000, 'a')), Entry("b", QString(24, 'b')), Entry("c") });
    ArchiveHandler handler;
    EXPECT_EQ(handler.GetUncompressedSize(archive), 1024);
    EXPECT_THROW(handler.GetUncompressedSize(archives.filePath("missing")), Core::CoreException);
    // A failed size query is reported by the exception alone and leaves the handler's status as it
    // was.
    EXPECT_EQ(handler.GetStatus(), Core::Success);
}

TEST_F(ArchiveHandlerTest, ExtractToMemoryAndToFile)
{
    // The packed data is a bare gzip stream without a tar inside, so the result is one block of
    // data and no entry names.
    const auto [plain, packed] = PlainAndGzipped();

    ArchiveHandler handler;
    handler.ExtractToMemory(packed);
    EXPECT_EQ(handler.GetStatus(), Core::Success);
    EXPECT_EQ(handler.GetMemoryContent(), plain);
    EXPECT_TRUE(handler.GetFilesList().isEmpty());

    const QString file = work.filePath("out.txt");
    WriteFile(file, "previous longer content that must be truncated away");
    handler.ExtractToFS(packed, file);
    EXPECT_EQ(handler.GetStatus(), Core::Success);
    EXPECT_EQ(ReadFile(file), plain);
    // ExtractToFS lists the file it wrote, whereas ExtractToMemory above left the list empty.
    EXPECT_EQ(handler.GetFilesList(), QStringList{ file });

    // A folder cannot be opened as the target file; the data is still in memory.
    handler.ExtractToFS(packed, work.path());
    EXPECT_EQ(handler.GetStatus(), Core::Error);
    EXPECT_EQ(handler.GetErrorMessage(), "extractFromMem: cannot write uncompressed data to file");
    EXPECT_EQ(handler.GetMemoryContent(), plain);
    EXPECT_TRUE(handler.GetFilesList().isEmpty());
}

// Runs ExtractToFS in a child whose file size limit is far below the data's size, so the
// write stops short as on a full disk. Exit code 42: the handler reported the failure.
int ExtractToFSWithSizeLimit(const QByteArray& packed, const QString& path)
{
    // Runs in a child because the limit holds for a whole process and an unprivileged one cannot
    // raise its hard limit again. SIGXFSZ is ignored there, so that a write beyond the limit
    // returns an error instead of killing the child.
    return ExitCodeOfChild([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        // Soft and hard limit in bytes: the write of 39000 bytes has to stop at 4096.
        const rlimit limit{ 4096, 4096 };
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ArchiveHandler handler;
        handler.ExtractToFS(packed, path);
        const bool failed = handler.GetStatus() == Core::Error
            && handler.GetErrorMessage() == "extractFromMem: cannot write uncompressed data to file"
            && handler.GetFilesList().isEmpty();
        // Two distinct codes other than 0, so a child that merely exits normally does not pass for
        // a reported failure.
        return failed ? 42 : 43;
    });
}

TEST_F(ArchiveHandlerTest, ShortWriteIsAnErrorAndLeavesNoPartialFile)
{
    // Packed here in the parent, where no size limit applies to gzip and its files.
    const QByteArray packed = PlainAndGzipped().second;
    const QString file = work.filePath("out.txt");
    for (const bool existing : { false, true })
    {
        SCOPED_TRACE(existing ? "replacing a file" : "new file");
        // Clears the path for each round, so that the first round really starts without a file.
        QFile::remove(file);
        if (existing)
            WriteFile(file, "earlier");
        EXPECT_EQ(ExtractToFSWithSizeLimit(packed, file), 42);
        // The whole folder is compared, so a leftover file under another name would show as well.
        // When a file was there before, its old content must survive the failed replacement.
        EXPECT_EQ(ReadTree(work.path()), existing ? (Tree{ { "out.txt", "earlier" } }) : Tree{});
    }
}

TEST_F(ArchiveHandlerTest, BrokenCompressedDataIsAnError)
{
    const QString raw = archives.filePath("data");
    // Noise hardly compresses, and 50000 bytes fit into a single bzip2 block at the default block
    // size. Cutting the packed data in half therefore leaves no complete block to decode.
    QByteArray noise(50000, '\0');
    // The fixed start value gives the same bytes in each run. The unsigned product wraps at 32
    // bits and the top byte is taken: from 7 the next state is 3429651764, and the first byte is
    // 204.
    quint32 state = 7;
    for (char& byte : noise)
        byte = static_cast<char>((state = state * 1103515245u + 12345u) >> 24);
    WriteFile(raw, noise);
    ASSERT_TRUE(RunTool("bzip2", { "-kf", raw }));
    const QByteArray packed = ReadFile(raw + ".bz2");
    LogCapture capture;
    ArchiveHandler handler;
    handler.ExtractToFS(packed.left(packed.size() / 2), work.filePath("out"));
    EXPECT_EQ(handler.GetStatus(), Core::Error);
    // Only the start and the middle of the message are checked, so the test does not depend on
    // which library call reports the damage or on its wording.
    EXPECT_TRUE(handler.GetErrorMessage().startsWith("extract"))
        << handler.GetErrorMessage().toStdString();
    EXPECT_TRUE(handler.GetErrorMessage().contains("failed with: -30; "));
    EXPECT_TRUE(handler.GetMemoryContent().isEmpty());
    // The target is not created when unpacking fails.
    EXPECT_FALSE(QFileInfo::exists(work.filePath("out")));
    EXPECT_TRUE(capture.ContainsText(
        ("extractFromMem: exception caught: " + handler.GetErrorMessage() + " ").toStdString()));
}

TEST_F(ArchiveHandlerTest, DestinationThatCannotBeMadeIsAnError)
{
    // A regular file cannot hold a folder, so creating "file/sub" fails whatever rights the test
    // runs with.
    WriteFile(work.filePath("file"), "x");
    LogCapture capture;
    ArchiveHandler handler;
    handler.Extract(Tar({ Entry("a", "1") }), work.filePath("file/sub"));
    EXPECT_EQ(handler.GetStatus(), Core::Error);
    EXPECT_EQ(handler.GetErrorMessage(), "cannot create destination directory");
    EXPECT_TRUE(
        capture.ContainsText("createDestinationDirectory: cannot create destination directory "));
}

TEST_F(ArchiveHandlerTest, ExtractionLogsEachEntry)
{
    const QString archive = Tar({ Entry("a", "1") });
    // Started after the archive is made, so that the capture holds the lines of the extraction
    // alone.
    LogCapture capture;
    ArchiveHandler handler;
    handler.Extract(archive, destination);
    const std::string target = (destination + "/a").toStdString();
    const std::vector<std::string> expected = {
        "DEBUG : ExtractFiles: started for " + archive.toStdString() + " ",
        "DEBUG : Extraction of 'a' to '" + target + "'.",
        "MESSAGE : <ArchiveHandler> Extracted file : '" + target + "'",
        "DEBUG : extractWithFilter: finished for '" + archive.toStdString() + "'.",
    };
    // Compares the complete log in order, so an extra, missing or moved line fails the test.
    // Extract announces itself as "ExtractFiles", and the first line ends in a space.
    EXPECT_EQ(capture.Entries(), expected);
}
