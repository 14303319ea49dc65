/*
 * Exercises a Logger object on its own: opening a file with all its checks, the line format,
 * moving, closing and the rule that a file has one logger at a time. Each test works in its own
 * root folder, one half of which is made the temporary location, because stricter rules on links,
 * owners and permissions apply there. The constructor reports failure by CoreException, while
 * Open, MoveLogFile and ValidateLogDirectory fill an error string, and MoveTo writes its failure
 * into the log itself. Several checks depend on file permissions, which do not bind root, so those
 * tests branch or skip by user.
 */
#include "core/Logger.h"
#include "core/CoreException.h"
#include "core/Log.h"
#include "tests/support/FileHelpers.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedEnvironment.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <spdlog/logger.h>

#include <atomic>
#include <thread>

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

using TarvoInstaller::Core::CoreException;
using TarvoInstaller::Core::Log;
using TarvoInstaller::Core::Logger;
using TarvoInstaller::Test::IsRoot;
using TarvoInstaller::Test::LogCapture;
using TarvoInstaller::Test::S;
using TarvoInstaller::Test::ScopedEnvironment;
using TarvoInstaller::Test::WriteFile;

namespace {

using Lines = std::vector<std::string>;

// Gives an empty string for a path that does not exist, so callers pass a folder that is already
// there and append the rest themselves.
QString Canonical(const QString& path)
{
    return QFileInfo(path).canonicalFilePath();
}

int Mode(const QString& path)
{
    // lstat looks at a link itself and not at its target. The mask drops the file type bits and
    // keeps the permission bits; if the call fails, the test is marked failed and the zeroed
    // struct yields 0.
    struct stat status = {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &status), 0) << S(path);
    return status.st_mode & 07777;
}

void Info(const Logger& logger, const std::string& text)
{
    // A closed logger hands out no spdlog logger, and the line is then silently dropped. The tests
    // on closing depend on this.
    if (auto sink = logger.GetSpdLogger())
        sink->info(text);
}

// A root folder for each test, with TMPDIR pointing at its "tmp" subfolder: paths in
// "tmp" lie below the temporary location, paths in "out" do not.
class LoggerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Log::Instance(); // installs the line pattern
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QDir().mkpath(Temp()));
        ASSERT_TRUE(QDir().mkpath(root.filePath("out")));
        // Set after root was created, so root itself lies in the ordinary temporary location. From
        // here on only "tmp" counts as temporary, and "out" beside it does not.
        tempLocation = std::make_unique<ScopedEnvironment>("TMPDIR", QFile::encodeName(Temp()));
    }

    QString Temp() const { return root.filePath("tmp"); }
    QString Inside(const QString& relative) const { return Temp() + "/" + relative; }
    QString Outside(const QString& relative) const { return root.filePath("out/" + relative); }

    QTemporaryDir root;
    // Declared after root and therefore destroyed first, while the folder it points to still
    // exists.
    std::unique_ptr<ScopedEnvironment> tempLocation;
};

TEST_F(LoggerTest, WritesLinesInTheSystemFormatWithItsLevelNames)
{
    // The date is taken before and after writing, and a line may carry either, so the test also
    // holds when midnight passes in between.
    const QString before = QDateTime::currentDateTime().toString("MM/dd/yyyy");
    Logger logger("", Outside("main.log"));
    auto sink = logger.GetSpdLogger();
    ASSERT_TRUE(sink);
    // Lets the two lowest levels through, which the information level would drop.
    sink->set_level(spdlog::level::trace);
    sink->trace("t");
    sink->debug("d");
    sink->info("i");
    sink->warn("w");
    sink->error("e");
    sink->critical("c");
    sink->flush();
    const QString after = QDateTime::currentDateTime().toString("MM/dd/yyyy");

    const Lines lines = LogCapture::ReadLines(logger.GetLogFilePath());
    ASSERT_EQ(lines.size(), 6u);
    // Captures date, thread number, level and text. The time with its three digits of milliseconds
    // is checked for shape only.
    const QRegularExpression format(
        R"(^(\d\d/\d\d/\d{4}) \d\d:\d\d:\d\d:\d{3} : (\d+) : ([A-Z]+) : (.*)$)");
    const Lines levels{ "TRACE", "DEBUG", "MESSAGE", "WARNING", "ERROR", "CRITICAL" };
    const Lines texts{ "t", "d", "i", "w", "e", "c" };
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        const QRegularExpressionMatch match = format.match(QString::fromStdString(lines[i]));
        ASSERT_TRUE(match.hasMatch()) << lines[i];
        EXPECT_TRUE(match.captured(1) == before || match.captured(1) == after) << lines[i];
        // The number in the line is the kernel's id of the writing thread, not the pthread handle.
        EXPECT_EQ(S(match.captured(2)), std::to_string(::syscall(SYS_gettid)));
        EXPECT_EQ(S(match.captured(3)), levels[i]);
        EXPECT_EQ(S(match.captured(4)), texts[i]);
    }
}

TEST_F(LoggerTest, CreatesMissingFoldersAndNamesTheResolvedFolder)
{
    ASSERT_TRUE(QDir().mkpath(Outside("real")));
    ASSERT_TRUE(QFile::link(Outside("real"), Outside("link")));

    // Two folders are missing below the link. They are created in the folder the link points to,
    // and the reported path names that folder, not the link. Outside the temporary location a
    // linked folder is accepted.
    Logger logger("user.log", Outside("link/new/deeper/x.log"));
    EXPECT_EQ(logger.GetName(), "user.log");
    EXPECT_EQ(logger.GetLogFilePath(), Canonical(Outside("real")) + "/new/deeper/x.log");
    EXPECT_TRUE(QFileInfo::exists(Outside("real/new/deeper/x.log")));
}

TEST_F(LoggerTest, AppendsToAnExistingFile)
{
    WriteFile(Outside("old.log"), "earlier line\n");
    {
        // The inner scope destroys the logger before the file is read, so its output is complete
        // by then.
        Logger logger("", Outside("old.log"));
        Info(logger, "later line");
    }
    const Lines entries = LogCapture::ReadEntries(Outside("old.log"));
    // The line that was there before has no prefix of its own, and ReadEntries returns it
    // unchanged.
    EXPECT_EQ(entries, (Lines{ "earlier line", "MESSAGE : later line" }));
}

TEST_F(LoggerTest, RefusesASecondLoggerForAnOpenFile)
{
    ASSERT_TRUE(QDir().mkpath(Outside("real")));
    ASSERT_TRUE(QFile::link(Outside("real"), Outside("link")));
    Logger first("", Outside("real/x.log"));
    const QString full = Canonical(Outside("real")) + "/x.log";

    // The same file is requested by its real path and through the link. Both must be refused,
    // which requires loggers to be registered by resolved path.
    for (const QString& path : { Outside("real/x.log"), Outside("link/x.log") })
    {
        try
        {
            Logger second("", path);
            ADD_FAILURE() << "no exception for " << S(path);
        }
        catch (const CoreException& exception)
        {
            // The message first names the path as requested and then the resolved one, so in the
            // second pass the two differ.
            EXPECT_EQ(S(exception.GetReason()),
                S(QString("Failed to open log file %1. Logger for file path %2 exists already.")
                        .arg(path, full)));
        }
    }
}

TEST_F(LoggerTest, ReportsWhyAFileCannotBeOpened)
{
    WriteFile(Outside("file"), "x");
    WriteFile(Inside("file"), "x");
    ASSERT_TRUE(QDir().mkpath(Outside("dir")));
    ASSERT_TRUE(QDir().mkpath(Inside("private")));
    WriteFile(Outside("target.log"), "untouched");
    // These two links stay inside the temporary location but lead out of it, one as the log's
    // folder and one as the log file. Both are refused there.
    ASSERT_TRUE(QFile::link(Outside("dir"), Inside("linkedFolder")));
    ASSERT_TRUE(QFile::link(Outside("target.log"), Inside("private/linked.log")));

    struct Case
    {
        QString path;
        QString reason; // the text after "Failed to open log file <path>. "
    };
    const QString dirFull = Canonical(Outside("dir"));
    // The first two cases lie outside the temporary location: a folder that cannot be created
    // below a regular file, and a folder given as the log file. The other three meet the stricter
    // checks inside it, with a link as folder, a regular file as folder and a link as log file.
    const std::vector<Case> cases{
        { Outside("file/sub/x.log"),
            QString("Failed to create directory %1 for file %2.")
                .arg(Outside("file/sub"), Outside("file/sub/x.log")) },
        { Outside("dir"), QString("Exception opening log file %1. ").arg(dirFull) },
        { Inside("linkedFolder/x.log"),
            QString("Log directory \"%1\" is a symbolic link, refused")
                .arg(Inside("linkedFolder")) },
        { Inside("file/x.log"),
            QString("Path \"%1\" passed as log directory is not a directory").arg(Inside("file")) },
        { Inside("private/linked.log"),
            QString("Log file \"%1\" is a symbolic link, refused")
                .arg(Canonical(Inside("private")) + "/linked.log") },
    };
    for (const Case& c : cases)
    {
        try
        {
            Logger logger("", c.path);
            ADD_FAILURE() << "opened " << S(c.path);
        }
        catch (const CoreException& exception)
        {
            const QString expected =
                QString("Failed to open log file %1. %2").arg(c.path, c.reason);
            // spdlog's own text follows the exception prefix.
            EXPECT_TRUE(exception.GetReason().startsWith(expected))
                << S(exception.GetReason()) << "\nexpected to start with\n"
                << S(expected);
        }
    }
    // Nothing was written through the link before it was refused.
    EXPECT_EQ(LogCapture::ReadLines(Outside("target.log")), Lines{ "untouched" });
}

TEST_F(LoggerTest, KeepsLogFoldersBelowTheTemporaryLocationPrivate)
{
    // An existing folder others may only read and enter stays as it is; one they could
    // write into is closed, wherever it is on the way.
    ASSERT_TRUE(QDir().mkpath(Inside("readable/writable")));
    // Amounts to mode 0705: others may read and enter the folder but not write into it.
    ASSERT_TRUE(QFile::setPermissions(Inside("readable"),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
            | QFileDevice::ReadOther | QFileDevice::ExeOther));
    // Set by chmod because a mode given at creation is reduced by the umask, and the test needs
    // the write bits for others to be really present.
    ASSERT_EQ(::chmod(QFile::encodeName(Inside("readable/writable")).constData(), 0777), 0);
    ASSERT_TRUE(QDir().mkpath(Inside("shared")));
    ASSERT_EQ(::chmod(QFile::encodeName(Inside("shared")).constData(), 0757), 0);
    {
        Logger created("", Inside("a/b/x.log"));
        Logger existing("", Inside("shared/y.log"));
        Logger deeper("", Inside("readable/writable/z.log"));
    }
    // New folders get 0700 and new files 0600. An existing folder others could write into loses
    // all their rights, so 0757 becomes 0700, while 0705 stays. The last check shows that a folder
    // further down is closed even when its parent was left alone.
    EXPECT_EQ(Mode(Inside("a")), 0700);
    EXPECT_EQ(Mode(Inside("a/b")), 0700);
    EXPECT_EQ(Mode(Inside("a/b/x.log")), 0600);
    EXPECT_EQ(Mode(Inside("shared")), 0700);
    EXPECT_EQ(Mode(Inside("readable")), 0705);
    EXPECT_EQ(Mode(Inside("readable/writable")), 0700);
    // Outside the temporary location nothing is tightened.
    {
        Logger outside("", Outside("c/z.log"));
    }
    // The folder's mode depends on the process umask here, so the check rules out 0700 and does
    // not name an exact mode.
    EXPECT_NE(Mode(Outside("c")), 0700);
}

TEST_F(LoggerTest, RefusesFoldersAndFilesOfAnotherUserBelowTheTemporaryLocation)
{
    // Giving files to another user takes root, so this half builds its own foreign folder and
    // foreign file.
    if (IsRoot())
    {
        ASSERT_TRUE(QDir().mkpath(Inside("other")));
        ASSERT_EQ(::chown(QFile::encodeName(Inside("other")).constData(), 65534, 65534), 0);
        // The folder belongs to the running user and passes the folder check, so the refusal must
        // come from the file's owner.
        ASSERT_TRUE(QDir().mkpath(Inside("mine")));
        WriteFile(Inside("mine/theirs.log"), "");
        ASSERT_EQ(::chown(QFile::encodeName(Inside("mine/theirs.log")).constData(), 65534, 65534),
            0);
        EXPECT_THROW(Logger("", Inside("other/x.log")), CoreException);
        // The EXPECT_THROW above already proves that this throws; the second attempt is made to
        // compare the reason.
        try
        {
            Logger("", Inside("other/x.log"));
        }
        catch (const CoreException& exception)
        {
            EXPECT_TRUE(exception.GetReason().endsWith(
                QString("Log directory \"%1\" belongs to another user, refused")
                    .arg(Inside("other"))))
                << S(exception.GetReason());
        }
        try
        {
            Logger("", Inside("mine/theirs.log"));
            ADD_FAILURE() << "opened a file of another user";
        }
        catch (const CoreException& exception)
        {
            EXPECT_TRUE(exception.GetReason().endsWith(
                QString("Log file \"%1\" belongs to another user, refused")
                    .arg(Canonical(Inside("mine")) + "/theirs.log")))
                << S(exception.GetReason());
        }
        // Root must not go on to the part below, since /usr would then be its own folder and would
        // not be refused for its owner.
        return;
    }
    // An ordinary user: the root-owned /usr stands for the other user's folder.
    ScopedEnvironment slash("TMPDIR", "/");
    try
    {
        Logger("", "/usr/tarvo-not-created/x.log");
        ADD_FAILURE() << "opened below a folder of another user";
    }
    catch (const CoreException& exception)
    {
        EXPECT_TRUE(exception.GetReason().endsWith(
            "Log directory \"/usr\" belongs to another user, refused"))
            << S(exception.GetReason());
    }
}

TEST_F(LoggerTest, MovesTheFileAndNotesTheMoveInIt)
{
    for (const bool verbose : { true, false })
    {
        SCOPED_TRACE(verbose);
        // Each pass uses its own folders, since a move onto the first pass's file would be
        // refused.
        const QString from = Outside(verbose ? "v/x.log" : "n/x.log");
        const QString to = Outside(verbose ? "v2/deeper/y.log" : "n2/deeper/y.log");
        Logger logger("", from);
        // Kept for the expected text, because after the move GetLogFilePath gives the new path.
        const QString oldFull = logger.GetLogFilePath();
        Info(logger, "before");

        ASSERT_TRUE(logger.MoveTo(to, verbose));
        Info(logger, "after");

        EXPECT_FALSE(QFileInfo::exists(from));
        EXPECT_EQ(logger.GetLogFilePath(), Canonical(QFileInfo(to).absolutePath()) + "/y.log");
        Lines expected{ "MESSAGE : before" };
        if (verbose)
        {
            // The first note is written to the old file before the move and names the target as
            // passed in. The second follows after the move and names the resolved path. Without
            // the verbose flag both are absent.
            expected.push_back(
                S("MESSAGE : Logger: Moving log file from " + oldFull + " to " + to));
            expected.push_back(S("MESSAGE : Logger: Log file moved to " + logger.GetLogFilePath()));
        }
        expected.push_back("MESSAGE : after");
        EXPECT_EQ(LogCapture::ReadEntries(to), expected);
    }
}

TEST_F(LoggerTest, MoveOntoAnExistingFileFailsAndKeepsWritingToTheOldFile)
{
    WriteFile(Outside("taken.log"), "keep\n");
    Logger logger("", Outside("x.log"));
    const QString oldFull = logger.GetLogFilePath();
    Info(logger, "before");

    // The move fails without an exception and the logger goes on with the old file, which then
    // holds the attempt, the reason and the later line. The file in the way keeps its content.
    EXPECT_FALSE(logger.MoveTo(Outside("taken.log"), true));
    Info(logger, "after");

    EXPECT_EQ(logger.GetLogFilePath(), oldFull);
    EXPECT_EQ(LogCapture::ReadLines(Outside("taken.log")), Lines{ "keep" });
    EXPECT_EQ(LogCapture::ReadEntries(oldFull),
        (Lines{ "MESSAGE : before",
            S("MESSAGE : Logger: Moving log file from " + oldFull + " to " + Outside("taken.log")),
            S("ERROR : Logger: Failed to move log file. Can not replace existing file "
                + Outside("taken.log")),
            "MESSAGE : after" }));
}

TEST_F(LoggerTest, MoveIntoAFolderWithoutWritePermissionFails)
{
    if (IsRoot())
        GTEST_SKIP() << "root writes everywhere; the unprivileged run of this test covers it";
    ASSERT_TRUE(QDir().mkpath(Outside("locked")));
    // The folder can still be read and entered, so the refusal has to name the missing write
    // permission and not a read problem.
    ASSERT_TRUE(
        QFile::setPermissions(Outside("locked"), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    Logger logger("", Outside("x.log"));
    EXPECT_FALSE(logger.MoveTo(Outside("locked/y.log"), true));
    ASSERT_TRUE(QFile::setPermissions(Outside("locked"),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    const Lines entries = LogCapture::ReadEntries(logger.GetLogFilePath());
    ASSERT_FALSE(entries.empty());
    // Only the last line is compared, because the note that announces the move stands before it.
    EXPECT_EQ(entries.back(),
        S(QString("ERROR : Logger: Failed to move log file. Log directory passed \"%1\" "
                  "has no write permissions")
                .arg(Outside("locked"))));
}

TEST_F(LoggerTest, MoveToWhereTheFileAlreadyIsChangesNothing)
{
    // Creates "alias" beside "out" as a link to it, so alias/x.log and out/x.log are one file.
    ASSERT_TRUE(QFile::link(Outside(""), Outside("../alias")));
    Logger logger("", Outside("x.log"));
    for (const QString& same : { Outside("x.log"), root.filePath("alias/x.log") })
        EXPECT_TRUE(logger.MoveTo(same, true)) << S(same);
    Info(logger, "still here");
    EXPECT_EQ(LogCapture::ReadEntries(Outside("x.log")), Lines{ "MESSAGE : still here" });
}

TEST_F(LoggerTest, ValidatesLogDirectories)
{
    WriteFile(Outside("file"), "x");
    struct Case
    {
        QString folder;
        bool valid;
        // Null for a valid folder.
        QString error;
    };
    const std::vector<Case> cases{
        { Outside(""), true, QString() },
        { Outside("missing"), false,
            QString("Log directory passed \"%1\" does not exist").arg(Outside("missing")) },
        { Outside("file"), false,
            QString("Path \"%1\" passed as log directory is not a directory")
                .arg(Outside("file")) },
    };
    std::vector<Case> all = cases;
    if (!IsRoot())
    {
        // Root reads and writes everywhere; the unprivileged run checks these.
        const QFileDevice::Permissions writeOnly = QFileDevice::WriteOwner | QFileDevice::ExeOwner;
        // Both modes keep the right to enter the folder and differ in which of reading and writing
        // is missing, so each leads to its own message.
        const QFileDevice::Permissions readOnly = QFileDevice::ReadOwner | QFileDevice::ExeOwner;
        for (const auto& [name, permissions] :
            { std::pair{ QString("unreadable"), writeOnly }, { "unwritable", readOnly } })
        {
            ASSERT_TRUE(QDir().mkpath(Outside(name)));
            ASSERT_TRUE(QFile::setPermissions(Outside(name), permissions));
        }
        all.push_back({ Outside("unreadable"), false,
            QString("Log directory passed \"%1\" has no read permissions")
                .arg(Outside("unreadable")) });
        all.push_back({ Outside("unwritable"), false,
            QString("Log directory passed \"%1\" has no write permissions")
                .arg(Outside("unwritable")) });
    }
    for (const Case& c : all)
    {
        // Starts with text so that a valid folder passes only if the call clears it.
        QString error = "previous";
        EXPECT_EQ(Logger::ValidateLogDirectory(c.folder, error), c.valid) << S(c.folder);
        EXPECT_EQ(S(error), S(c.error));
        // Checks for a null string in particular, because an empty but non-null one would pass the
        // text comparison above.
        EXPECT_EQ(error.isNull(), c.valid);
    }
}

TEST_F(LoggerTest, MoveLogFileNeverReplacesAFile)
{
    WriteFile(Outside("a"), "a");
    WriteFile(Outside("b"), "b");
    // A link to nothing. An existence test that follows links would call this name free, but the
    // link still occupies it and must not be replaced.
    ASSERT_TRUE(QFile::link(Outside("nowhere"), Outside("dangling")));
    QString error;
    for (const QString& target : { Outside("b"), Outside("dangling") })
    {
        EXPECT_FALSE(Logger::MoveLogFile(Outside("a"), target, error));
        EXPECT_EQ(S(error), S("Can not replace existing file " + target));
    }
    WriteFile(Inside("file"), "x");
    ASSERT_TRUE(QFile::link(Outside(""), Inside("linked")));
    // The source is usable in all three cases, so the error must come from the target's folder:
    // one that cannot be created, one that is a regular file, and one that is a link below the
    // temporary location.
    const std::vector<std::pair<QString, QString>> unusableFolders{
        { Outside("b/sub/x"), "Failed to create directory " + Outside("b/sub") },
        { Inside("file/x"),
            QString("Path \"%1\" passed as log directory is not a directory").arg(Inside("file")) },
        { Inside("linked/x"),
            QString("Log directory \"%1\" is a symbolic link, refused").arg(Inside("linked")) },
    };
    for (const auto& [target, expected] : unusableFolders)
    {
        EXPECT_FALSE(Logger::MoveLogFile(Outside("a"), target, error));
        EXPECT_EQ(S(error), S(expected));
    }
    // Here the target is free and its folder exists, so the failure comes from the move itself,
    // because the source is missing.
    EXPECT_FALSE(Logger::MoveLogFile(Outside("missing"), Outside("c"), error));
    EXPECT_EQ(S(error),
        S(QString("Failed to move file from %1 to %2").arg(Outside("missing"), Outside("c"))));
    // After all the refused moves, both the source and the file in the way are still there, the
    // latter with its old content.
    EXPECT_EQ(LogCapture::ReadLines(Outside("b")), Lines{ "b" });
    EXPECT_TRUE(QFileInfo::exists(Outside("a")));
}

TEST_F(LoggerTest, CloseDropsLinesAndOpenContinuesTheFile)
{
    const QString path = Outside("x.log");
    Logger logger("", path);
    Info(logger, "one");
    logger.Close();
    EXPECT_FALSE(logger.GetSpdLogger());
    Info(logger, "dropped");
    QString error;
    // Open continues the file after Close: "one" is still there, "two" follows it, and the line
    // written in between is lost. Failure would come back as false with a reason, unlike in the
    // constructor.
    ASSERT_TRUE(logger.Open(path, error)) << S(error);
    Info(logger, "two");
    EXPECT_EQ(LogCapture::ReadEntries(path), (Lines{ "MESSAGE : one", "MESSAGE : two" }));
}

TEST_F(LoggerTest, AClosedLoggerLeavesTheRegistrationOfItsSuccessor)
{
    const QString path = Outside("x.log");
    // Held by pointer so that the test decides when the destructor runs, namely after the
    // successor has taken over the path.
    auto first = std::make_unique<Logger>("", path);
    // Closing gives up the claim on the path, without which the next constructor would throw.
    first->Close();
    Logger second("", path);
    // The destructor must not release the path again, because the claim now belongs to second. If
    // it did, the attempt below would be accepted and two loggers would share the file.
    first.reset();
    EXPECT_THROW(Logger("", path), CoreException);
    Info(second, "second writes");
    EXPECT_EQ(LogCapture::ReadEntries(path), Lines{ "MESSAGE : second writes" });
}

TEST_F(LoggerTest, LinesWrittenDuringMovesAreKeptWhole)
{
    Logger logger("", Outside("m0/x.log"));
    std::atomic<bool> stop{ false };
    std::atomic<int> written{ 0 };
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t)
        writers.emplace_back([&] {
            // Each writer makes at least 300 rounds and continues until the moves are done, so
            // writing overlaps all ten moves however fast either side runs.
            for (int i = 0; i < 300 || !stop; ++i)
                if (auto sink = logger.GetSpdLogger())
                {
                    sink->info("line from a writer thread");
                    // Counts only lines handed to a logger. A round that gets none during a move
                    // adds nothing, so the count can be compared exactly with the file.
                    ++written;
                }
        });
    // Moves the file through m1 to m10, each a new folder. Verbose is off because notes about the
    // moves would upset both the count and the comparison of each line.
    for (int move = 1; move <= 10; ++move)
        ASSERT_TRUE(logger.MoveTo(Outside(QString("m%1/x.log").arg(move)), false));
    stop = true;
    for (std::thread& writer : writers)
        writer.join();
    // Closed after the writers have joined and before reading, so the file is complete and nothing
    // more can be added.
    logger.Close();

    const Lines entries = LogCapture::ReadEntries(Outside("m10/x.log"));
    // All lines from every stage must have travelled with the file to m10. The loop after this
    // shows that no two lines were mixed or cut.
    EXPECT_EQ(entries.size(), static_cast<std::size_t>(written.load()));
    for (const std::string& entry : entries)
        ASSERT_EQ(entry, "MESSAGE : line from a writer thread");
}

} // namespace
