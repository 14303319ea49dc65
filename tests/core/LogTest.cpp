/*
 * Drives the static Log interface end to end: tests open the main log, the user log or a thread's
 * own logger, write through Log, then read the files back and compare whole lines. Log keeps its
 * state for the whole process, so the fixture closes the logs and resets policy, level and
 * collected errors around each test. The common user information is not reset and grows from test
 * to test, so expectations about user logs are built from its current content. File names go
 * through a naming policy, and changing that policy moves logs that are already open.
 */
#include "core/Log.h"
#include "core/IObjectDumper.h"
#include "core/LogNamingPolicy.h"
#include "core/Logger.h"
#include "tests/support/FileHelpers.h"
#include "tests/support/LogCapture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <spdlog/logger.h>

#include <thread>

using TarvoInstaller::Core::IObjectDumper;
using TarvoInstaller::Core::Log;
using TarvoInstaller::Core::Logger;
using TarvoInstaller::Core::LogNamingPolicyFixedFolder;
using TarvoInstaller::Test::LogCapture;
using TarvoInstaller::Test::S;
using TarvoInstaller::Test::WriteFile;

namespace {

using Lines = std::vector<std::string>;

// Flushes before reading, so lines still held in a logger's buffer are counted. A test that wants
// to see what is on disk without a flush has to call LogCapture directly.
Lines Entries(const QString& path)
{
    Log::FlushLogMessages();
    return LogCapture::ReadEntries(path);
}

// The lines every user log opens with (common information of earlier tests included).
Lines CommonOpening()
{
    Lines lines;
    // The stored texts carry no level. They appear in a user log as ordinary messages, so the
    // prefix is added here: a stored "one" is expected as "MESSAGE : one".
    for (const QString& text : Log::GetUserCommonInfo())
        lines.push_back("MESSAGE : " + S(text));
    return lines;
}

// Every test starts and ends with no log open, the default policy and information level.
class LogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        Reset();
    }
    void TearDown() override { Reset(); }

    // The logs are closed before the policy is reset, because ResetNamingPolicy tries to move a
    // log that is open. With nothing open it has no file to move and no warning to write.
    static void Reset()
    {
        Log::CloseLogFile(true);
        Log::CloseLogFile(false);
        Log::CloseUserLogFile();
        Log::ResetNamingPolicy();
        Log::SetDebugLogLevel(false);
        Log::ClearUserInterfaceErrors();
    }

    // Makes the path absolute without resolving links, so it also works for a file that does not
    // exist yet.
    QString Path(const QString& relative) const
    {
        return QFileInfo(dir.filePath(relative)).absoluteFilePath();
    }
    // Creates the folder first, because canonicalFilePath returns an empty string for a path that
    // does not exist. The resolved form is needed since loggers report their path with links in
    // the folder resolved.
    QString Folder(const QString& relative) const
    {
        QDir().mkpath(Path(relative));
        return QFileInfo(Path(relative)).canonicalFilePath();
    }

    // Deleted with the fixture object, which gtest destroys after TearDown, so the logs are closed
    // by the time their folder is removed.
    QTemporaryDir dir;
};

TEST_F(LogTest, WithNoLogOpenLinesAreDroppedAndUserErrorsStillCollected)
{
    EXPECT_EQ(Log::GetLogFilePath(false), QString());
    EXPECT_EQ(Log::GetLogFilePath(true), QString());
    EXPECT_FALSE(Log::GetLogger(false));
    EXPECT_FALSE(Log::GetLogger(true));
    // There is no file to receive this line, and the call has to cope with that. The interface
    // errors below are kept in memory by Log, so they survive without a log.
    Log::LogMessage("dropped");
    Log::LogUserInterfaceError("first");
    Log::LogUserInterfaceError("second");
    EXPECT_EQ(Log::GetUserInterfaceErrors(), QStringList({ "first", "second" }));
    Log::ClearUserInterfaceErrors();
    EXPECT_TRUE(Log::GetUserInterfaceErrors().isEmpty());
}

TEST_F(LogTest, ReuseFlagContinuesAnExistingFileWithoutAskingThePolicy)
{
    const QString policyFolder = Folder("policy");
    ASSERT_TRUE(Log::UpdateLocation(LogNamingPolicyFixedFolder(policyFolder)));
    const QString existing = Folder("own") + "/existing.log";
    WriteFile(existing, "old line\n");

    // With the reuse flag set and the file present, the path is taken literally although a fixed
    // folder policy is current. The old content stays and new lines follow it.
    Log::OpenLogFile(existing, false, true);
    EXPECT_EQ(S(Log::GetLogFilePath(false)), S(existing));
    Log::LogMessage("new line");
    EXPECT_EQ(Entries(existing), (Lines{ "old line", "MESSAGE : new line" }));

    // The reuse flag has no effect for a file that does not exist: the policy decides, keeps the
    // file name and puts it into its own folder.
    Log::OpenLogFile(Folder("own") + "/missing.log", false, true);
    EXPECT_EQ(S(Log::GetLogFilePath(false)), S(policyFolder + "/missing.log"));
    // Without the flag the policy decides even though the file exists, so the log lands in the
    // policy folder and not in "own".
    Log::OpenLogFile(existing, false, false);
    EXPECT_EQ(S(Log::GetLogFilePath(false)), S(policyFolder + "/existing.log"));
}

TEST_F(LogTest, ClosingAndReopeningWithTheOldPathContinuesTheFile)
{
    Log::OpenLogFile(Path("main.log"));
    Log::LogMessage("one");
    // Must be read before closing, because the path of a closed log is an empty string.
    const QString path = Log::GetLogFilePath(false);
    Log::CloseLogFile(false);
    EXPECT_EQ(Log::GetLogFilePath(false), QString());
    Log::LogMessage("dropped");
    Log::OpenLogFile(path, false, true);
    Log::LogMessage("two");
    EXPECT_EQ(Entries(path), (Lines{ "MESSAGE : one", "MESSAGE : two" }));
}

TEST_F(LogTest, AThreadsOwnLoggerTakesThePlaceOfTheMainLogOnThatThreadOnly)
{
    Log::OpenLogFile(Path("main.log"));
    const QString mainPath = Log::GetLogFilePath(false);
    const QString threadPath = Folder("t") + "/thread.log";
    std::shared_ptr<Logger> seenOnThread;
    QString pathOnThread;
    // Starts as true so that the later EXPECT_FALSE can pass only if the worker really assigned
    // it.
    bool userLogOnThread = true;
    std::thread worker([&] {
        // The second argument makes this the calling thread's own logger. GetLogger(false) and
        // GetLogFilePath(false) then answer with it on this thread, while the main thread keeps
        // seeing main.log.
        Log::OpenLogFile(threadPath, true, false);
        seenOnThread = Log::GetLogger(false);
        pathOnThread = Log::GetLogFilePath(false);
        userLogOnThread = static_cast<bool>(Log::GetLogger(true));
        Log::LogWarning("from the worker");
        // The pointer lives in the test function and would keep the logger, and with it the claim
        // on thread.log, alive after the thread has ended. Opening that file again further down
        // would then throw.
        seenOnThread.reset();
    });
    worker.join();
    Log::LogWarning("from the main thread");

    EXPECT_EQ(S(pathOnThread), S(threadPath));
    EXPECT_FALSE(userLogOnThread);
    EXPECT_EQ(S(Log::GetLogFilePath(false)), S(mainPath));
    EXPECT_EQ(Entries(threadPath), Lines{ "WARNING : from the worker" });
    EXPECT_EQ(Entries(mainPath), Lines{ "WARNING : from the main thread" });
    // The thread's logger went with its thread: its file can be opened again.
    EXPECT_NO_THROW(Logger("", threadPath));

    // CreateLogger returns a logger without installing it; SetThreadLogger makes it current for
    // this thread.
    auto own = Log::CreateLogger("", Folder("t") + "/set.log");
    ASSERT_TRUE(own);
    Log::SetThreadLogger(own);
    EXPECT_EQ(Log::GetLogger(false), own);
    // A null pointer removes the thread's logger, and the main log opened at the start becomes
    // visible again.
    Log::SetThreadLogger(nullptr);
    EXPECT_EQ(S(Log::GetLogFilePath(false)), S(mainPath));
}

TEST_F(LogTest, UpdateLocationWithNoLogOpenOnlyTakesThePolicy)
{
    const QString folder = Folder("policy");
    EXPECT_TRUE(Log::UpdateLocation(LogNamingPolicyFixedFolder(folder)));
    EXPECT_TRUE(QDir(folder).isEmpty());
    // The fixed folder policy drops the folder part of the requested name: "some/where/x.log"
    // becomes x.log in the policy folder.
    Log::OpenLogFile("some/where/x.log");
    EXPECT_EQ(S(Log::GetLogFilePath(false)), S(folder + "/x.log"));
}

TEST_F(LogTest, UpdateLocationMovesTheMainAndTheUserLog)
{
    const QString a = Folder("a");
    const QString b = Folder("b");
    ASSERT_TRUE(Log::UpdateLocation(LogNamingPolicyFixedFolder(a)));
    Log::OpenLogFile("main.log");
    Log::OpenUserLogFile("user.log");
    Log::LogUserMessage("before");

    // Both open logs are moved, not copied, so folder a is empty afterwards. The main log notes
    // its move in two lines between "before" and "after"; the user log gets no such lines.
    ASSERT_TRUE(Log::UpdateLocation(LogNamingPolicyFixedFolder(b)));
    Log::LogUserMessage("after");

    EXPECT_EQ(S(Log::GetLogFilePath(false)), S(b + "/main.log"));
    EXPECT_EQ(S(Log::GetLogFilePath(true)), S(b + "/user.log"));
    EXPECT_TRUE(QDir(a).isEmpty());
    EXPECT_EQ(Entries(b + "/main.log"),
        (Lines{ "MESSAGE : before",
            S("MESSAGE : Logger: Moving log file from " + a + "/main.log to " + b + "/main.log"),
            S("MESSAGE : Logger: Log file moved to " + b + "/main.log"), "MESSAGE : after" }));
    Lines user = CommonOpening();
    user.insert(user.end(), { "MESSAGE : before", "MESSAGE : after" });
    EXPECT_EQ(Entries(b + "/user.log"), user);
}

TEST_F(LogTest, AFailedMainLogMoveChangesNothing)
{
    const QString a = Folder("a");
    const QString b = Folder("b");
    // A file of the same name in the new folder blocks the main log's move, since a move does not
    // overwrite.
    WriteFile(b + "/main.log", "taken\n");
    ASSERT_TRUE(Log::UpdateLocation(LogNamingPolicyFixedFolder(a)));
    Log::OpenLogFile("main.log");
    Log::OpenUserLogFile("user.log");

    EXPECT_FALSE(Log::UpdateLocation(LogNamingPolicyFixedFolder(b)));
    // The user log stays as well, although its name is free in b: a failed main log move stops the
    // whole update.
    EXPECT_EQ(S(Log::GetLogFilePath(false)), S(a + "/main.log"));
    EXPECT_EQ(S(Log::GetLogFilePath(true)), S(a + "/user.log"));
    // Opening another user log shows which policy is current. It lands in a, so the rejected
    // policy was not kept.
    Log::OpenUserLogFile("second.log");
    EXPECT_EQ(S(Log::GetLogFilePath(true)), S(a + "/second.log"));
    EXPECT_EQ(LogCapture::ReadLines(b + "/main.log"), Lines{ "taken" });
}

TEST_F(LogTest, ResetNamingPolicyFallsBackToTheDefaultEvenWhenTheMoveFails)
{
    const QString a = Folder("a");
    for (const bool targetTaken : { false, true })
    {
        SCOPED_TRACE(targetTaken);
        // Runs once with a free target, where the move back succeeds, and once with a file already
        // there, where it fails.
        const QString target = Folder(targetTaken ? "taken" : "free") + "/main.log";
        if (targetTaken)
            WriteFile(target, "");
        ASSERT_TRUE(Log::UpdateLocation(LogNamingPolicyFixedFolder(a)));
        // The policy sends this log to a/main.log, but the requested name is remembered. On the
        // reset the default policy uses that name as the path, so the log tries to go to target.
        Log::OpenLogFile(target);
        ASSERT_EQ(S(Log::GetLogFilePath(false)), S(a + "/main.log"));

        Log::ResetNamingPolicy();

        const QString mainPath = targetTaken ? a + "/main.log" : target;
        EXPECT_EQ(S(Log::GetLogFilePath(false)), S(mainPath));
        // The warning is expected as the last line of whichever file is now the main log, and only
        // when the target was taken.
        const Lines entries = Entries(mainPath);
        const bool warned = !entries.empty()
            && entries.back()
                == "WARNING : Log: could not update log file location on log naming policy reset";
        EXPECT_EQ(warned, targetTaken);
        // Either way the default policy is current: the name is the path.
        Log::OpenUserLogFile(Path("direct.log"));
        EXPECT_EQ(S(Log::GetLogFilePath(true)), S(Path("direct.log")));
        // Both logs must be closed before the next pass, whose UpdateLocation would otherwise move
        // them into a. Removing direct.log keeps the next pass from appending to it.
        Log::CloseUserLogFile();
        Log::CloseLogFile(false);
        QFile::remove(a + "/main.log");
        QFile::remove(Path("direct.log"));
    }
}

TEST_F(LogTest, CommonInformationOpensEveryUserLog)
{
    // Earlier tests in the same process may have added entries, so the three new ones are expected
    // after these and not alone.
    const QStringList earlier = Log::GetUserCommonInfo();
    Log::OpenLogFile(Path("main.log"));
    for (const QString& text : QStringList{ "one", "two", "three" })
        Log::LogUserCommonInfo(text);
    EXPECT_EQ(Log::GetUserCommonInfo(), earlier + QStringList({ "one", "two", "three" }));

    // Taken after the three additions, so it includes them.
    const Lines opening = CommonOpening();
    Log::OpenUserLogFile(Path("u1.log"));
    Log::CloseUserLogFile();
    Log::OpenUserLogFile(Path("u2.log"));
    Log::LogUserMessage("own line");
    Lines second = opening;
    second.push_back("MESSAGE : own line");
    EXPECT_EQ(Entries(Path("u1.log")), opening);
    EXPECT_EQ(Entries(Path("u2.log")), second);
    // The common information reaches the main log once, when it is logged. Opening two user logs
    // afterwards does not repeat it there.
    EXPECT_EQ(Entries(Path("main.log")),
        (Lines{ "MESSAGE : one", "MESSAGE : two", "MESSAGE : three", "MESSAGE : own line" }));
}

TEST_F(LogTest, UserInterfaceErrorsGoToBothLogsAndAreKeptInOrder)
{
    Log::OpenLogFile(Path("main.log"));
    Log::OpenUserLogFile(Path("user.log"));
    const QStringList common = Log::GetUserCommonInfo();
    // The braces would be a placeholder if the text were used as a format string. They must come
    // out unchanged.
    Log::LogUserInterfaceError("broken {}");
    Log::LogUserInterfaceError("second");
    EXPECT_EQ(Log::GetUserInterfaceErrors(), QStringList({ "broken {}", "second" }));
    EXPECT_EQ(Entries(Path("main.log")), (Lines{ "ERROR : broken {}", "ERROR : second" }));
    const Lines user = Entries(Path("user.log"));
    // Skips the common information that opens the user log; what remains must be just the two
    // errors in order.
    EXPECT_EQ(Lines(user.begin() + common.size(), user.end()),
        (Lines{ "ERROR : broken {}", "ERROR : second" }));
}

TEST_F(LogTest, UserInterfaceErrorsFromManyThreadsAllArrive)
{
    Log::OpenLogFile(Path("main.log"));
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 50; ++i)
                Log::LogUserInterfaceError(QString("error %1.%2").arg(t).arg(i));
        });
    for (std::thread& thread : threads)
        thread.join();
    const QStringList errors = Log::GetUserInterfaceErrors();
    // 8 threads with 50 errors each give 400 distinct texts. The size together with the search for
    // each text rules out both losses and duplicates; the order between threads is left open.
    EXPECT_EQ(errors.size(), 400);
    for (int t = 0; t < 8; ++t)
        for (int i = 0; i < 50; ++i)
            EXPECT_TRUE(errors.contains(QString("error %1.%2").arg(t).arg(i)));
    EXPECT_EQ(Entries(Path("main.log")).size(), 400u);
}

TEST_F(LogTest, UserLogReplacedWhileOtherThreadsWriteLosesNoMainLogLine)
{
    Log::OpenLogFile(Path("main.log"));
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t)
        writers.emplace_back([] {
            for (int i = 0; i < 200; ++i)
                Log::LogUserMessage("both logs");
        });
    // Replaces the user log 20 times while the writers run. How many lines each user log catches
    // depends on timing, so only the main log is checked: 4 threads with 200 lines make 800.
    for (int round = 0; round < 20; ++round)
    {
        Log::OpenUserLogFile(Path(QString("user%1.log").arg(round)));
        Log::CloseUserLogFile();
    }
    for (std::thread& writer : writers)
        writer.join();
    const Lines main = Entries(Path("main.log"));
    EXPECT_EQ(main.size(), 800u);
    for (const std::string& entry : main)
        ASSERT_EQ(entry, "MESSAGE : both logs");
}

TEST_F(LogTest, LevelSwitchesShareOneSetting)
{
    Log::OpenLogFile(Path("main.log"));
    Log::Instance().Message(Log::Debug, false, "hidden 1");
    Log::SetDebugLogLevel(true);
    Log::Instance().Message(Log::Debug, false, "shown");
    // A logger made now takes the debug level over.
    Log::OpenUserLogFile(Path("user.log"));
    // With true the line goes to the user log alone, as its absence from the main log below shows.
    // LogUserMessage, in contrast, writes to both.
    Log::Instance().Message(Log::Debug, true, "user debug");
    // Switching "off" off sets the information level and does not bring back the debug level set
    // before, so "hidden 2" is dropped.
    Log::SetOffLogLevel(false);
    Log::Instance().Message(Log::Debug, false, "hidden 2");
    Log::SetOffLogLevel(true);
    Log::LogError("hidden 3");
    Log::SetOffLogLevel(false);
    Log::LogMessage("back");
    EXPECT_EQ(Entries(Path("main.log")), (Lines{ "DEBUG : shown", "MESSAGE : back" }));
    const Lines user = Entries(Path("user.log"));
    ASSERT_FALSE(user.empty());
    EXPECT_EQ(user.back(), "DEBUG : user debug");
}

TEST_F(LogTest, FailedCreationIsLoggedAndLeavesTheLogClosed)
{
    // A regular file stands where the log's folder should be, so opening a log below it must fail.
    WriteFile(Path("file"), "x");
    const QString bad = Path("file/x.log");
    // The folder lies below the temporary location, where it must be a real folder.
    const QString reason = QString(
        "Failed to open log file %1. Path \"%2\" passed as log directory is not a directory")
                               .arg(bad, Path("file"));
    Log::OpenLogFile(Path("main.log"));
    // Failure is reported as a null pointer and an error line in the main log, not as an
    // exception. OpenUserLogFile logs the same line, which is why it is expected twice.
    EXPECT_FALSE(Log::CreateLogger("n", bad));
    Log::OpenUserLogFile(bad);
    EXPECT_EQ(Log::GetLogFilePath(true), QString());
    const Lines expected{ S("ERROR : Log: Failed to create logger " + bad + ". " + reason),
        S("ERROR : Log: Failed to create logger " + bad + ". " + reason) };
    EXPECT_EQ(Entries(Path("main.log")), expected);

    // The main log is closed before the new one fails to open, so neither this error nor "dropped"
    // reaches main.log and its content is still the same two lines.
    Log::OpenLogFile(bad);
    EXPECT_EQ(Log::GetLogFilePath(false), QString());
    Log::LogMessage("dropped");
    EXPECT_EQ(Entries(Path("main.log")), expected);
}

TEST_F(LogTest, PatternChangesReachOpenAndLaterLoggers)
{
    Log::OpenLogFile(Path("main.log"));
    // Switches to level and text alone, for the open main log as well as for the user log opened
    // two lines later.
    Log::SetLoggerPattern("%l|%v");
    Log::LogWarning("open");
    Log::OpenUserLogFile(Path("user.log"));
    Log::Instance().Message(Log::Info, true, "later");
    // Reset does not touch the pattern, so it is put back here, ahead of the first ASSERT that
    // could end the test early.
    Log::SetLoggerPattern("%m/%d/%Y %H:%M:%S:%e : %t : %l : %v");
    Log::LogMessage("restored");
    const Lines main = LogCapture::ReadLines(Path("main.log"));
    ASSERT_EQ(main.size(), 2u);
    EXPECT_EQ(main[0], "WARNING|open");
    EXPECT_EQ(LogCapture::ReadEntries(Path("main.log"))[1], "MESSAGE : restored");
    const Lines user = LogCapture::ReadLines(Path("user.log"));
    ASSERT_FALSE(user.empty());
    EXPECT_EQ(user.back(), "MESSAGE|later");
}

TEST_F(LogTest, FlushReachesLoggersThatDoNotFlushByLevel)
{
    auto logger = Log::CreateLogger("", Path("buffered.log"));
    ASSERT_TRUE(logger);
    // Turns flushing by level off, so the line below stays in the buffer until something flushes
    // it explicitly.
    logger->GetSpdLogger()->flush_on(spdlog::level::off);
    logger->GetSpdLogger()->info("buffered");
    // Reads the file directly, because Entries would flush first and make the check meaningless.
    // The logger was never installed as main, user or thread log, yet FlushLogMessages has to
    // reach it.
    EXPECT_TRUE(LogCapture::ReadLines(Path("buffered.log")).empty());
    Log::FlushLogMessages();
    EXPECT_EQ(LogCapture::ReadEntries(Path("buffered.log")), Lines{ "MESSAGE : buffered" });
}

TEST_F(LogTest, DumpsAnObjectAsOneDebugLine)
{
    struct Dumper : IObjectDumper
    {
        // Braces and a percent sign would be changed or rejected if the dump were treated as a
        // format string.
        QString Dump() const override { return "state {x} 100%"; }
    } dumper;
    Log::OpenLogFile(Path("main.log"));
    // Leaves no line, because the level is still information; the second call after the switch to
    // debug does.
    Log::DumpObjectToLog(dumper);
    Log::SetDebugLogLevel(true);
    Log::DumpObjectToLog(dumper);
    EXPECT_EQ(Entries(Path("main.log")), Lines{ "DEBUG : state {x} 100%" });
}

} // namespace
