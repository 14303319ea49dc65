/*
 * Exercises the log through its visible output: a test makes a LogCapture, writes messages, and
 * compares the captured texts, or the entries with their level names, with an expected list. The
 * first tests cover how a format and its arguments become one line and what happens when they do
 * not fit; the later ones cover levels, the user log, per-thread log files and concurrent writing.
 * Reports about bad formats do not appear in the log, so a helper redirects standard error to a
 * temporary file for reading them.
 */
#include "core/Log.h"
#include "tests/support/LogCapture.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

using TarvoInstaller::Core::Log;
using TarvoInstaller::Test::LogCapture;

namespace {

using Lines = std::vector<std::string>;

// Stands for the network error enumeration that download code passes.
enum NetworkError
{
    NoError = 0,
    RemoteHostClosedError = 2,
    HostNotFoundError = 3
};

Log& L()
{
    return Log::Instance();
}

// Collects what is written to standard error while it lives.
class StandardErrorCapture
{
public:
    // Flushing first sends text buffered earlier to the real standard error instead of the file.
    // Descriptor 2 itself is redirected, and its duplicate in saved is what Restore puts back.
    StandardErrorCapture()
    {
        std::fflush(stderr);
        saved = ::dup(2);
        const QByteArray name = QFile::encodeName(folder.filePath("stderr"));
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, 2);
        ::close(fd);
    }
    ~StandardErrorCapture() { Restore(); }

    // Ends the capture before reading, so later writes go to the real standard error. A file that
    // cannot be opened gives an empty string.
    std::string Text()
    {
        Restore();
        QFile file(folder.filePath("stderr"));
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
    }

private:
    // Runs from Text and again from the destructor; the -1 left in saved turns the second run into
    // a no-op.
    void Restore()
    {
        if (saved < 0)
            return;
        // Must precede dup2, or text still buffered would miss the file and show up on the
        // restored stream.
        std::fflush(stderr);
        ::dup2(saved, 2);
        ::close(saved);
        saved = -1;
    }

    QTemporaryDir folder;
    int saved = -1;
};

TEST(LogMessage, FormatsArgumentsWithFmtSyntax)
{
    LogCapture capture;
    std::string moved = "moved text";
    const std::string constant = "constant text";
    const char* pointer = "pointer text";
    // Expected as the number 65, not as the letter with that code.
    signed char small = 65;
    NetworkError error = HostNotFoundError;

    L().Message(Log::Info, false, "File path {} exists, remove it before move of {}",
        std::string("a"), std::string("b"));
    L().Message(Log::Info, false, "Fail to copy file from [{0}] to [{1}]", "from", "to");
    L().Message(Log::Info, false, "{1} before {0}", 1, 2);
    L().Message(Log::Info, false, "{} and {}", std::move(moved), constant);
    L().Message(Log::Info, false, "{}", pointer);
    L().Message(Log::Info, false, "{} {} {}", -7, 4000000000u, small);
    L().Message(Log::Info, false, "{} {}", true, false);
    L().Message(Log::Info, false, "error {}", error);
    // Doubled braces shrink to single ones, and 42 is padded to five columns: three blanks plus
    // the one in the format make four.
    L().Message(Log::Info, false, "{{literal}} {:>5}|", 42);
    // A surplus argument is ignored, while a missing one makes the whole message fail.
    L().Message(Log::Info, false, "only {}", "first", "ignored");
    L().Message(Log::Info, false, QString::fromUtf8("\xc3\xa9t\xc3\xa9 {}"),
        std::string("\xe2\x82\xac"));

    EXPECT_EQ(capture.Texts(),
        (Lines{ "File path a exists, remove it before move of b",
            "Fail to copy file from [from] to [to]", "2 before 1", "moved text and constant text",
            "pointer text", "-7 4000000000 65", "true false", "error 3", "{literal}    42|",
            "only first", "\xc3\xa9t\xc3\xa9 \xe2\x82\xac" }));
}

TEST(LogMessage, WithoutArgumentsTheTextIsWrittenUnchanged)
{
    LogCapture capture;
    // With no arguments the text is not parsed as a format, so even the doubled brace stays
    // doubled.
    Log::LogMessage("braces {} and {0} and {{ stay %1");
    Log::LogWarning("warning {}");
    Log::LogError("error {:d}");
    // The entry ends at the zero character, so "after" is not expected in the log.
    const QString withNul = QString("before") + QChar(0) + QString("after");
    Log::LogMessage(withNul);
    EXPECT_EQ(capture.Entries(),
        (Lines{ "MESSAGE : braces {} and {0} and {{ stay %1", "WARNING : warning {}",
            "ERROR : error {:d}", "MESSAGE : before" }));
}

TEST(LogMessage, AFormatThatDoesNotFitWritesNothingAndIsReported)
{
    LogCapture capture;
    std::string reported;
    {
        StandardErrorCapture standardError;
        // Two placeholders but one argument: the message is dropped whole, without a half-filled
        // line.
        L().Message(Log::Info, false, "File path {} exists, remove it before move of {}",
            std::string("a"));
        reported = standardError.Text();
    }
    EXPECT_NE(reported.find("LOG ERROR"), std::string::npos) << reported;
    const char* null = nullptr;
    L().Message(Log::Info, false, "{}", null);
    L().Message(Log::Info, false, "{:d}", "not a number");
    L().Message(Log::Info, false, "unmatched { brace", 1);
    // Proves that logging still works after the four failed messages; this is the sole text
    // captured.
    L().Message(Log::Info, false, "next {} works", 1);
    EXPECT_EQ(capture.Texts(), Lines{ "next 1 works" });
}

TEST(LogMessage, MessageTypesMapToLevelsAndDebugNeedsTheSwitch)
{
    LogCapture capture(false);
    L().Message(Log::Debug, false, "debug {}", 1);
    Log::SetDebugLogLevel(true);
    L().Message(Log::Debug, false, "debug {}", 2);
    L().Message(Log::Info, false, "info");
    L().Message(Log::Warning, false, "warning");
    L().Message(Log::Error, false, "error");
    // Values just past either end of the message types must produce no entry.
    L().Message(static_cast<Log::MessageType>(4), false, "outside the table");
    L().Message(static_cast<Log::MessageType>(-1), false, "outside the table");
    EXPECT_EQ(capture.Entries(),
        (Lines{ "DEBUG : debug 2", "MESSAGE : info", "WARNING : warning", "ERROR : error" }));
}

TEST(LogMessage, UserShorthandsWriteToTheUserLogAndTheMainLog)
{
    LogCapture capture;
    QTemporaryDir folder;
    const QString userPath = folder.filePath("user.log");

    // With no user log open, the shorthand still reaches the main log, but the message meant for
    // the user log alone is lost.
    Log::LogUserError("user error while closed");
    L().Message(Log::Error, true, "user only while closed");
    Log::OpenUserLogFile(userPath);
    // Counts the lines present right after opening, so the comparison below can skip them.
    const std::size_t opening = LogCapture::ReadLines(userPath).size();
    Log::LogUserError("user error");
    Log::LogUserMessage("user message");
    L().Message(Log::Info, true, "user only");
    Log::CloseUserLogFile();

    EXPECT_EQ(capture.Entries(),
        (Lines{ "ERROR : user error while closed", "ERROR : user error",
            "MESSAGE : user message" }));
    const Lines user = LogCapture::ReadEntries(userPath);
    EXPECT_EQ(Lines(user.begin() + static_cast<std::ptrdiff_t>(opening), user.end()),
        (Lines{ "ERROR : user error", "MESSAGE : user message", "MESSAGE : user only" }));
}

TEST(LogMessage, AThreadWithItsOwnLoggerWritesThere)
{
    LogCapture capture;
    QTemporaryDir folder;
    const QString threadPath = folder.filePath("thread.log");
    std::thread worker([&] {
        Log::OpenLogFile(threadPath, true);
        Log::LogWarning("on the worker {}", std::string("thread"));
        Log::CloseLogFile(true);
        // After its own log is closed, the thread's messages go to the main log again.
        Log::LogWarning("worker without own logger");
    });
    worker.join();
    EXPECT_EQ(LogCapture::ReadEntries(threadPath), Lines{ "WARNING : on the worker thread" });
    EXPECT_EQ(capture.Entries(), Lines{ "WARNING : worker without own logger" });
}

TEST(LogMessage, LinesFromManyThreadsNeverInterleave)
{
    LogCapture capture;
    const std::string text(500, 'x');
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&text] {
            for (int i = 0; i < 100; ++i)
                Log::LogMessage("{}", text);
        });
    for (std::thread& thread : threads)
        thread.join();
    const Lines texts = capture.Texts();
    // Eight threads times 100 messages; a lost or split line would change the count or fail the
    // comparison below.
    EXPECT_EQ(texts.size(), 800u);
    for (const std::string& line : texts)
        ASSERT_EQ(line, text);
}

} // namespace
