/*
 * Runs real shell commands and checks what comes back: output, exit status, log lines and quoting.
 * ShellCommandStatusOutput recovers the status from a tag printed after the command's own output,
 * so several cases print similar text or end the shell before the tag. ShellCommand returns the
 * raw wait status instead, and ShellQuote must carry any listed value through the shell as a
 * single argument.
 */
#include "core/utils/ShellUtils.h"
#include "tests/support/LogCapture.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace TarvoInstaller;
using Core::Utils::ShellQuote;
using Core::Utils::ShellUtils;
using TarvoInstaller::Test::LogCapture;

TEST(ShellUtilsTest, StatusOutputTable)
{
    struct Row
    {
        std::string command;
        int status;
        std::string output;
    };
    // Just one final line feed is dropped: "a\nb\n" gives "a\nb", and "a\n\n" keeps its first.
    // Text in double brackets must not be taken for the status tag, error output is merged in, and
    // 3000 characters must arrive whole.
    const std::vector<Row> rows = {
        { "true", 0, "" },
        { "echo hello", 0, "hello" },
        { "printf 'no line feed'", 0, "no line feed" },
        { "printf 'a\\nb\\n'", 0, "a\nb" },
        { "printf 'a\\n\\n'", 0, "a\n" },
        { "sh -c 'echo oops >&2; exit 4'", 4, "oops" },
        { "false", 1, "" },
        { "echo '[[7]] x]]'", 0, "[[7]] x]]" },
        { "head -c 3000 /dev/zero | tr '\\000' a", 0, std::string(3000, 'a') },
        { "sh -c 'exit 255'", 255, "" },
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.command);
        ShellUtils shell;
        // The result is appended to what the string already holds, so the prefix must stay in
        // front.
        std::string output = "prefix:";
        EXPECT_EQ(shell.ShellCommandStatusOutput(row.command, output), row.status);
        EXPECT_EQ(output, "prefix:" + row.output);
    }
}

TEST(ShellUtilsTest, CommandThatEndsTheShellHasNoStatus)
{
    // Each ends the shell before the status tag, some after printing bracket text.
    for (const std::string command : { "exit 3", "echo '[[5]]'; exit 3", "echo x; kill -9 $$" })
    {
        SCOPED_TRACE(command);
        LogCapture capture;
        ShellUtils shell;
        std::string output = "kept";
        // Without a tag there is no status to trust, so a special value is returned and the
        // caller's string stays as it was, even where the command had printed something.
        EXPECT_EQ(shell.ShellCommandStatusOutput(command, output), ShellUtils::StatusTagInvalid);
        EXPECT_EQ(output, "kept");
        EXPECT_TRUE(capture.ContainsText(
            "ShellCommandStatusOutput: no valid status tag in the output of [" + command + "]"));
    }
}

TEST(ShellUtilsTest, LogsStartAndResult)
{
    LogCapture capture;
    ShellUtils shell;
    std::string output;
    EXPECT_EQ(shell.ShellCommandStatusOutput("echo hi", output), 0);
    EXPECT_EQ(capture.Entries(),
        (std::vector<std::string>{ "DEBUG : ShellCommandStatusOutput: started for [echo hi]",
            "DEBUG : ShellCommandStatusOutput: result [hi] code [0]" }));
}

TEST(ShellUtilsTest, CommandWithNulByteIsNotRun)
{
    QTemporaryDir dir;
    const std::string marker = dir.filePath("ran").toStdString();
    // Handed to the shell as a C string, this would end at the NUL and run as plain "true", a
    // different command from the one given; it is therefore refused as a whole.
    const std::string command = std::string("true") + '\0' + "; touch " + ShellQuote(marker);
    LogCapture capture;
    ShellUtils shell;
    std::string output;
    EXPECT_EQ(shell.ShellCommandStatusOutput(command, output), ShellUtils::CommandNotRun);
    EXPECT_EQ(shell.ShellCommand(command), -1);
    EXPECT_TRUE(
        capture.ContainsText("ShellCommandStatusOutput: command contains a NUL byte, not run"));
    EXPECT_TRUE(capture.ContainsText("ShellCommand: command contains a NUL byte, not run"));
}

TEST(ShellUtilsTest, ShellCommandReturnsWaitStatus)
{
    LogCapture capture;
    ShellUtils shell;
    // The wait status holds the exit code in its second byte: 2 * 256 = 512.
    EXPECT_EQ(shell.ShellCommand("exit 2"), 512);
    EXPECT_EQ(shell.ShellCommand("true"), 0);
    EXPECT_TRUE(capture.ContainsText("ShellCommand: started for [exit 2]"));
    EXPECT_TRUE(capture.ContainsText("ShellCommand: result [512]"));
}

TEST(ShellUtilsTest, QuotedValuesReachTheCommandUnchanged)
{
    QTemporaryDir dir;
    const std::string marker = dir.filePath("pwned").toStdString();
    // Values the shell would split, expand, redirect or run if they were not quoted. Several would
    // create the marker file, so its absence at the end shows that none of them was executed.
    const std::vector<std::string> values = {
        "",
        "plain",
        "two words",
        "it's",
        "''",
        "'",
        "$(touch " + marker + ")",
        "`touch " + marker + "`",
        "a; touch " + marker,
        "a && touch " + marker,
        "\"double\"",
        "*",
        "~",
        "\\",
        "$HOME",
        "new\nline\tand tab",
        "-n",
        "--option=1",
        "caf\xc3\xa9",
        "|",
        "> " + marker,
    };
    ShellUtils shell;
    for (const std::string& value : values)
    {
        SCOPED_TRACE(value);
        std::string output;
        // The bar printed after the value protects a line feed at its end from being dropped and
        // makes an empty value visible.
        EXPECT_EQ(shell.ShellCommandStatusOutput("printf '%s|' " + ShellQuote(value), output), 0);
        EXPECT_EQ(output, value + "|");
    }
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(marker)));
    // A single quote cannot occur inside single quotes, so the text is closed, an escaped quote
    // added and the text reopened: 'it', \', 's'. An empty value needs its pair of quotes, or the
    // argument would vanish.
    EXPECT_EQ(ShellQuote("it's"), "'it'\\''s'");
    EXPECT_EQ(ShellQuote(""), "''");
}
