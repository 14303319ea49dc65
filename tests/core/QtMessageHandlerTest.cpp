/*
 * Checks how Qt's own messages reach the installer's log: which level and text each kind gets,
 * which log receives them and when the handler is installed. Messages are raised through
 * QMessageLogger or handed straight to LogQtMessage, and the written entries are then read back.
 * The installed handler is global to the process, so the test for its installation resets it
 * before each step. A fatal message ends the process, so that case runs in a child process which
 * receives the log path through an environment variable.
 */
#include "core/QtMessageHandler.h"
#include "core/Log.h"
#include "tests/support/LogCapture.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>

using TarvoInstaller::Core::Log;
using TarvoInstaller::Core::Utils::LogQtMessage;
using TarvoInstaller::Test::LogCapture;

namespace {

using Lines = std::vector<std::string>;

// Names the variable that hands the log path to the child process; without it the child test skips
// itself.
const char* const fatalLogVariable = "TARVO_TEST_FATAL_LOG";

TEST(LogQtMessage, WritesEveryKindWithItsPlaceAtItsLevel)
{
    LogCapture capture(false); // Qt's debug messages do not need the debug switch
    QMessageLogger logger("main.qml", 12, "f");
    logger.warning("%s", "careful");
    logger.debug("%s", "details");
    logger.info("%s", "note");
    logger.critical("%s", "broken");
    // 17 is not a value of QtMsgType, so it goes to the handler directly. An unknown kind is
    // written as an info message and is not dropped.
    LogQtMessage(static_cast<QtMsgType>(17), QMessageLogContext("x.cpp", 1, "h", "default"),
        "odd kind");
    EXPECT_EQ(capture.Entries(),
        (Lines{ "WARNING : QtWarningMsg: careful (file 'main.qml', line 12, function 'f')",
            "MESSAGE : QtDebugMsg: details (file 'main.qml', line 12, function 'f')",
            "MESSAGE : QtInfoMsg: note (file 'main.qml', line 12, function 'f')",
            "ERROR : QtCriticalMsg: broken (file 'main.qml', line 12, function 'f')",
            "MESSAGE : QtInfoMsg: odd kind (file 'x.cpp', line 1, function 'h')" }));
}

TEST(LogQtMessage, WritesMessagesAsTheyAre)
{
    LogCapture capture;
    struct Case
    {
        const char* file; // all three null: no context, as release builds of Qt give
        int line;
        const char* function;
        QString message;
        std::string entry;
    };
    // Message, file and function may hold "%1", "%3" or "{}" themselves and must not be treated as
    // formats: "100%1 {} %2 done" arrives unchanged. The file name is read as Latin-1, so the byte
    // E9 appears in the log as the UTF-8 pair C3 A9.
    const std::vector<Case> cases{
        { nullptr, 0, nullptr, "no context",
            "WARNING : QtWarningMsg: no context (file '', line 0, function '')" },
        { "a.cpp", 3, "g", "", "WARNING : QtWarningMsg:  (file 'a.cpp', line 3, function 'g')" },
        { "f%3.cpp", -1, "%1", "100%1 {} %2 done",
            "WARNING : QtWarningMsg: 100%1 {} %2 done (file 'f%3.cpp', line -1, function '%1')" },
        { "\xe9.cpp", 1, "k", QString::fromUtf8("\xe2\x82\xac"),
            "WARNING : QtWarningMsg: \xe2\x82\xac (file '\xc3\xa9.cpp', line 1, function 'k')" },
    };
    for (const Case& c : cases)
    {
        // A default context has null pointers for file and function, and these must turn into
        // empty text.
        if (c.file == nullptr)
            LogQtMessage(QtWarningMsg, QMessageLogContext(), c.message);
        else
            LogQtMessage(QtWarningMsg, QMessageLogContext(c.file, c.line, c.function, "default"),
                c.message);
    }
    Lines expected;
    for (const Case& c : cases)
        expected.push_back(c.entry);
    EXPECT_EQ(capture.Entries(), expected);
}

TEST(LogQtMessage, IsInstalledByOpeningTheMainOrAThreadLogButNotTheUserLog)
{
    QTemporaryDir folder;
    // qInstallMessageHandler returns the handler installed before, and null brings back Qt's
    // default. Each check below thus reads the current handler and clears it in one call, so the
    // next check can only succeed through a new installation.
    qInstallMessageHandler(nullptr);
    Log::OpenUserLogFile(folder.filePath("user.log"));
    EXPECT_NE(qInstallMessageHandler(nullptr), &LogQtMessage);

    Log::OpenLogFile(folder.filePath("main.log"));
    EXPECT_EQ(qInstallMessageHandler(nullptr), &LogQtMessage);

    std::thread worker([&] { Log::OpenLogFile(folder.filePath("thread.log"), true); });
    worker.join();
    EXPECT_EQ(qInstallMessageHandler(nullptr), &LogQtMessage);

    // Routed to the main log, never to the user log.
    qInstallMessageHandler(&LogQtMessage);
    // The user log may already hold lines of its own, so the count before and after the message is
    // compared.
    const std::size_t userLines = LogCapture::ReadLines(folder.filePath("user.log")).size();
    QMessageLogger("m.cpp", 5, "w").warning("%s", "routed");
    // Both logs are closed before the main one is read.
    Log::CloseUserLogFile();
    Log::CloseLogFile(false);
    EXPECT_EQ(LogCapture::ReadEntries(folder.filePath("main.log")),
        Lines{ "WARNING : QtWarningMsg: routed (file 'm.cpp', line 5, function 'w')" });
    EXPECT_EQ(LogCapture::ReadLines(folder.filePath("user.log")).size(), userLines);
}

TEST(LogQtMessage, GoesToTheRaisingThreadsOwnLogger)
{
    LogCapture capture;
    QTemporaryDir folder;
    // The worker opens a log of its own, so its message must land there while the capture in the
    // main thread stays empty.
    std::thread worker([&] {
        Log::OpenLogFile(folder.filePath("thread.log"), true);
        QMessageLogger("t.cpp", 2, "run").critical("%s", "on the worker");
    });
    worker.join();
    EXPECT_EQ(LogCapture::ReadEntries(folder.filePath("thread.log")),
        Lines{ "ERROR : QtCriticalMsg: on the worker (file 't.cpp', line 2, function 'run')" });
    EXPECT_TRUE(capture.Entries().empty());
}

// Run only as the child process of the next test.
TEST(LogQtMessageChild, DISABLED_WritesAFatalMessage)
{
    const QString path = qEnvironmentVariable(fatalLogVariable);
    if (path.isEmpty())
        GTEST_SKIP() << "only run by AFatalMessageEndsTheProcessWithExitCodeOne";
    Log::OpenLogFile(path);
    // Does not return, so the log is never closed here; the parent still expects the entry in the
    // file.
    QMessageLogger("fatal.cpp", 7, "g").fatal("%s", "the end");
}

TEST(LogQtMessage, AFatalMessageEndsTheProcessWithExitCodeOne)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("fatal.log");
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(fatalLogVariable, path);
    child.setProcessEnvironment(environment);
    // The first switch lifts the DISABLED_ prefix, and the filter limits the child to that one
    // test.
    child.start(QCoreApplication::applicationFilePath(),
        { "--gtest_also_run_disabled_tests",
            "--gtest_filter=LogQtMessageChild.DISABLED_WritesAFatalMessage" });
    ASSERT_TRUE(child.waitForFinished(60000)) << child.errorString().toStdString();
    // Qt's default for a fatal message is to abort, which QProcess would report as a crash. A
    // normal exit with code 1 shows that the handler ended the process itself.
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 1) << child.readAll().toStdString();
    EXPECT_EQ(LogCapture::ReadEntries(path),
        Lines{ "ERROR : QtFatalMsg: the end (file 'fatal.cpp', line 7, function 'g')" });
}

} // namespace
