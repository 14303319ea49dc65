/*
 * Runs the file and memory archive iterators, verifyReturn and decodeEntry against real archives
 * built in a temporary folder by MakeArchive or by the command-line compressors, so python3, gzip,
 * bzip2 and xz must be installed. A test writes its input, constructs an iterator, calls Next to
 * step to an entry, and only then reads that entry's properties or data. Failures go through
 * ReasonOf, which turns a CoreException into text that is compared word for word, so any change to
 * a message must be repeated here.
 */
#include "core/archive/ArchiveIterator.h"

#include "ArchiveTestSupport.h"
#include "core/CoreException.h"

#include <QTemporaryDir>

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>

using namespace TarvoInstaller;
using namespace TarvoInstaller::Core::Archive;
using namespace TarvoInstaller::Test;

namespace {

// Turns the outcome of an action into one string, so success and failure can be checked by the
// same comparison. Only CoreException is caught; any other exception passes through to gtest and
// fails the test.
QString ReasonOf(const std::function<void()>& action)
{
    try
    {
        action();
    }
    catch (const Core::CoreException& exception)
    {
        return exception.GetReason();
    }
    return QStringLiteral("<no exception>");
}

// One call of verifyReturn: the two codes to compare, and the two texts for the message, either of
// which may be null.
struct VerifyCase
{
    int result;
    int expected;
    const char* step;
    const char* detail;
    const char* reason; // null: no exception
};

} // namespace

TEST(ArchiveIteratorTest, VerifyReturnBuildsOneFixedText)
{
    // Equal codes pass even when they are negative, as -30 with -30 shows. A null step or detail
    // counts as empty text while the separators stay, giving "s failed with: 1; ". The row with
    // "100% %1 done" makes sure the detail is inserted literally, not expanded as a format, and
    // the last row that its UTF-8 bytes are decoded.
    const VerifyCase cases[] = {
        { 0, 0, "step", "detail", nullptr },
        { -30, -30, "step", nullptr, nullptr },
        { -30, 0, "extract::archive_read_extract", "Bad header",
            "extract::archive_read_extract failed with: -30; Bad header" },
        { 1, 0, "s", nullptr, "s failed with: 1; " },
        { -25, 0, nullptr, nullptr, " failed with: -25; " },
        { -20, 0, "s", "100% %1 done", "s failed with: -20; 100% %1 done" },
        { 0, 1, "s", "\xc3\xa4", "s failed with: 0; \xc3\xa4" },
    };
    for (const VerifyCase& c : cases)
    {
        const QString reason =
            ReasonOf([&] { verifyReturn(c.result, c.expected, c.step, c.detail); });
        EXPECT_EQ(reason, c.reason ? QString::fromUtf8(c.reason) : QStringLiteral("<no exception>"))
            << c.result << " " << c.expected;
    }
}

TEST(ArchiveIteratorTest, WalksEntriesOfATarWithTheirTypesSizesAndLinks)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.tar");
    ASSERT_TRUE(MakeArchive(path, "tar",
        { Link("dir", "d/", ""), Entry("d/f.txt", "hello"), Link("sym", "d/l", "f.txt"),
            Entry("empty") }));
    FileArchiveIterator iterator(path);
    struct Row
    {
        QString name;
        unsigned type;
        qint64 size;
        QString link;
    };
    // Only "hello" has data, hence size 5; the folder, the link and the empty file report 0. The
    // link text is empty for everything but the symbolic link.
    const std::vector<Row> expected = { { "d/", AE_IFDIR, 0, "" }, { "d/f.txt", AE_IFREG, 5, "" },
        { "d/l", AE_IFLNK, 0, "f.txt" }, { "empty", AE_IFREG, 0, "" } };
    for (const Row& row : expected)
    {
        // An assertion, because the getters below describe the entry that this call has stepped
        // to.
        ASSERT_TRUE(iterator.Next()) << row.name.toStdString();
        EXPECT_EQ(iterator.GetPathName(), row.name);
        EXPECT_EQ(iterator.GetFileType(), row.type) << row.name.toStdString();
        EXPECT_EQ(iterator.GetSize(), row.size) << row.name.toStdString();
        EXPECT_EQ(iterator.GetSymlink(), row.link) << row.name.toStdString();
        EXPECT_NE(iterator.GetEntry(), nullptr);
    }
    EXPECT_FALSE(iterator.Next());
}

TEST(ArchiveIteratorTest, DecodeEntryReadsTheWholeData)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.tar");
    // 100000 characters make the result depend on joining the data if it arrives in several
    // blocks.
    const QString big(100000, QChar('x'));
    ASSERT_TRUE(MakeArchive(path, "tar", { Entry("big", big), Entry("small", "abc") }));
    FileArchiveIterator iterator(path);
    ASSERT_TRUE(iterator.Next());
    EXPECT_EQ(decodeEntry(iterator.GetArchivePtr()), big.toStdString());
    // Reading the first entry to its end must leave the archive in a state from which the next
    // header can still be found.
    ASSERT_TRUE(iterator.Next());
    EXPECT_EQ(decodeEntry(iterator.GetArchivePtr()), "abc");
}

TEST(ArchiveIteratorTest, EmptyArchiveEndsAtOnce)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("empty.tar");
    // An archive without entries is still not a file of zero bytes: tarfile writes the closing
    // zero blocks, so opening succeeds and the first Next reports the end.
    ASSERT_TRUE(MakeArchive(path, "tar", {}));
    FileArchiveIterator iterator(path);
    EXPECT_FALSE(iterator.Next());
}

TEST(ArchiveIteratorTest, MissingFileFailsInTheConstructor)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("missing.tar");
    // No Next is needed, since the constructor itself opens the file. The expected text includes
    // the path, which differs on each run because the folder is temporary.
    EXPECT_EQ(ReasonOf([&] { FileArchiveIterator iterator(path); }),
        "extract::archive_read_open_filename failed with: -30; Failed to open '" + path + "'");
}

TEST(ArchiveIteratorTest, GarbageFileFailsInTheConstructor)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("garbage.tar");
    // No known format matches this filler, and the format is detected while opening, so the
    // constructor throws before an entry is asked for.
    WriteFile(path, QByteArray(4096, '\x7f'));
    EXPECT_EQ(ReasonOf([&] { FileArchiveIterator iterator(path); }),
        "extract::archive_read_open_filename failed with: -30; Unrecognized archive format");
}

TEST(ArchiveIteratorTest, TruncatedArchiveThrowsInsteadOfLoopingForEver)
{
    QTemporaryDir dir;
    const QString full = dir.filePath("full.tar");
    ASSERT_TRUE(MakeArchive(full, "tar",
        { Entry("one", QString(3000, 'a')), Entry("two", QString(3000, 'b')) }));
    // Tar pads data to whole blocks of 512 bytes, so 3000 bytes take up 3072. The cut keeps 512 +
    // 3072 + 100 = 3684 bytes.
    const QString cut = dir.filePath("cut.tar");
    // Ends inside the second header: the first header is readable, the second is not.
    WriteFile(cut, ReadFile(full).left(512 + 3072 + 100));
    FileArchiveIterator iterator(cut);
    ASSERT_TRUE(iterator.Next());
    EXPECT_EQ(iterator.GetPathName(), "one");
    // The loop is limited to ten rounds so that an iterator which never throws gives a wrong
    // reason instead of hanging the test run.
    EXPECT_EQ(ReasonOf([&] {
        for (int i = 0; i < 10; ++i)
            iterator.Next();
    }),
        "extract::archive_read_next_header failed with: -30; Truncated tar archive");
}

TEST(ArchiveIteratorTest, MemoryIteratorDecompressesEachFilterAsOneRawEntry)
{
    QTemporaryDir dir;
    const QByteArray plain = QByteArray("some text to compress ").repeated(500);
    // "cat" is never started; it marks the case where uncompressed bytes are passed in directly
    // and must come out unchanged.
    const QStringList tools = { "gzip", "bzip2", "xz", "cat" };
    for (const QString& tool : tools)
    {
        const QString path = dir.filePath("data");
        WriteFile(path, plain);
        QByteArray data;
        if (tool == "cat")
        {
            data = plain;
        }
        else
        {
            // With -k the source file stays, and -f allows an existing output file to be replaced.
            // The result lies beside the source under the tool's own suffix.
            ASSERT_TRUE(RunTool(tool, { "-kf", path })) << tool.toStdString();
            const QString suffix = tool == "gzip" ? ".gz" : tool == "bzip2" ? ".bz2" : ".xz";
            data = ReadFile(path + suffix);
            ASSERT_FALSE(data.isEmpty());
        }
        MemoryArchiveIterator iterator(data);
        ASSERT_TRUE(iterator.Next()) << tool.toStdString();
        EXPECT_EQ(decodeEntry(iterator.GetArchivePtr()), plain.toStdString()) << tool.toStdString();
        EXPECT_FALSE(iterator.Next()) << tool.toStdString();
    }
}

TEST(ArchiveIteratorTest, TruncatedCompressedStreamIsAnError)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("data");
    QByteArray noise(64000, '\0');
    quint32 state = 12345;
    // A generator with a fixed start value gives the same bytes on every run; the unsigned product
    // wraps at 32 bits and the top byte is kept. The first state is 3554416254, which gives byte
    // 211. Such noise hardly compresses, so half of the packed file still ends deep inside the
    // compressed data.
    for (char& byte : noise)
        byte = static_cast<char>((state = state * 1103515245u + 12345u) >> 24);
    WriteFile(path, noise);
    ASSERT_TRUE(RunTool("xz", { "-kf", path }));
    const QByteArray packed = ReadFile(path + ".xz");
    const QByteArray cut = packed.left(packed.size() / 2);
    // Construction and reading are both inside the action, but the expected text names the opening
    // step; the loop runs only if opening succeeds.
    EXPECT_EQ(ReasonOf([&] {
        MemoryArchiveIterator iterator(cut);
        while (iterator.Next())
            decodeEntry(iterator.GetArchivePtr());
    }),
        "extract::archive_read_open_memorye failed with: -30; "
        "Lzma library error:  No progress is possible");
}

// Data beyond the limit is refused instead of growing without bound; data of exactly the
// limit is whole.
TEST(ArchiveIteratorTest, DecodeEntryRefusesDataBeyondItsLimit)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("data");
    const QByteArray plain(300000, 'z');
    WriteFile(path, plain);
    ASSERT_TRUE(RunTool("gzip", { "-kf", path }));
    const QByteArray packed = ReadFile(path + ".gz");
    // The packed data is far smaller than 299999 bytes, so the limit must be counted on the
    // decompressed output. A limit of 0 is a real limit that refuses this data, not a sign for
    // "unlimited".
    const struct
    {
        std::size_t limit;
        const char* reason;
    } rows[] = {
        { 300000, "<no exception>" },
        { 299999,
            "extract_to_memory::archive_read_data: uncompressed data larger than 299999 bytes" },
        { 0, "extract_to_memory::archive_read_data: uncompressed data larger than 0 bytes" },
    };
    for (const auto& row : rows)
    {
        EXPECT_EQ(ReasonOf([&] {
            MemoryArchiveIterator iterator(packed);
            // On failure this leaves only the lambda, which must therefore return void; the size
            // check below is reached only when decodeEntry does not throw.
            ASSERT_TRUE(iterator.Next());
            EXPECT_EQ(decodeEntry(iterator.GetArchivePtr(), row.limit).size(), plain.size());
        }),
            row.reason)
            << row.limit;
    }
}
