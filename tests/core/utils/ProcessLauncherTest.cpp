/*
 * Checks how child processes are prepared, run to their end or started detached, using /bin/sh and
 * small files written into temporary folders. CreateQProcess only validates and configures; the
 * LaunchProcess forms start the program and turn its end into return values. One form fills an
 * output string and an exit code and returns 0 or 1, while the console form returns the child's
 * own exit code or LaunchProcessFailed.
 */
#include "core/utils/ProcessLauncher.h"
#include "tests/support/FileHelpers.h"
#include "tests/support/LogCapture.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

using namespace TarvoInstaller;
using TarvoInstaller::Test::LogCapture;
using namespace TarvoInstaller::Core::Utils;

namespace {

const QString shell = QStringLiteral("/bin/sh");

// Sets exactly the given permissions after writing and hands the path back, so a call can stand
// where the path is needed. The qualified call is required, as the unqualified name would mean
// this function.
QString WriteFile(const QString& path, const QByteArray& content, QFile::Permissions permissions)
{
    TarvoInstaller::Test::WriteFile(path, content);
    EXPECT_TRUE(QFile::setPermissions(path, permissions));
    return path;
}

const QFile::Permissions executable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

} // namespace

TEST(ProcessLauncherTest, CreateQProcessRefusesMissingAndNonExecutablePrograms)
{
    QTemporaryDir dir;
    const QString plain =
        WriteFile(dir.filePath("plain.sh"), "#!/bin/sh\n", QFile::ReadOwner | QFile::WriteOwner);
    const QString missing = dir.filePath("missing");

    LogCapture capture;
    EXPECT_EQ(CreateQProcess(missing, {}, QString()), nullptr);
    EXPECT_EQ(CreateQProcess(plain, { "a", "b" }, QString()), nullptr);
    // The creation message is logged before the checks, so a refused program leaves two entries.
    // Arguments are joined by spaces: none gives "parameters: ." and two give "a b.".
    EXPECT_EQ(capture.Entries(),
        (std::vector<std::string>{ "MESSAGE : Create process of '" + missing.toStdString()
                + "' with parameters: .",
            "ERROR : '" + missing.toStdString() + "' does not exist.",
            "MESSAGE : Create process of '" + plain.toStdString() + "' with parameters: a b.",
            "ERROR : '" + plain.toStdString() + "' is not executable." }));
}

TEST(ProcessLauncherTest, CreateQProcessMakesRelativePathAbsoluteAndMergesChannels)
{
    QTemporaryDir dir;
    WriteFile(dir.filePath("tool.sh"), "#!/bin/sh\necho out; echo err >&2; pwd\n", executable);
    const QString previous = QDir::currentPath();
    // The relative name is resolved while this folder is current. The old folder is restored
    // before the start, so the process would not find "tool.sh" if the path had stayed relative.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    const std::unique_ptr<QProcess> process =
        CreateQProcess(QStringLiteral("tool.sh"), {}, QString());
    ASSERT_TRUE(QDir::setCurrent(previous));
    ASSERT_NE(process, nullptr);
    EXPECT_EQ(process->program(), QFileInfo(dir.filePath("tool.sh")).absoluteFilePath());
    EXPECT_EQ(process->state(), QProcess::NotRunning);

    // An empty working folder leaves the child in the installer's current folder.
    process->start();
    ASSERT_TRUE(process->waitForFinished(30000));
    EXPECT_EQ(process->readAll(), "out\nerr\n" + QDir::currentPath().toUtf8() + "\n");

    const std::unique_ptr<QProcess> inDot =
        CreateQProcess(dir.filePath("tool.sh"), {}, QStringLiteral("./"));
    ASSERT_NE(inDot, nullptr);
    // A given working folder is kept as written, not made absolute.
    EXPECT_EQ(inDot->workingDirectory(), QStringLiteral("./"));
}

TEST(ProcessLauncherTest, RunToEndCollectsMergedOutputAndExitCode)
{
    QTemporaryDir dir;
    QString output;
    // A start value the script cannot produce shows that the exit code was really stored.
    int exitCode = -5;
    // The shell's printf turns the octal escapes 303 and 251 into the two UTF-8 bytes of "é",
    // which tests the decoding. The call returns 0 although the script exits with 3: the return
    // value tells whether the run worked, exitCode what the child answered.
    EXPECT_EQ(LaunchProcess(shell,
                  { "-c", "printf 'caf\\303\\251\\n'; echo oops >&2; pwd; exit 3" }, dir.path(),
                  output, exitCode, -1),
        0);
    EXPECT_EQ(exitCode, 3);
    EXPECT_EQ(output, QString::fromUtf8("café\noops\n") + QDir(dir.path()).canonicalPath() + "\n");
}

TEST(ProcessLauncherTest, RunToEndFailures)
{
    QTemporaryDir dir;
    // The literal is split because E is a hex digit and would otherwise be read as part of the \x
    // escape. With the execute permission set, the file passes the checks of CreateQProcess and
    // fails only when the system tries to run it.
    const QString broken = WriteFile(dir.filePath("broken"),
        "\x7f"
        "ELF not really",
        executable);

    struct Row
    {
        const char* name;
        QString program;
        QStringList arguments;
        int timeout;
        QString expectedOutput; // empty: only the failure text is checked
        QString failureText; // empty: output stays empty
    };
    // In the time-out row, exec makes sleep replace the shell, so no grandchild outlives the kill
    // with the output pipe open. The expected text there is the child's "started\n", another line
    // feed and then the failure text.
    const std::vector<Row> rows = {
        { "killed by a signal", shell, { "-c", "kill -9 $$" }, -1, "", "Process crashed" },
        { "time-out after output", shell, { "-c", "echo started; exec sleep 60" }, 2500,
            "started\n\nProcess operation timed out", "Process operation timed out" },
        { "cannot start", broken, {}, -1, "", "Exec format error" },
        { "refused by CreateQProcess", dir.filePath("missing"), {}, -1, "", "" },
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        // Both results start with values that must not survive: each failure replaces the old text
        // and sets the exit code to 0.
        QString output = QStringLiteral("stale");
        int exitCode = -5;
        EXPECT_EQ(LaunchProcess(row.program, row.arguments, QString(), output, exitCode,
                      row.timeout),
            1);
        EXPECT_EQ(exitCode, 0);
        if (!row.expectedOutput.isEmpty())
        {
            EXPECT_EQ(output, row.expectedOutput);
        }
        if (row.failureText.isEmpty())
        {
            EXPECT_EQ(output, QString());
        }
        else
        {
            // Only the end is compared, since other text may come before the failure reason.
            EXPECT_TRUE(output.endsWith(row.failureText)) << output.toStdString();
        }
    }
}

TEST(ProcessLauncherTest, ConsoleFormReturnsExitCodeAndFailsForCrashOrNoStart)
{
    QTemporaryDir dir;
    const QString broken = WriteFile(dir.filePath("broken"),
        "\x7f"
        "ELF not really",
        executable);

    LogCapture capture;
    EXPECT_EQ(LaunchProcess(shell, { "-c", "exit 7" }, true, true), 7);
    EXPECT_EQ(LaunchProcess(shell, { "-c", "exit 0" }, true, false), 0);
    EXPECT_EQ(LaunchProcess(shell, { "-c", "kill -9 $$" }, true, false), LaunchProcessFailed);
    EXPECT_EQ(LaunchProcess(broken, {}, true, false), LaunchProcessFailed);
    EXPECT_EQ(LaunchProcess(dir.filePath("missing"), {}, true, false), LaunchProcessFailed);
    const std::vector<std::string> texts = capture.Texts();
    // One text for each of the three failed launches, in call order; exit code 7 is a normal end
    // and adds none.
    ASSERT_EQ(texts.size(), 3u);
    // rfind with position 0 can match only at the start, so this is a prefix test; the system's
    // own reason after it is left open.
    EXPECT_EQ(texts[0].rfind("Process '/bin/sh' did not end normally: ", 0), 0u) << texts[0];
    EXPECT_EQ(texts[1].rfind("Process '" + broken.toStdString() + "' could not be started: ", 0),
        0u)
        << texts[1];

    QString untouched = QStringLiteral("kept");
    EXPECT_EQ(LaunchProcess(shell, { "-c", "echo hidden >/dev/null" }, untouched, true, false), 0);
    EXPECT_EQ(untouched, QStringLiteral("kept"));
}

TEST(ProcessLauncherTest, ConsoleFormWithoutWaitStartsDetached)
{
    QTemporaryDir dir;
    const QString marker = dir.filePath("marker");
    // With sh -c, the first argument after the command becomes $0, so the marker path reaches the
    // script without being pasted into its text.
    EXPECT_EQ(LaunchProcess(shell, { "-c", "echo done > \"$0\"", marker }, false, false), 0);
    // A detached child cannot be waited for, so its marker file is polled every 5 ms for at most
    // 30 seconds.
    QDeadlineTimer deadline(30000);
    while (!QFileInfo::exists(marker) && !deadline.hasExpired())
        QThread::msleep(5);
    EXPECT_TRUE(QFileInfo::exists(marker));

    // Even without waiting, a program that does not exist is reported to the caller.
    EXPECT_EQ(LaunchProcess(dir.filePath("missing"), {}, false, false), LaunchProcessFailed);
}
