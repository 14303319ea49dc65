/*
 * Checks how a searcher turns outside output into variable values, and what it logs on the way.
 * The parser tests call the JSON, XML and INI methods directly on a searcher without a manager.
 * The fixture tests go through Execute, which resolves bracketed names, runs a shell script or
 * calls a library function, and passes the output to the parser chosen by the format. They share a
 * temporary folder, known to the manager as [Dir], where the scripts are written before a searcher
 * runs them. Most failures show up as an empty result plus a log line, so both are compared.
 */
#include "metavariables/CustomSearcher.h"
#include "metavariables/MetaVariablesManager.h"

#include "core/CoreException.h"
#include "core/JsonDocument.h"
#include "tests/metavariables/MetaVariablesTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedEnvironment.h"

#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

using namespace TarvoInstaller;
using MetaVariables::CustomSearcher;
using MetaVariables::MetaVariablesManager;
using Test::LogCapture;

namespace {

using Values = QHash<QString, QVariant>;

QVector<QString> Ids(std::initializer_list<const char*> names)
{
    QVector<QString> ids;
    for (const char* name : names)
        ids.append(QString::fromLatin1(name));
    return ids;
}

// Enough of a searcher for the parse methods: the ids decide which names are kept, and the other
// arguments stay empty. Execute can't be used on it, as it needs a manager.
CustomSearcher Parser(std::initializer_list<const char*> ids)
{
    return CustomSearcher(nullptr, Ids(ids), QString(), QString(), {}, QString(), {});
}

// Keeps only the lines with this tag, level prefix included, so that lines logged by other parts
// do not disturb the exact comparisons.
std::vector<std::string> MetaLines(const LogCapture& capture)
{
    return capture.EntriesContaining("<MetaVariablesManager>");
}

class CustomSearcherTest : public ::testing::Test
{
protected:
    // Runs before each test body, so [Dir] can be used in file names and parameters from the
    // start.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        manager.SetVariable(QStringLiteral("Dir"), dir.path());
    }

    // Writes an executable shell script into the test's folder and returns its full path. The body
    // has to bring its own line feeds, as only the interpreter line is added here.
    QString Program(const char* name, const char* body)
    {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n");
        file.write(body);
        // Closing flushes the text, so the complete script is on disk before anything starts it.
        file.close();
        EXPECT_TRUE(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        return path;
    }

    Values Run(const QString& file, const QVector<QString>& parameters, const QString& format,
        const char* variable = "A", std::initializer_list<const char*> ids = { "A", "B", "C" })
    {
        // The empty fourth argument is the function name. Leaving it empty makes the searcher run
        // the file as a program; with a name it would treat the file as a library.
        CustomSearcher searcher(&manager, Ids(ids), file, QString(), parameters, format, {});
        return searcher.Execute(QString::fromLatin1(variable));
    }

    QTemporaryDir dir;
    MetaVariablesManager manager;
};

} // namespace

TEST(CustomSearcherParsersTest, Json)
{
    // C is left out on purpose, so the input below has one name that the searcher does not
    // support.
    const CustomSearcher parser = Parser({ "A", "B", "D", "E" });
    LogCapture capture;
    // The number and the boolean keep their types. D is null and the second E is an array; neither
    // can be stored, so D is absent and E keeps its earlier "t".
    EXPECT_EQ(parser.parseJsonOutput(QStringLiteral(
                  R"({"A": 1, "B": true, "C": "x", "D": null, "E": "t", "E": [1]})")),
        (Values{ { QStringLiteral("A"), 1 }, { QStringLiteral("B"), true },
            { QStringLiteral("E"), QStringLiteral("t") } }));
    // The lines follow the document: C is skipped as an unknown name, type 0 is the null in D and
    // type 4 the array in E. An unknown name is only a message, an unusable value is a warning.
    EXPECT_EQ(MetaLines(capture),
        (std::vector<std::string>{
            "MESSAGE : <MetaVariablesManager> Skipping parsed var 'C' as unsupported",
            "WARNING : <MetaVariablesManager> Unsupported json value type: 0",
            "WARNING : <MetaVariablesManager> Unsupported json value type: 4" }));
    // A name given twice keeps the last value.
    EXPECT_EQ(parser.parseJsonOutput(QStringLiteral(R"({"A": "one", "A": 2})")),
        (Values{ { QStringLiteral("A"), 2 } }));

    capture.Clear();
    const QString broken = QStringLiteral(R"({"A": )");
    // The same broken text goes through the JSON class directly to obtain the error message, so
    // the parser's wording does not have to be copied into the test.
    Core::Json::JsonDocument reference;
    reference.ParseJsonString(broken);
    EXPECT_TRUE(parser.parseJsonOutput(broken).isEmpty());
    EXPECT_TRUE(capture.ContainsText(
        ("<MetaVariablesManager> Error while parsing json: '" + reference.GetErrorMessage() + "'")
            .toStdString()));

    // Unlike broken text, these are well-formed and make the parser throw: a root that is an
    // array, a fraction, and 99999999999, which is beyond the 32-bit limit of 2147483647.
    for (const char* hostile : { "[1, 2]", R"({"A": 1.5})", R"({"A": 99999999999})" })
    {
        SCOPED_TRACE(hostile);
        EXPECT_THROW(parser.parseJsonOutput(QString::fromLatin1(hostile)),
            Core::LogicErrorException);
    }
}

TEST(CustomSearcherParsersTest, Xml)
{
    const CustomSearcher parser = Parser({ "A", "B", "C", "D", "E" });
    LogCapture capture;
    // Each element covers one rule: C is found although nested and has an extra attribute, Z is
    // not a supported name, and the capitalised Variable element is not recognised, so A stays 7.
    const QString text = QStringLiteral(
        "<r><variable name=\"A\" value=\"7\" type=\"numeric\"/><variable name=\"B\" value=\"yes\" "
        "type=\"bool\"/>"
        "<x><variable name=\"C\" value=\"deep\" other=\"1\"/></x><variable name=\"Z\" value=\"z\"/>"
        "<variable name=\"D\" value=\"x7\" type=\"numeric\"/><variable name=\"E\" value=\"1\"/>"
        "<variable name=\"E\" value=\"false\" type=\"bool\"/><Variable name=\"A\" "
        "value=\"no\"/></r>");
    // A becomes a number through its stated type, while C has no type and stays text. B and D are
    // missing since "yes" is no bool and "x7" no number. For E the later value wins, and its type
    // turns "false" into a boolean.
    EXPECT_EQ(parser.parseXmlOutput(text),
        (Values{ { QStringLiteral("A"), 7 }, { QStringLiteral("C"), QStringLiteral("deep") },
            { QStringLiteral("E"), false } }));
    EXPECT_EQ(MetaLines(capture),
        (std::vector<std::string>{ "MESSAGE : <MetaVariablesManager> Error in xml: cannot convert "
                                   "'yes' to stated type 'bool'",
            "MESSAGE : <MetaVariablesManager> Skipping parsed var 'Z=z' as unsupported",
            "MESSAGE : <MetaVariablesManager> Error in xml: cannot convert 'x7' to stated type "
            "'numeric'" }));

    // Cut off in an attribute, empty, and closed by the wrong tag. In the first case A was already
    // complete, yet the result is empty: an error discards the values read before it.
    for (const char* broken :
        { "<r><variable name=\"A\" value=\"1\"/><variable name=\"B", "", "<r></x>" })
    {
        SCOPED_TRACE(broken);
        capture.Clear();
        EXPECT_TRUE(parser.parseXmlOutput(QString::fromLatin1(broken)).isEmpty());
        ASSERT_EQ(MetaLines(capture).size(), 1u);
        // Calling rfind with position 0 can only match at the start, which makes it a test for a
        // prefix. The rest of the line is the XML parser's own wording and is left open.
        EXPECT_EQ(MetaLines(capture).front().rfind(
                      "MESSAGE : <MetaVariablesManager> Error while parsing xml: '", 0),
            0u);
    }
}

TEST(CustomSearcherParsersTest, Ini)
{
    const CustomSearcher parser = Parser({ "A", "B", "C", "D", "E" });
    LogCapture capture;
    // Carriage returns and line feeds both end a line, and empty lines are ignored. Names are not
    // trimmed, so "A = 6" has the name "A " with a space, is skipped, and leaves A at 5. D splits
    // at its first equals sign and gives "x=y", E is kept as an empty string, and the repeated B
    // takes its last value, which stays text and does not become a boolean.
    EXPECT_EQ(parser.parseIniOutput(QStringLiteral(
                  "A=5\r\nB=false\n\n\rC=hello\nA = 6\nnoequals\nD=x=y\nE=\nB=True")),
        (Values{ { QStringLiteral("A"), 5 }, { QStringLiteral("B"), QStringLiteral("True") },
            { QStringLiteral("C"), QStringLiteral("hello") },
            { QStringLiteral("D"), QStringLiteral("x=y") },
            { QStringLiteral("E"), QStringLiteral("") } }));
    EXPECT_EQ(MetaLines(capture),
        (std::vector<std::string>{
            "MESSAGE : <MetaVariablesManager> Skipping parsed var 'A = 6' as unsupported",
            "WARNING : <MetaVariablesManager> Cannot parse ini: incorrect line 'noequals'" }));
}

TEST_F(CustomSearcherTest, ProgramGetsLiteralArgumentsAndPiecesOfOutput)
{
    // The pause makes the output arrive in two pieces, so a searcher that parsed only the first
    // would miss B and C. The third value is $#, the number of arguments the script received.
    const QString program = Program("prog",
        "printf 'A=%s\\n' \"$1\"\nsleep 0.05\nprintf 'B=%s\\nC=%s\\n' \"$2\" \"$#\"\n");
    // Each character here means something to a shell. B has to return the text unchanged, and C
    // has to be 2, which shows that neither the spaces nor the quotes split an argument.
    const QString hostile = QStringLiteral("$(touch pwned); 'x' \"y\" `id`");
    LogCapture capture;
    EXPECT_EQ(Run(QStringLiteral("[Dir]/prog"), { QStringLiteral("[Dir]/a b"), hostile },
                  QString()),
        (Values{ { QStringLiteral("A"), dir.path() + QStringLiteral("/a b") },
            { QStringLiteral("B"), hostile }, { QStringLiteral("C"), 2 } }));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("pwned"))));
    // The two-argument form of arg fills both places in one step, so a percent sign in the first
    // value can't be mistaken for a place marker.
    const QString output = QStringLiteral("A=%1/a b\nB=%2\nC=2\n").arg(dir.path(), hostile);
    const std::vector<std::string> lines = MetaLines(capture);
    const std::vector<std::string> expected = {
        ("MESSAGE : <MetaVariablesManager> Searching via call to executable '" + program + "'")
            .toStdString(),
        ("MESSAGE : <MetaVariablesManager> Running command '" + program + "'").toStdString(),
        ("MESSAGE : <MetaVariablesManager> Output of the process: '" + output + "'").toStdString(),
        "MESSAGE : <MetaVariablesManager> Parsing executable output, format is set to ''"
    };
    for (const std::string& line : expected)
    {
        // The output line holds line feeds, which the capture splits.
        const std::string first = line.substr(0, line.find('\n'));
        // Only the presence of each line is required. Its position is not checked, and further
        // lines are allowed.
        EXPECT_NE(std::find(lines.begin(), lines.end(), first), lines.end()) << first;
    }
}

// One row for each way a run can go. Where the program fails, nothing is returned even if it
// printed usable output first.
TEST_F(CustomSearcherTest, ProgramFailureTable)
{
    Program("json", "echo '{\"A\": \"j\", \"B\": 2}'\n");
    Program("code3", "echo A=1\nexit 3\n");
    // $$ is the shell's own process id, so the script kills itself after printing A=1. The row
    // shows that this output is not used.
    Program("crash", "echo A=1\nkill -SEGV $$\n");
    Program("noisy", "echo oops >&2\necho A=1\n");
    Program("other", "echo B=2\n");
    // Created without Program() and therefore without the execute permission: the file exists but
    // can't be started.
    QFile plain(dir.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    struct Row
    {
        const char* label;
        QString file;
        QVector<QString> parameters;
        QString format;
        const char* variable;
        Values expected;
        QStringList warnings;
    };
    const QString base = dir.path();
    const QString unresolved = QStringLiteral("Cannot resolve variable 'Nope'. Resolving stops.");
    // The format name is case-sensitive, so JSON in capitals is refused. The logged command joins
    // the parameters with spaces, and with none a space remains before the quote, as in "crash '".
    // Output that lacks the requested variable is returned as it is: asking for A gives B=2 and no
    // warning. A name that can't be resolved yields two warnings, one from the resolving and one
    // from the searcher.
    const std::vector<Row> rows = {
        { "json", "[Dir]/json", {}, "json", "A", { { "A", "j" }, { "B", 2 } }, {} },
        { "format in capitals", "[Dir]/json", {}, "JSON", "A", {},
            { "Cannot parse 'JSON' output format" } },
        { "exit code", "[Dir]/code3", { "x", "y" }, "", "A", {},
            { "Process with command '" + base + "/code3 x y' returned exit code 3" } },
        { "crash", "[Dir]/crash", {}, "", "A", {},
            { "Process with command '" + base + "/crash ' crashed" } },
        { "standard error is logged, not parsed", "[Dir]/noisy", {}, "ini", "A", { { "A", 1 } },
            { "Error reading output: 'oops" } },
        { "output omits the variable", "[Dir]/other", {}, "", "A", { { "B", 2 } }, {} },
        { "unsupported variable", "[Dir]/json", {}, "json", "Q", {},
            { "Var 'Q' is not supported by this 'CustomSearcher' searcher" } },
        { "missing file", "[Dir]/none", {}, "", "A", {},
            { "file '" + base + "/none' does not exist" } },
        { "file name not resolved", "[Nope]/json", {}, "", "A", {},
            { unresolved, "customFileName '[Nope]/json' is not resolved." } },
        { "parameter not resolved", "[Dir]/json", { "ok", "[Nope]" }, "", "A", {},
            { unresolved, "Not all metavariables are resolved in 'ok [Nope]'" } },
        { "not executable", "[Dir]/plain", { "p" }, "", "A", {},
            { "Process with command '" + base + "/plain p' has not finished in 30 seconds" } },
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.label);
        LogCapture capture;
        EXPECT_EQ(Run(row.file, row.parameters, row.format, row.variable), row.expected);
        std::vector<std::string> warnings;
        for (const std::string& line : MetaLines(capture))
        {
            // Messages are left out and the level and tag are cut off, so the rows hold only the
            // warning text itself.
            if (line.rfind("WARNING : ", 0) == 0)
                warnings.push_back(
                    line.substr(std::string("WARNING : <MetaVariablesManager> ").size()));
        }
        // A warning with a line feed is split by the capture: the rows hold its first line.
        std::vector<std::string> expected;
        for (const QString& warning : row.warnings)
            expected.push_back(warning.toStdString());
        // Order and number both count, so an unexpected extra warning fails the row.
        EXPECT_EQ(warnings, expected);
    }
}

// Starting a bare name normally means a search along PATH. Here the current folder and PATH each
// hold a prog, and the output tells which one ran.
TEST_F(CustomSearcherTest, RelativeProgramIsTheCheckedFileNotOneOnPath)
{
    Program("prog", "echo A=checked\n");
    QTemporaryDir other;
    ASSERT_TRUE(other.isValid());
    QFile decoy(other.filePath(QStringLiteral("prog")));
    ASSERT_TRUE(decoy.open(QIODevice::WriteOnly));
    decoy.write("#!/bin/sh\necho A=decoy\n");
    decoy.close();
    ASSERT_TRUE(decoy.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // PATH now has only the decoy's folder. The scripts still work, because they name /bin/sh in
    // full and echo is built into the shell.
    TarvoInstaller::Test::ScopedEnvironment path("PATH", other.path().toUtf8());
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    const Values result = Run(QStringLiteral("prog"), {}, QString());
    // The current folder belongs to the whole process, so it is put back before the check, and
    // before the temporary folder is deleted.
    QDir::setCurrent(previous);
    EXPECT_EQ(result, (Values{ { QStringLiteral("A"), QStringLiteral("checked") } }));
}

TEST_F(CustomSearcherTest, ThroughTheManagerOneRunDefinesEverySupportedVariable)
{
    const QString counter = dir.filePath(QStringLiteral("runs"));
    // The script adds a line to the file named by its first argument on each run, so the file
    // counts the runs.
    Program("both",
        "echo x >> \"$1\"\necho '<r><variable name=\"A\" value=\"a\"/><variable name=\"B\" "
        "value=\"3\" type=\"numeric\"/></r>'\n");
    manager.AddSearcher(std::make_shared<CustomSearcher>(&manager, Ids({ "A", "B" }),
        QStringLiteral("[Dir]/both"), QString(), QVector<QString>{ counter }, QStringLiteral("xml"),
        QVector<QString>{ QStringLiteral("cert.pem") }));
    // Looking up A also defines B from the same output, so resolving B needs no second run. The
    // numeric 3 is turned back into text for the result.
    EXPECT_EQ(manager.ResolveAllNames(QStringLiteral("[A]-[B]")), QStringLiteral("a-3"));
    QFile runs(counter);
    ASSERT_TRUE(runs.open(QIODevice::ReadOnly));
    // Exactly one line means exactly one run for the two names.
    EXPECT_EQ(runs.readAll(), QByteArray("x\n"));
}

TEST_F(CustomSearcherTest, WithoutManagerOrWithFunctionOnNonLibrary)
{
    const QString program = Program("prog", "echo A=1\n");
    {
        LogCapture capture;
        // The path is absolute and has nothing to resolve, and the program exists, yet without a
        // manager the searcher returns nothing.
        CustomSearcher searcher(nullptr, Ids({ "A" }), program, QString(), {}, QString(), {});
        EXPECT_TRUE(searcher.Execute(QStringLiteral("A")).isEmpty());
        EXPECT_TRUE(capture.ContainsText(
            "<MetaVariablesManager> Environment is not set for 'CustomSearcher' searcher"));
    }
    LogCapture capture;
    // A function name is given, but the file is a script. It is refused with a warning instead of
    // being run as a program.
    CustomSearcher searcher(&manager, Ids({ "A" }), program, QStringLiteral("Function"), {},
        QString(), {});
    EXPECT_TRUE(searcher.Execute(QStringLiteral("A")).isEmpty());
    EXPECT_EQ(MetaLines(capture).back(),
        ("WARNING : <MetaVariablesManager> Cannot use this 'CustomSearcher' searcher for file '"
            + program + "'")
            .toStdString());
}

TEST_F(CustomSearcherTest, LibraryFunctions)
{
    const QString library = QString::fromUtf8(TARVO_SEARCHER_LIBRARY);
    manager.SetVariable(QStringLiteral("Lib"), library);
    {
        // The library path and the first parameter both contain a variable, so this call covers
        // resolving for each of them; P returns the parameters as the function received them.
        CustomSearcher searcher(&manager, Ids({ "A", "P" }), QStringLiteral("[Lib]"),
            QStringLiteral("TarvoSearchJson"), { QStringLiteral("[Dir]"), QStringLiteral("two") },
            QStringLiteral("json"), {});
        // The first buffer grows with the number of ids: two ids give 2048 here, and the searcher
        // with one id further down starts at 1024.
        EXPECT_EQ(searcher.assumeBufferSize(), 2048);
        LogCapture capture;
        EXPECT_EQ(searcher.Execute(QStringLiteral("A")),
            (Values{ { QStringLiteral("A"), 1 },
                { QStringLiteral("P"), dir.path() + QStringLiteral(" two") } }));
        EXPECT_TRUE(capture.ContainsText(
            ("<MetaVariablesManager> Searching via call to 'TarvoSearchJson' in "
             "dynamic library '"
                + library + "'")
                .toStdString()));
        EXPECT_EQ(MetaLines(capture)[0],
            "MESSAGE : <MetaVariablesManager> Searcher 'CustomSearcher' is called for var 'A'");
    }
    {
        // The 4000 characters of A do not fit into the first 2048 bytes, so the function has to be
        // called again with a larger buffer.
        CustomSearcher searcher(&manager, Ids({ "A", "P" }), library,
            QStringLiteral("TarvoSearchLarge"), { QStringLiteral("p") }, QString(), {});
        EXPECT_EQ(searcher.Execute(QStringLiteral("A")),
            (Values{ { QStringLiteral("A"), QString(4000, QLatin1Char('x')) },
                { QStringLiteral("P"), QStringLiteral("p") } }));
        // The sizes are recorded inside the library. Reading them through a second QLibrary relies
        // on the library still being loaded after Execute, since a fresh load would start with an
        // empty record.
        QLibrary helper(library);
        auto calls = reinterpret_cast<int (*)(int*)>(helper.resolve("TarvoLargeCalls"));
        ASSERT_NE(calls, nullptr);
        int sizes[8] = {};
        // Fills the array with the buffer size of each call and returns their number: first 2048,
        // then the 5000 the function asked for.
        EXPECT_EQ(calls(sizes), 2);
        EXPECT_EQ(sizes[0], 2048);
        EXPECT_EQ(sizes[1], 5000);
    }
    // A regrown buffer is capped: a larger request fails after the first call.
    struct SizeRow
    {
        const char* asked;
        Values expected;
        std::vector<int> sizes;
        std::string error;
    };
    // The limit is inclusive: 1048576 is granted and called again, while one byte more fails with
    // no second call. 2147483647 is the largest 32-bit int, the most extreme request that type can
    // hold.
    const std::vector<SizeRow> sizeRows = {
        { "1048576", { { "A", 1 } }, { 1024, 1048576 }, "" },
        { "1048577", {}, { 1024 },
            "Function 'TarvoSearchAsks' asked for a buffer of 1048577 bytes, more than 1048576" },
        { "2147483647", {}, { 1024 },
            "Function 'TarvoSearchAsks' asked for a buffer of 2147483647 bytes, more than "
            "1048576" },
    };
    QLibrary helper(library);
    auto calls = reinterpret_cast<int (*)(int*)>(helper.resolve("TarvoLargeCalls"));
    ASSERT_NE(calls, nullptr);
    for (const SizeRow& row : sizeRows)
    {
        SCOPED_TRACE(row.asked);
        LogCapture capture;
        CustomSearcher searcher(&manager, Ids({ "A" }), library, QStringLiteral("TarvoSearchAsks"),
            { QString::fromLatin1(row.asked) }, QString(), {});
        EXPECT_EQ(searcher.Execute(QStringLiteral("A")), row.expected);
        int sizes[8] = {};
        const int count = calls(sizes);
        // Each row lists only its own calls, so the library's record has to start afresh between
        // rows.
        EXPECT_EQ(std::vector<int>(sizes, sizes + count), row.sizes);
        const std::vector<std::string> lines = MetaLines(capture);
        const auto errors = std::count_if(lines.begin(), lines.end(),
            [](const std::string& line) { return line.rfind("ERROR : ", 0) == 0; });
        // A successful regrowth logs no error, and a refused one logs a single error, which is
        // also the last line.
        EXPECT_EQ(errors, row.error.empty() ? 0 : 1);
        if (!row.error.empty())
        {
            EXPECT_EQ(lines.back(), "ERROR : <MetaVariablesManager> " + row.error);
        }
    }

    struct Row
    {
        QString file;
        QString function;
        std::string error;
    };
    // The file exists, so the searcher gets as far as loading it, and the failure comes from the
    // dynamic loader.
    QFile fake(dir.filePath(QStringLiteral("libfake.so")));
    ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
    fake.write("not a library");
    fake.close();
    // Three stages can fail: the call returns a nonzero code, the symbol is not found, or the file
    // can't be loaded.
    const std::vector<Row> rows = {
        { library, QStringLiteral("TarvoSearchFails"),
            "Function 'TarvoSearchFails' returned code 7" },
        { library, QStringLiteral("Nope"), "Cannot get address of function 'Nope'" },
        { fake.fileName(), QStringLiteral("F"),
            ("Cannot load dynamic library '" + fake.fileName() + "': ").toStdString() },
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.error);
        LogCapture capture;
        CustomSearcher searcher(&manager, Ids({ "A" }), row.file, row.function, {}, QString(), {});
        EXPECT_TRUE(searcher.Execute(QStringLiteral("A")).isEmpty());
        const std::string last = MetaLines(capture).back();
        // Only the beginning is compared, because the load error goes on with the loader's own
        // text, which differs between systems.
        EXPECT_EQ(last.rfind("ERROR : <MetaVariablesManager> " + row.error, 0), 0u) << last;
    }
}
