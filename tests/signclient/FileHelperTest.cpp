// The signing library's file access object and its path and folder functions, on real
// files. What an ordinary user sees of permissions runs in a child started as nobody
// through scripts/run-unprivileged.sh (as the current user when that is not root).
#include "blocks/SignClient/FileHelper.h"
#include "blocks/SignClient/Exceptions.h"
#include "tests/signclient/ExpectThrow.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Marks the child process. The tests look only at whether the variable is set, not at its value.
const char UnprivilegedVariable[] = "TARVO_FILEHELPER_UNPRIVILEGED";

// Returns the path so that a call can stand directly inside a FileHelper constructor. The file is
// closed when the function returns, so the content is on disk before the caller opens it. EXPECT
// is used because ASSERT works only in functions returning void.
std::string Write(const std::string& path, const std::string& content)
{
    QFile file(QString::fromStdString(path));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path;
    file.write(content.data(), static_cast<qint64>(content.size()));
    return path;
}

std::string Read(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path;
    return file.readAll().toStdString();
}

// Keeps the permission bits together with setuid, setgid and sticky, and drops the file type, so
// results compare directly with values such as 01640.
mode_t Mode(const std::string& path)
{
    struct stat status
    { };
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

// Takes the wording from the C library, so the expected messages follow the platform's own text.
std::string Err(int error)
{
    return std::strerror(error);
}

// Each test gets its own folder, which is removed with the fixture, so names like "source" or
// "missing" cannot clash between tests.
class FileHelperTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    std::string Path(const std::string& name) const
    {
        return m_dir.filePath(QString::fromStdString(name)).toStdString();
    }
    // In the build tree, whose file system keeps user extended attributes.
    QTemporaryDir m_dir{ QStringLiteral(TARVO_TEST_BINARY_DIR "/filehelper-XXXXXX") };
};

TEST_F(FileHelperTest, AFolderObjectOpensNothing)
{
    const std::string folder = Path("folder");
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder)));
    // Constructing on a folder succeeds without opening anything. Read and SetPosition then throw,
    // while Close, Remove, WriteBlock, AddBlankArea and a CopyData into the object quietly do
    // nothing.
    FileHelper object(folder);
    EXPECT_TRUE(object.IsFolder());
    EXPECT_FALSE(object.IsOpen());
    char buffer[4];
    const std::string notOpen = "File operation error: File '" + folder + "' was not open";
    EXPECT_TRUE(ThrowsWithMessage<FileIoException>([&] { object.Read(buffer, 0, 4); }, notOpen));
    EXPECT_TRUE(ThrowsWithMessage<FileIoException>([&] { object.SetPosition(0); }, notOpen));
    object.Close();
    object.Remove();
    object.WriteBlock("abc", 3);
    object.AddBlankArea(10);
    FileHelper source(Write(Path("source"), "0123456789"));
    source.CopyData(&object, 2, 5);
    // The folder must outlast the Remove above, which acts only on an open file.
    EXPECT_TRUE(FileHelper::IsFolder(folder));
}

TEST_F(FileHelperTest, AMissingPathIsNotFound)
{
    const std::string missing = Path("missing");
    EXPECT_TRUE(ThrowsWithMessage<FileNotFoundException>([&] { FileHelper object(missing); },
        "File operation error: File not found: Cannot get status for '" + missing
            + "': " + Err(ENOENT)));
    // The static functions throw a plain FileIoException for a missing path, whereas the
    // constructor throws the narrower FileNotFoundException. ThrowsWithMessage tells the two apart
    // because it compares the exact class.
    EXPECT_TRUE(ThrowsWithMessage<FileIoException>([&] { FileHelper::GetSize(missing); },
        "File operation error: Cannot get size of '" + missing + "':" + Err(ENOENT)));
    EXPECT_TRUE(
        ThrowsWithMessage<FileIoException>([&] { FileHelper::GetModificationTime(missing); },
            "File operation error: Cannot get modification time of '" + missing
                + "':" + Err(ENOENT)));
    EXPECT_TRUE(ThrowsWithMessage<FileIoException>([&] { FileHelper::Remove(missing); },
        "File operation error: Cannot remove file " + missing + ": " + Err(ENOENT)));
}

TEST_F(FileHelperTest, ReadsAtOffsetsAndIntegersInHostOrder)
{
    FileHelper object(Write(Path("bytes"), std::string("\xFF\xFE\xED\xAB\xEE\xDB\x01\x02", 8)));
    char buffer[16];
    // Only two of the sixteen requested bytes exist after offset 6. A short read is reported by
    // its count, and reading at or beyond the end gives 0 without an exception.
    EXPECT_EQ(object.Read(buffer, 6, 16), 2u);
    EXPECT_EQ(std::string(buffer, 2), std::string("\x01\x02", 2));
    EXPECT_EQ(object.Read(buffer, 8, 4), 0u);
    EXPECT_EQ(object.Read(buffer, 100, 4), 0u);
    // The expected numbers are those of a little-endian host: the bytes FF FE read as 0xFEFF, and
    // ED AB EE DB at offset 2 as 0xDBEEABED.
    EXPECT_EQ(object.GetUInt16(0), 0xFEFFu);
    EXPECT_EQ(object.GetUInt32(2), 0xDBEEABEDu);
    EXPECT_EQ(object.GetUInt8(7), 0x02u);
    EXPECT_EQ(object.GetUInt64(0), 0x0201DBEEABEDFEFFull);
    // Past the end the missing bytes are 0, not what the last read left.
    EXPECT_EQ(object.GetUInt32(6), 0x0201u);
    EXPECT_EQ(FileHelper::GetSize(object.GetName()), 8u);
}

TEST_F(FileHelperTest, TheWritingConstructorCreatesOrTruncates)
{
    const std::string folder = Path("out");
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder)));
    ASSERT_EQ(::chmod(folder.c_str(), 0750), 0);
    // The mask can be read only by setting it, so the next line puts the old value back at once.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    {
        // When writing, a trailing backslash on the folder is turned into a slash, as the name
        // below shows. The block closes the file before its content is read.
        FileHelper created(folder + "\\", "new.bin", false);
        EXPECT_EQ(created.GetName(), folder + "/new.bin");
        created.WriteBlock("hello", 5);
        created.AddBlankArea(0);
        created.AddBlankArea(70000);
    }
    EXPECT_EQ(Read(folder + "/new.bin"), "hello" + std::string(70000, '\0'));
    // A new file takes the folder's mode less the umask, execute bits included. With a mask of 022
    // that is 0750 & 0755 = 0750; with 077 it would be 0700.
    EXPECT_EQ(Mode(folder + "/new.bin"), 0750 & ~mask);
    {
        // Opening for writing is enough to empty an existing file, even if nothing is written.
        FileHelper truncated(folder + "/", "new.bin", false);
    }
    EXPECT_EQ(FileHelper::GetSize(folder + "/new.bin"), 0u);
}

TEST_F(FileHelperTest, ReadOnlyNamesKeepBackslashes)
{
    // With the read-only flag the backslash is an ordinary character. The name is one file in the
    // test folder, called "dir\file", and no folder "dir" is needed.
    const std::string name = Path("dir") + "\\file";
    EXPECT_TRUE(ThrowsWithMessage<FileIoException>(
        [&] { FileHelper object(Path("dir") + "\\", "file", true); },
        "File operation error: Cannot open file " + name + ": " + Err(ENOENT)));
    Write(name, "x");
    FileHelper object(Path("dir") + "\\", "file", true);
    EXPECT_EQ(object.GetName(), name);
}

TEST_F(FileHelperTest, ANamedPipeIsOpenedWithoutWaitingForAWriter)
{
    const std::string pipe = Path("pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_TRUE(FileHelper::IsExist(pipe));
    // Opening a pipe for reading normally blocks until a writer appears. There is none here, so a
    // blocking open would hang the test.
    FileHelper object(pipe);
    char buffer[4];
    // This overload takes no offset and does not seek, so it works on a pipe and reports the end
    // of data. The one with an offset has to seek first, which a pipe refuses with ESPIPE.
    EXPECT_EQ(object.Read(buffer, 4), 0u);
    EXPECT_TRUE(ThrowsWithMessage<FileIoException>([&] { object.Read(buffer, 0, 4); },
        "File operation error: Error on positioning file '" + pipe + "': " + Err(ESPIPE)));
}

TEST_F(FileHelperTest, CloseAndRemove)
{
    const std::string path = Write(Path("close"), "x");
    FileHelper closed(path);
    closed.Close();
    // Closing twice must be harmless.
    closed.Close();
    closed.Remove();
    EXPECT_TRUE(FileHelper::IsExist(path)) << "Remove after Close leaves the file";
    // A fresh object is needed because Remove deletes the file only while the object has it open.
    FileHelper removed(path);
    removed.Remove();
    EXPECT_FALSE(FileHelper::IsExist(path));
}

TEST_F(FileHelperTest, CopyDataCopiesARangeAndRefusesOneBeyondTheEnd)
{
    FileHelper source(Write(Path("range"), "0123456789"));
    {
        FileHelper destination(m_dir.path().toStdString() + "/", "copy", false);
        destination.WriteBlock("<", 1);
        // The last argument is the end offset, not a length, and is exclusive: 2 to 6 copies
        // "2345". Equal offsets copy nothing.
        source.CopyData(&destination, 2, 6);
        source.CopyData(&destination, 6, 6);
        EXPECT_TRUE(
            ThrowsWithMessage<FileIoException>([&] { source.CopyData(&destination, 8, 12); },
                "File operation error: Error on reading from file: " + source.GetName()
                    + ": unexpected end of file"));
        // An end before the start is refused too, and must not wrap round to a huge length.
        EXPECT_THROW(source.CopyData(&destination, 6, 2), FileIoException);
    }
    // Only the first five characters are fixed. The refused copy from 8 to 12 may already have
    // written the bytes that did exist.
    EXPECT_EQ(Read(Path("copy")).substr(0, 5), "<2345");
}

TEST_F(FileHelperTest, ExtendedAttributes)
{
    FileHelper object(Write(Path("xattr"), "x"));
    EXPECT_TRUE(object.ListXAttrs().empty());
    object.WriteXAttr("user.first", "value", 5);
    object.WriteXAttr("user.empty", "", 0);
    EXPECT_EQ(object.ListXAttrs().size(), 2u);
    char* data = nullptr;
    long size = -2;
    // ReadXAttr allocates the buffer and sets size. The caller releases the buffer with delete[],
    // also when the value is empty.
    object.ReadXAttr("user.first", data, size);
    EXPECT_EQ(std::string(data, static_cast<std::size_t>(size)), "value");
    delete[] data;
    object.ReadXAttr("user.empty", data, size);
    EXPECT_EQ(size, 0);
    delete[] data;
    object.RemoveXAttr("user.first");
    EXPECT_EQ(object.ListXAttrs(), std::list<std::string>{ "user.empty" });

    const std::string name = object.GetName();
    // A missing attribute sets size to -1, which keeps it apart from an empty one with size 0.
    // Reading it throws FileNotFoundException, while removing it throws only FileIoException.
    EXPECT_TRUE(ThrowsWithMessage<FileNotFoundException>(
        [&] { object.ReadXAttr("user.first", data, size); },
        "File operation error: File not found: Cannot read xattr 'user.first' of '" + name
            + "':" + Err(ENODATA)));
    EXPECT_EQ(size, -1);
    EXPECT_TRUE(ThrowsWithMessage<FileIoException>([&] { object.RemoveXAttr("user.first"); },
        "File operation error: Cannot remove 'user.first' xattr of '" + name
            + "':" + Err(ENODATA)));
    // Linux expects attribute names to begin with a namespace such as "user.", and answers
    // EOPNOTSUPP for this one.
    EXPECT_TRUE(ThrowsWithMessage<FileIoException>(
        [&] { object.WriteXAttr("nonamespace", "twelve bytes", 12); },
        "File operation error: Cannot write 12 bytes into nonamespace' xattr of '" + name
            + "':" + Err(EOPNOTSUPP)));
}

TEST_F(FileHelperTest, ModeGroupAndRename)
{
    const std::string a = Write(Path("a"), "a");
    const std::string b = Write(Path("b"), "b");
    // The sticky bit is included to show that more than the nine ordinary permission bits is
    // copied.
    ASSERT_EQ(::chmod(a.c_str(), 01640), 0);
    FileHelper objectA(a);
    FileHelper objectB(b);
    objectB.CopyAttributesFrom(objectA);
    EXPECT_EQ(Mode(b), 01640u);
    // Only the absence of an exception is checked, as both files come from the same process in the
    // same folder.
    objectB.CopyGroupFrom(objectA);

    // Renaming replaces the existing target, closes the object and leaves its stored name
    // unchanged. That is why the second attempt fails with ENOENT: it still starts from the old
    // path, which is gone.
    objectA.Rename(b);
    EXPECT_FALSE(objectA.IsOpen());
    EXPECT_EQ(objectA.GetName(), a);
    EXPECT_EQ(Read(b), "a");
    EXPECT_FALSE(FileHelper::IsExist(a));
    EXPECT_TRUE(ThrowsWithMessage<FileIoException>([&] { objectA.Rename(b); },
        "File operation error: Cannot rename file " + a + ": " + Err(ENOENT)));
}

TEST_F(FileHelperTest, NameFunctions)
{
    struct Case
    {
        std::string path;
        std::string fileName, extension, filePath;
        bool pattern;
    };
    // The extension is the lower-cased text after the dot, taken over the whole path, so
    // "dir.d/file" gives "d/file". A path directly under the root has an empty folder part, not
    // "/". A path counts as a pattern if it contains * or ?, but also if its file name is empty,
    // as in "dir/".
    const Case cases[] = {
        { "dir/", "", "", "dir", true },
        { "name", "name", "", "", false },
        { "/name", "name", "", "", false },
        { "/a/b", "b", "", "/a", false },
        { "Archive.TAR", "Archive.TAR", "tar", "", false },
        { "dir.d/file", "file", "d/file", "dir.d", false },
        { "a*", "a*", "", "", true },
        { "a?", "a?", "", "", true },
        { "", "", "", "", true },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FileHelper::GetFileName(c.path), c.fileName);
        EXPECT_EQ(FileHelper::GetFileExtension(c.path), c.extension);
        EXPECT_EQ(FileHelper::GetFilePath(c.path), c.filePath);
        EXPECT_EQ(FileHelper::IsPattern(c.path), c.pattern);
    }
    // The second argument replaces the slash as separator.
    EXPECT_EQ(FileHelper::GetFileName("a\\b", '\\'), "b");
    std::list<std::string> files;
    EXPECT_FALSE(FileHelper::GetFileList("x", files, true, true));
    EXPECT_FALSE(FileHelper::ParseFolder("x", {}));
}

TEST_F(FileHelperTest, ProgramAndWorkingFoldersAndFullNames)
{
    const std::string exeDir = FileHelper::GetExecutableDirectory();
    EXPECT_EQ(exeDir, QCoreApplication::applicationDirPath().toStdString() + "/");
    const std::string cwd = FileHelper::GetWorkingDirectory();
    EXPECT_EQ(cwd.back(), '/');
    EXPECT_EQ(cwd, QDir::currentPath().toStdString() + "/");

    // This file is placed beside the executable and not in the test's own folder, so the process
    // id keeps parallel runs apart.
    const std::string beside = "signclient-fullname-" + std::to_string(::getpid()) + ".tmp";
    // Nothing with this name exists yet, and the name comes back unchanged instead of as an error.
    EXPECT_EQ(FileHelper::GetFullName(beside, false), beside);
    Write(exeDir + beside, "x");
    EXPECT_EQ(FileHelper::GetFullName(beside, true), exeDir + beside);
    ::remove((exeDir + beside).c_str());

    const std::string real = Write(Path("real"), "x");
    ASSERT_EQ(::symlink(real.c_str(), Path("link").c_str()), 0);
    // The link is resolved to its target. The expected value goes through GetSystemFullPath as
    // well, because the test folder's own path may contain links.
    EXPECT_EQ(FileHelper::GetFullName(Path("link"), false), FileHelper::GetSystemFullPath(real));
    EXPECT_EQ(FileHelper::GetSystemFullPath(Path("missing")), "");
    EXPECT_EQ(FileHelper::GetSize(m_dir.path().toStdString()), 0u);
}

TEST_F(FileHelperTest, FolderWalksListAndDelete)
{
    const std::string root = Path("tree");
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(root + "/s/t")));
    Write(root + "/x", "x");
    Write(root + "/s/y", "y");
    Write(root + "/s/t/z", "z");
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Path("outside"))));
    Write(Path("outside/keep"), "keep");
    // A link inside the tree to a folder outside it: following it would list, and later delete,
    // the file "keep".
    ASSERT_EQ(::symlink(Path("outside").c_str(), (root + "/s/link").c_str()), 0);
    const std::string cwd = FileHelper::GetWorkingDirectory();

    // The entry placed here beforehand shows that the walk appends to the list and does not clear
    // it.
    std::list<std::string> files{ "earlier" };
    FileHelper::GetFolderContent(&files, root);
    EXPECT_EQ(files.front(), "earlier");
    // Names are relative to the root and folders themselves are not listed. The link appears as
    // one entry, without "s/link/keep".
    EXPECT_EQ(std::set<std::string>(files.begin(), files.end()),
        (std::set<std::string>{ "earlier", "x", "s/y", "s/t/z", "s/link" }));
    // Depth first: everything of s comes together.
    auto first = std::find_if(files.begin(), files.end(),
        [](const std::string& n) { return n.rfind("s/", 0) == 0; });
    // The order within s, and whether x comes before or after it, is left open; only the three
    // entries of s must be adjacent.
    EXPECT_TRUE(std::all_of(first, std::next(first, 3),
        [](const std::string& n) { return n.rfind("s/", 0) == 0; }));

    FileHelper::DeleteFolder(root);
    EXPECT_FALSE(FileHelper::IsExist(root));
    EXPECT_EQ(Read(Path("outside/keep")), "keep") << "a link to a folder is removed, not followed";
    // On a folder that is already gone both functions do nothing and do not throw, so the list
    // keeps its five entries: "earlier" and the four found before.
    FileHelper::DeleteFolder(root);
    FileHelper::GetFolderContent(&files, root);
    EXPECT_EQ(files.size(), 5u);
    // The working folder belongs to the whole process, so the walks must leave it as they found
    // it.
    EXPECT_EQ(FileHelper::GetWorkingDirectory(), cwd);
}

TEST_F(FileHelperTest, FolderWalksAreBoundedInDepth)
{
    std::string deepest = Path("deep");
    // 257 levels is one more than the walk allows.
    for (int level = 0; level < 257; ++level)
        deepest += "/d";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(deepest)));
    std::list<std::string> files;
    try
    {
        FileHelper::GetFolderContent(&files, Path("deep"));
        ADD_FAILURE() << "walked 257 levels";
    }
    catch (const FileIoException& e)
    {
        EXPECT_NE(std::string(e.what()).find(": nested deeper than 256 levels"), std::string::npos)
            << e.what();
    }
    // Each level adds the two characters "/d", so this is the folder at level 200, with 57 levels
    // below it. Deleting it first leaves 199 under "deep", and both deletions stay within the
    // limit of 256.
    const std::string cut = deepest.substr(0, Path("deep").size() + 2 * 200);
    FileHelper::DeleteFolder(cut);
    FileHelper::DeleteFolder(Path("deep"));
    EXPECT_FALSE(FileHelper::IsExist(Path("deep")));
}

TEST_F(FileHelperTest, FolderOperationsReportTheirFailures)
{
    const std::string folder = Path("made");
    FileHelper::CreateFolder(folder);
    EXPECT_TRUE(FileHelper::IsFolder(folder));
    EXPECT_TRUE(ThrowsWithMessage<FileIoException>([&] { FileHelper::CreateFolder(folder); },
        "File operation error: Cannot create directory " + folder + ": " + Err(EEXIST)));
    FileHelper::RenameFolder(folder, Path("renamed"));
    EXPECT_TRUE(FileHelper::IsFolder(Path("renamed")));
    // The message names the new folder, although it is the old one that is missing.
    EXPECT_TRUE(
        ThrowsWithMessage<FileIoException>([&] { FileHelper::RenameFolder(folder, Path("other")); },
            "File operation error: Cannot rename folder " + Path("other") + ": " + Err(ENOENT)));

    const std::string parent = Path("parent");
    FileHelper::CreateFolder(parent);
    ASSERT_EQ(::chmod(parent.c_str(), 0712), 0);
    // The file lies beside the folder "parent", under the single name "parent\file".
    // InheritParentPermissions still takes the backslash as a separator, so the mode comes from
    // "parent".
    const std::string odd = Write(parent + "\\file", "x");
    FileHelper::InheritParentPermissions(odd);
    // The folder's mode is taken over whole, execute bits included.
    EXPECT_EQ(Mode(odd), 0712u);
    EXPECT_TRUE(ThrowsWithMessage<FileIoException>(
        [&] { FileHelper::InheritParentPermissions(Path("none/file")); },
        "File operation error: Cannot read permissions of folder '" + Path("none")
            + "': " + Err(ENOENT)));
}

// What an ordinary user sees; the parent starts this executable as nobody.
TEST(FileHelperUnprivileged, RunAsAnOrdinaryUser)
{
    // The child runs the same executable, and this check keeps it from starting another child if
    // the test is ever selected there.
    if (qEnvironmentVariableIsSet(UnprivilegedVariable))
        GTEST_SKIP() << "the child runs the checks";
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(UnprivilegedVariable, "1");
    child.setProcessEnvironment(environment);
    // Merging the channels puts the child's error output into the text shown when a check below
    // fails.
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QStringLiteral(TARVO_SOURCE_DIR "/scripts/run-unprivileged.sh"),
        { QCoreApplication::applicationFilePath(), "--gtest_filter=FileHelperAsUser.*" });
    ASSERT_TRUE(child.waitForFinished(60000));
    const std::string output = child.readAll().toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output;
    // Exit code 0 alone is not enough, since a run in which the test was skipped or not selected
    // also ends with it. The summary line proves that one test really passed.
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}

TEST(FileHelperAsUser, PermissionsDecide)
{
    if (!qEnvironmentVariableIsSet(UnprivilegedVariable))
        GTEST_SKIP() << "runs as an ordinary user in a child";
    // Root passes over permission bits, so the checks below would mean nothing under that user.
    ASSERT_NE(::geteuid(), 0u);
    // The folder is made by the child itself, which therefore owns the files whose modes it takes
    // away.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string unreadable = Write(dir.filePath("unreadable").toStdString(), "x");
    ASSERT_EQ(::chmod(unreadable.c_str(), 0), 0);
    const std::string closedFolder = dir.filePath("closed").toStdString();
    // Mode 0 blocks listing, entering and writing. The last line of the test gives access back so
    // that the temporary folder can be cleaned up.
    ASSERT_EQ(::mkdir(closedFolder.c_str(), 0), 0);
    // IsExist answers false for a file the user cannot read, even though it is there, but true for
    // a folder closed in the same way.
    EXPECT_FALSE(FileHelper::IsExist(unreadable));
    EXPECT_TRUE(FileHelper::IsExist(closedFolder));
    EXPECT_TRUE(ThrowsWithMessage<FileIoException>([&] { FileHelper object(unreadable); },
        "File operation error: Cannot open file " + unreadable + ": " + Err(EACCES)));
    // Without search permission on the folder the status call fails with EACCES. This is reported
    // as a plain FileIoException, because whether the file exists is unknown.
    EXPECT_TRUE(
        ThrowsWithMessage<FileIoException>([&] { FileHelper object(closedFolder + "/inside"); },
            "File operation error: Cannot get status for '" + closedFolder
                + "/inside': " + Err(EACCES)));
    ::chmod(closedFolder.c_str(), 0700);
}

} // namespace
