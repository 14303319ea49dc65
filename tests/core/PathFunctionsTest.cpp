/*
 * Checks the path helpers of the IO namespace against the real file system: joining, the nearest
 * existing folder, volume queries, access rights, temporary and free names, and the codec of a
 * file. Cases on files of their own use a fixture that owns a temporary folder. Tests mostly build
 * a table of named rows and then compare in a loop, so a failing row prints its name and the later
 * rows still run. One test starts the test program a second time in a changed mount namespace, and
 * an environment variable tells the two runs apart.
 */
#include "core/CoreException.h"
#include "core/FileSystem.h"
#include "tests/support/FileHelpers.h"
#include "tests/support/ScopedEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTextCodec>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

namespace IO = TarvoInstaller::Core::IO;
using TarvoInstaller::Core::CoreException;
using TarvoInstaller::Test::IsRoot;
using TarvoInstaller::Test::S;
using TarvoInstaller::Test::ScopedEnvironment;
using TarvoInstaller::Test::WriteFile;

namespace {

// Writes the content before it sets the rights, because a mode without the write right would keep
// a normal user from filling the file. A failed assertion ends only this function; the calling
// test is marked as failed but goes on.
void WriteFile(const QString& path, const QByteArray& content, QFile::Permissions permissions)
{
    TarvoInstaller::Test::WriteFile(path, content);
    ASSERT_TRUE(QFile::setPermissions(path, permissions)) << S(path);
}

// Holds the result, not the call: the helper has already run when the table is built, so files a
// row depends on must exist before that.
struct PathRow
{
    const char* name;
    QString actual;
    QString expected;
};

TEST(JoinPathTest, JoinsCleansAndSkipsEmptyParts)
{
    // A QString among the parts, so that one row can mix the three accepted argument types in a
    // single call.
    const QString a = QStringLiteral("a");
    // Joining comes first and cleaning second: "/opt/a" and "../b" become "/opt/a/../b" and then
    // "/opt/b". For a relative start the climb may leave the path, so "a" and "../../b" give
    // "../b". Empty parts add no separator, which is why "" and "b" give "b" and not "/b".
    const std::vector<PathRow> rows = {
        { "two parts", IO::JoinPath("a", "b"), "a/b" },
        { "separators at both ends", IO::JoinPath("a/", "/b/"), "a/b" },
        { "empty first part", IO::JoinPath("", "b"), "b" },
        { "empty last part", IO::JoinPath("a", ""), "a" },
        { "two empty parts", IO::JoinPath("", ""), "" },
        { "root and empty part", IO::JoinPath("/", ""), "/" },
        { "absolute later part does not restart", IO::JoinPath("/opt", "/usr"), "/opt/usr" },
        { "dot-dot climbs out of the earlier part", IO::JoinPath("/opt/a", "../b"), "/opt/b" },
        { "three parts", IO::JoinPath("a", "b", "c"), "a/b/c" },
        { "empty middle part", IO::JoinPath("a", "", "c"), "a/c" },
        { "single part is cleaned", IO::JoinPath("x/./y//"), "x/y" },
        { "dot-dot beyond a relative start", IO::JoinPath("a", "../../b"), "../b" },
        { "QString, literal and std::string mixed", IO::JoinPath(a, "b", std::string("c")),
            "a/b/c" },
        { "UTF-8 literal", IO::JoinPath("/tmp", "\xc3\xa4 b"),
            QString::fromUtf8("/tmp/\xc3\xa4 b") },
        { "blanks and quotes stay", IO::JoinPath("/t m/", "it's \"x\""), "/t m/it's \"x\"" },
        { "no parts", IO::JoinPath(), "" },
        { "ResolvePath without parts", IO::ResolvePath(), "" },
    };
    for (const PathRow& row : rows)
        EXPECT_EQ(S(row.actual), S(row.expected)) << row.name;
}

// GoogleTest creates a new fixture object for each test, so no test sees files left behind by
// another one.
class PathFunctionsTest : public ::testing::Test
{
protected:
    // A fatal failure in SetUp keeps the test body from running, so the bodies can rely on the
    // folder being there.
    void SetUp() override { ASSERT_TRUE(temp.isValid()); }

    // Only builds the name and does not check that it exists, so it serves for missing paths too.
    QString Path(const QString& name) const { return temp.filePath(name); }

    // Deletes the folder with its content when the fixture object is destroyed.
    QTemporaryDir temp;
};

TEST_F(PathFunctionsTest, GetExistingDirFindsTheNearestExistingFolder)
{
    ASSERT_TRUE(QDir().mkpath(Path("d/e")));
    WriteFile(Path("d/file.txt"), "x");
    // Made absolute but not canonical: links in the path of the temporary folder stay unresolved,
    // and the expected answers are built on that form.
    const QString root = QDir(temp.path()).absolutePath();
    // The search goes up until it meets a folder, and a file does not count as one: for
    // d/file.txt/x both x and file.txt are passed over and d is the answer. An empty path gives an
    // empty answer, while a relative path whose first segment is missing ends at the current
    // folder.
    const std::vector<PathRow> rows = {
        { "empty path", IO::GetExistingDir(""), "" },
        { "existing folder", IO::GetExistingDir(Path("d/e")), root + "/d/e" },
        { "trailing separator", IO::GetExistingDir(Path("d/e/")), root + "/d/e" },
        { "missing levels below a folder", IO::GetExistingDir(Path("d/e/x/y/z")), root + "/d/e" },
        { "existing file", IO::GetExistingDir(Path("d/file.txt")), root + "/d" },
        { "below a file", IO::GetExistingDir(Path("d/file.txt/x")), root + "/d" },
        { "relative, first segment missing", IO::GetExistingDir("no-such-folder-1f3a/x"),
            QDir::currentPath() },
        { "root", IO::GetExistingDir("/"), "/" },
    };
    for (const PathRow& row : rows)
        EXPECT_EQ(S(row.actual), S(row.expected)) << row.name;
}

TEST_F(PathFunctionsTest, VolumeQueriesAnswerForTheNearestExistingFolder)
{
    // Neither "missing" nor the file in it exists, so the queries below have to fall back to the
    // temporary folder, whose volume is read here through Qt for comparison.
    const QStorageInfo volume(temp.path());
    EXPECT_EQ(S(IO::GetRootPath(Path("missing/file.bin"))), S(volume.rootPath()));
    EXPECT_EQ(S(IO::GetRootPath("/")), "/");

    const qint64 free = IO::GetFreeDiskSpace(Path("missing/file.bin"));
    EXPECT_GT(free, 0);
    // Other tests write meanwhile; the answer must still be that volume's.
    EXPECT_LT(std::llabs(free - QStorageInfo(temp.path()).bytesAvailable()), qint64(1) << 30);
}

// Inside a chroot or some containers the mount table lacks the folder's mount. The test runs
// itself again in a mount namespace of its own where /proc is hidden and the mount table is
// an empty file, so Qt finds no mount for any folder; that run checks the answers against the
// ones this run expects.
TEST_F(PathFunctionsTest, VolumeQueriesWorkWithoutTheMountTable)
{
    // Its presence marks the second run, and its value is the root path the first run found with
    // the mount table still visible.
    const char* const expectedVariable = "TARVO_TEST_EXPECTED_ROOT";
    if (qEnvironmentVariableIsSet(expectedVariable))
    {
        // These two assertions prove that the hiding worked. Without them the second run could
        // pass on a normal mount table and show nothing.
        ASSERT_FALSE(QFileInfo::exists("/proc/self/mountinfo"));
        ASSERT_FALSE(QStorageInfo(temp.path()).isValid());
        EXPECT_EQ(S(IO::GetRootPath(Path("missing/file.bin"))),
            qEnvironmentVariable(expectedVariable).toStdString());
        EXPECT_EQ(S(IO::GetRootPath("/")), "/");
        // Only a positive value is asked for, as the first run hands over the root path but no
        // figure for the free space.
        EXPECT_GT(IO::GetFreeDiskSpace(Path("missing/file.bin")), 0);
        // The exit handlers of a sanitizer build read /proc, which this run hides.
        temp.remove();
        // _Exit runs no destructors and need not flush open streams, so the folder is removed and
        // the output flushed by hand before it.
        std::fflush(nullptr);
        // GoogleTest does not get to report this run, so the exit code has to carry the result to
        // the parent.
        std::_Exit(HasFailure() ? 1 : 0);
    }
    if (!IsRoot())
        GTEST_SKIP() << "a mount namespace that hides /proc needs root";
    // An empty tmpfs covers /proc, an empty file is created there as /proc/mounts, and that file
    // is bound over /etc/mtab so the other place to look is empty too. The && chain stops at the
    // first step that fails.
    const QString hide = QStringLiteral(
        "mount -t tmpfs none /proc && : > /proc/mounts && mount --bind /proc/mounts /etc/mtab");
    // A trial run of the hiding alone, so that a system that does not allow it leads to a skip and
    // not to a failure of the real run.
    if (QProcess::execute("unshare", { "-m", "sh", "-c", hide }) != 0)
        GTEST_SKIP() << "no mount namespace here (unshare -m failed)";

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The child creates a temporary folder of its own. It inherits the environment, so both
    // folders lie in the same temp location and one root path fits both.
    environment.insert(expectedVariable, QStorageInfo(temp.path()).rootPath());
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // The arguments after the script become $0 and $1, here the test program and its filter, so
    // the path needs no quoting inside the script. With exec the program replaces the shell, and
    // its exit code reaches QProcess directly.
    child.start("unshare",
        { "-m", "sh", "-c", hide + " && exec \"$0\" \"$1\"",
            QCoreApplication::applicationFilePath(),
            "--gtest_filter=PathFunctionsTest.VolumeQueriesWorkWithoutTheMountTable" });
    // Waits at most 60000 ms, one minute, so a hanging child cannot block the whole run.
    ASSERT_TRUE(child.waitForFinished(60000));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << child.readAll().toStdString();
}

TEST(VolumeQueryErrorsTest, NoExistingFolderThrowsWithThePathPassedIn)
{
    // Holds the call itself, unlike PathRow, because it has to throw inside the try block below
    // and not while the table is built.
    struct Row
    {
        const char* name;
        std::function<void()> call;
        const char* reason;
    };
    const std::vector<Row> rows = {
        { "free space of an empty path", [] { IO::GetFreeDiskSpace(""); },
            "Cannot get free space: failed to get last existing directory in the path ''" },
        { "root of an empty path", [] { IO::GetRootPath(""); },
            "Cannot get root path: failed to get last existing directory in the path ''" },
    };
    for (const Row& row : rows)
    {
        try
        {
            row.call();
            // Reached only if the call returned. It records the failure without leaving the loop,
            // so the other row is still checked.
            ADD_FAILURE() << row.name << ": no exception";
        }
        catch (const CoreException& e)
        {
            EXPECT_EQ(S(e.GetReason()), row.reason) << row.name;
        }
    }
}

// CheckPath adds up a flag for each missing right. A read-only file lacks write (4) and execute
// (8), which gives 12; a file without any right lacks read (2) as well, which gives 14. For root
// only the 8 remains in both cases.
TEST_F(PathFunctionsTest, CheckPathReportsTheRightsOfTheCurrentUser)
{
    ASSERT_TRUE(QDir().mkdir(Path("open")));
    ASSERT_TRUE(QDir().mkdir(Path("noWrite")));
    ASSERT_TRUE(QFile::setPermissions(Path("noWrite"), QFile::ReadOwner | QFile::ExeOwner));
    WriteFile(Path("rw"), "x", QFile::ReadOwner | QFile::WriteOwner);
    WriteFile(Path("ro"), "x", QFile::ReadOwner);
    WriteFile(Path("none"), "x", QFile::Permissions(QFile::Permission(0)));
    WriteFile(Path("script"), "x", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // QFile::link takes the target first. "gone" is never created, so the link itself exists but
    // leads nowhere.
    ASSERT_TRUE(QFile::link(Path("gone"), Path("dangling")));
    ASSERT_TRUE(QFile::link(Path("ro"), Path("linkToRo")));

    // Root may read and write everything; only the execute right still counts.
    const bool root = IsRoot();
    struct Row
    {
        const char* name;
        QString path;
        int expected;
    };
    const std::vector<Row> rows = {
        { "missing path", Path("missing"), IO::PathMissing },
        { "dangling link", Path("dangling"), IO::PathMissing },
        { "folder with all rights", Path("open"), 0 },
        { "folder without write right", Path("noWrite"), root ? 0 : IO::PathNotWritable },
        { "file without execute right", Path("rw"), IO::PathNotExecutable },
        { "read-only file", Path("ro"), root ? 8 : 12 },
        { "link answers for its target", Path("linkToRo"), root ? 8 : 12 },
        { "file without any right", Path("none"), root ? 8 : 14 },
        { "file with all rights", Path("script"), 0 },
    };
    for (const Row& row : rows)
        EXPECT_EQ(IO::CheckPath(row.path), row.expected) << row.name;

    // Gives the write right back before the fixture deletes the tree. The loop above uses EXPECT,
    // so this line is reached even when rows fail.
    ASSERT_TRUE(QFile::setPermissions(Path("noWrite"),
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

TEST(TemporaryNamesTest, TempLocationFollowsTmpdirAndTmpNamesGetASuffix)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    {
        const ScopedEnvironment tmpdir("TMPDIR", QFile::encodeName(temp.path()));
        EXPECT_EQ(S(IO::GetTempLocation()), S(temp.path()));
    }
    // An empty name stays empty and does not turn into a bare ".tmp". Other names get the suffix
    // without a look at their ending, so "b.json.tmp" gets a second one.
    EXPECT_EQ(S(IO::GetTmpFileName("")), "");
    EXPECT_EQ(S(IO::GetTmpFileName("a/b.json")), "a/b.json.tmp");
    EXPECT_EQ(S(IO::GetTmpFileName("a/b.json.tmp")), "a/b.json.tmp.tmp");
}

TEST_F(PathFunctionsTest, FreeFileNameNumbersThenFallsBackToAUuid)
{
    // Describes only what follows the original name: a blank, then a lower-case UUID in braces.
    const QRegularExpression uuid(
        QStringLiteral("^ \\{[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\}$"));
    const QString x = Path("x.log");
    EXPECT_EQ(S(IO::GetUserFriendlyNonExistingFileName(x, 1024)), S(x));

    WriteFile(x, "");
    WriteFile(x + " (1)", "");
    EXPECT_EQ(S(IO::GetUserFriendlyNonExistingFileName(x, 1024)), S(x + " (2)"));

    struct Row
    {
        const char* name;
        int attempts;
    };
    WriteFile(x + " (2)", "");
    WriteFile(x + " (3)", "");
    // x.log and its numbers 1 to 3 are taken by now, so three attempts find no free name. Zero and
    // negative counts must end in the UUID name as well, not in an endless search or an empty
    // result.
    for (const Row& row :
        std::vector<Row>{ { "no attempts", 0 }, { "negative attempts", -5 }, { "all taken", 3 } })
    {
        const QString name = IO::GetUserFriendlyNonExistingFileName(x, row.attempts);
        // Must hold before the next line cuts off x.size() characters, as otherwise the rest would
        // not be the added part.
        ASSERT_TRUE(name.startsWith(x)) << row.name << ": " << S(name);
        EXPECT_TRUE(uuid.match(name.mid(x.size())).hasMatch()) << row.name << ": " << S(name);
    }
    // A place marker in the path is kept as it is.
    const QString marked = Path("report%1.txt");
    WriteFile(marked, "");
    EXPECT_EQ(S(IO::GetUserFriendlyNonExistingFileName(marked, 1024)), S(marked + " (1)"));
    // A folder is taken just as a file is.
    ASSERT_TRUE(QDir().mkdir(Path("folder")));
    EXPECT_EQ(S(IO::GetUserFriendlyNonExistingFileName(Path("folder"), 2)), S(Path("folder (1)")));
}

TEST_F(PathFunctionsTest, FileCodecIsUtf8UnlessTheBytesAreNotUtf8)
{
    QTextCodec* utf8 = QTextCodec::codecForName("UTF-8");
    // The locale codec is global to the process, so it is kept here and set back at the end for
    // the tests that follow.
    QTextCodec* previousLocale = QTextCodec::codecForLocale();
    // A locale codec that differs from UTF-8, so the two answers can be told apart.
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("ISO-8859-15"));
    QTextCodec* locale = QTextCodec::codecForLocale();
    ASSERT_NE(locale, utf8);

    WriteFile(Path("ascii.ini"), "[General]\nsilent=yes\n");
    // Two complete multi-byte characters, one of two bytes and one of three.
    WriteFile(Path("utf8.ini"), "name=\xc3\xa4\xe2\x82\xac\n");
    // In UTF-8 the byte E4 opens a three-byte sequence, but a line break follows where a
    // continuation byte has to stand.
    WriteFile(Path("latin1.ini"), "name=\xe4\n");
    // E2 82 is the start of a three-byte sequence whose last byte is missing, so the fault shows
    // only at the end of the file.
    WriteFile(Path("cut.ini"), "name=\xe2\x82");
    WriteFile(Path("empty.ini"), "");
    struct Row
    {
        const char* name;
        QString path;
        QTextCodec* expected;
    };
    // The answers are compared as pointers to codecs. Missing and empty files hold no byte that
    // contradicts UTF-8, so they give UTF-8 too.
    const std::vector<Row> rows = {
        { "missing file", Path("missing.ini"), utf8 },
        { "ASCII", Path("ascii.ini"), utf8 },
        { "UTF-8 with multi-byte characters", Path("utf8.ini"), utf8 },
        { "empty file", Path("empty.ini"), utf8 },
        { "a byte that is not UTF-8", Path("latin1.ini"), locale },
        { "a cut multi-byte sequence", Path("cut.ini"), locale },
    };
    for (const Row& row : rows)
        EXPECT_EQ(IO::GetFileCodec(row.path), row.expected) << row.name;

    QTextCodec::setCodecForLocale(previousLocale);
}

} // namespace
