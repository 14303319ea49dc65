/*
 * Checks the exact bytes that console output puts on standard output, and the log entries that go
 * with it. Output is caught by pointing the process's descriptor at a temporary file during one
 * call, while LogCapture records the log side. The width and line helpers behind the tables are
 * also tested directly, without any output.
 */
#include "core/utils/ConsoleWriter.h"
#include "tests/support/LogCapture.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTranslator>

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <unistd.h>

using namespace TarvoInstaller;
using Core::Utils::ConsoleWriter;
using TarvoInstaller::Test::LogCapture;

namespace {

// What the call writes to the process's standard output.
QByteArray CaptureStdout(const std::function<void()>& call)
{
    // The redirection covers the whole process, so a failing expectation inside call would print
    // into the file. The callers therefore compare the returned bytes outside the lambda.
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath("stdout"));
    // Text still buffered from earlier output must reach the real stdout before the switch, or it
    // would land in the file. The flush after the call matters for the opposite reason.
    std::fflush(stdout);
    const int saved = dup(STDOUT_FILENO);
    const int file = open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(file, STDOUT_FILENO);
    close(file);
    call();
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    QFile result(QString::fromLocal8Bit(path));
    result.open(QIODevice::ReadOnly);
    return result.readAll();
}

class KeyTranslator : public QTranslator
{
public:
    QString translate(const char* context, const char* source, const char* = nullptr,
        int = -1) const override
    {
        // Other keys get a null string, which tells Qt to go on to the next translator or to the
        // source text.
        if (QByteArray(context) == "UserVisibleStrings" && QByteArray(source) == "[ConsoleTestKey]")
            return QString::fromUtf8("Übersetzt");
        return QString();
    }
    // A QTranslator that has loaded no file calls itself empty, and installTranslator would then
    // return false.
    bool isEmpty() const override { return false; }
};

} // namespace

TEST(ConsoleWriterTest, TablesAlignColumns)
{
    struct Row
    {
        const char* name;
        QList<QStringList> rows;
        QChar rule;
        QByteArray expected;
    };
    // A column is as wide as its longest cell plus one blank, and the rule spans the sum of the
    // widths. In the first row set that is 6 for "abcde" and 5 for "Name", so 11 dashes. The rule
    // goes below the first row and is left out when no second row follows.
    const std::vector<Row> rows = {
        { "heading and two rows", { { "Id", "Name" }, { "abc", "x" }, { "abcde", "yy" } },
            QLatin1Char('-'),
            "Id    Name \n"
            "-----------\n"
            "abc   x    \n"
            "abcde yy   \n" },
        { "single row, no rule", { { "only", "row" } }, QLatin1Char('='), "only row \n" },
        { "null rule", { { "a", "b" }, { "c", "d" } }, QChar(), "a b \nc d \n" },
        { "longer later row opens columns", { { "a" }, { "bb", "c", "dd" } }, QLatin1Char('*'),
            "a  \n"
            "********\n"
            "bb c dd \n" },
        { "empty cell takes one blank", { { "", "x" }, { "", "y" } }, QChar(), " x \n y \n" },
        { "empty table", {}, QLatin1Char('-'), "" },
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(CaptureStdout([&row] { ConsoleWriter::Table(row.rows, row.rule, false); }),
            row.expected);
    }
}

TEST(ConsoleWriterTest, WidthsAndLines)
{
    ConsoleWriter& writer = ConsoleWriter::Instance();
    EXPECT_EQ(&writer, &ConsoleWriter::Instance());
    // Widths count characters, not UTF-8 bytes: "é" gives 1 + 1 = 2. The third column exists
    // because of the last row, and its empty cell still takes 1.
    EXPECT_EQ(writer.GetLineElementsSize({ { "abc", "é" }, { "abcde" }, {}, { "", "", "" } }),
        (QList<int>{ 6, 2, 1 }));
    EXPECT_EQ(writer.GetLineForTable({ "abc", "z" }, { 6, 2 }), QStringLiteral("abc   z "));
    // A cell longer than its column is not cut.
    EXPECT_EQ(writer.GetLineForTable({ "abcdef" }, { 3 }), QStringLiteral("abcdef"));
}

TEST(ConsoleWriterTest, MessagesGoToConsoleAndOptionallyToLog)
{
    LogCapture capture;
    EXPECT_EQ(CaptureStdout([] {
        ConsoleWriter::Message(QString::fromUtf8("plain ü"), false);
        // The braces must come out unchanged, in the log too, and not be taken for a format
        // placeholder.
        ConsoleWriter::Message(QStringLiteral("logged {}"), true);
        ConsoleWriter::Hold();
    }),
        QByteArray("plain \xc3\xbc\nlogged {}\n"));
    EXPECT_EQ(capture.Entries(), (std::vector<std::string>{ "MESSAGE : logged {}" }));
}

TEST(ConsoleWriterTest, KeyIsTranslatedBeforePrinting)
{
    KeyTranslator translator;
    ASSERT_TRUE(QCoreApplication::installTranslator(&translator));
    LogCapture capture;
    const char* const key = "[ConsoleTestKey]";
    // The expected literals are split after \x9c because "be" are hex digits too and would become
    // part of the escape.
    EXPECT_EQ(CaptureStdout([&key] { ConsoleWriter::Message(key, true); }),
        QByteArray("\xc3\x9c"
                   "bersetzt\n"));
    QCoreApplication::removeTranslator(&translator);
    EXPECT_EQ(capture.Entries().back(),
        "MESSAGE : \xc3\x9c"
        "bersetzt");
}
