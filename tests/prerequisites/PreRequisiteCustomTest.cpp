/*
 * Runs custom checks in their three forms, a program, a library function and an expression, and
 * compares which ids they report and with which type. Record builds the manifest entry, Answer
 * executes it and reduces the results to a map from id to type. An id in the answer counts as a
 * failed condition, and an empty map means that nothing was reported. Answer clears the shared log
 * capture on each call, so log expectations refer to the latest run only.
 */
#include "prerequisites/PreRequisiteCustom.h"

#include "metavariables/MetaVariablesManager.h"
#include "tests/prerequisites/PreRequisitesTestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <map>
#include <unistd.h>

using namespace TarvoInstaller;
using namespace TarvoInstaller::PreRequisiteManager;
using Core::InstallMode;
using DataModel::PreRequisiteType;
using Sequence = DataModel::PreRequisiteSequence;

namespace {

using Found = std::map<std::string, PreRequisiteType>;

// Critical for a and Warning for b let a test see whether an id kept its own type. A file name
// alone makes a program check, a file name with a function a library check, and empty names with
// an expression an expression check.
DataModel::CustomPreRequisite Record(const QString& fileName, const QString& function,
    const QStringList& parameters, const QString& expression = QString())
{
    DataModel::CustomPreRequisite record;
    record.PushBackPreRequisiteId(QStringLiteral("a"), PreRequisiteType::Critical);
    record.PushBackPreRequisiteId(QStringLiteral("b"), PreRequisiteType::Warning);
    record.PushBackExecuteAtMode(InstallMode::Install);
    record.PushBackExecuteAtSequence(Sequence::AfterLoading);
    record.SetFileName(fileName);
    record.SetFunction(function);
    record.SetExpression(expression);
    for (const QString& parameter : parameters)
        record.PushBackParameter(parameter);
    return record;
}

// The variable Answer holds "a;b", so a parameter written as [Answer] reaches the check as both
// ids. Ids passed in executed count as done, and the full results are copied out only if the
// caller supplies a place for them.
Found Answer(const DataModel::CustomPreRequisite& record, TarvoInstaller::Test::LogCapture& capture,
    const QSet<QString>& executed = {}, ExecutedPrerequisites* all = nullptr)
{
    MetaVariables::MetaVariablesManager manager;
    manager.SetVariable(QStringLiteral("Answer"), QStringLiteral("a;b"));
    PreRequisiteCustom check({}, record);
    capture.Clear();
    const ExecutedPrerequisites results =
        check.Execute(manager, InstallMode::Install, Sequence::AfterLoading, executed);
    if (all)
        *all = results;
    Found found;
    for (auto it = results.cbegin(); it != results.cend(); ++it)
        found[it.key().toStdString()] = it.value().preRequisiteId.GetType();
    return found;
}

class PreRequisiteCustomTest : public ::testing::Test
{
protected:
    QString Script(const char* name, const QByteArray& body, QFile::Permissions extra = {})
    {
        const QString path = folder.filePath(QLatin1String(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n" + body + "\n");
        // Closing writes out the buffered text and must come before the run, since Linux refuses
        // to execute a file that is still open for writing.
        file.close();
        // Sets the permissions explicitly, so the umask of the test run cannot remove the write
        // right for others that one row asks for.
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | extra);
        return path;
    }

    QTemporaryDir folder;
    TarvoInstaller::Test::LogCapture capture;
};

TEST_F(PreRequisiteCustomTest, ProgramAnswers)
{
    // The row with a program others can change depends on this: run as root, the check is expected
    // to fail, while for an ordinary user the same program runs and its empty answer reports
    // nothing.
    const bool root = ::geteuid() == 0;
    const Found none;
    // What a check that could not be carried out reports: both ids, with a lowered from Critical
    // to Warning.
    const Found bothWarnings{ { "a", PreRequisiteType::Warning },
        { "b", PreRequisiteType::Warning } };
    // Answers are split at the semicolon without trimming, so "a; b" yields "a" and " b", and the
    // latter matches no id. Standard error is read along with standard output, and the line break
    // between them becomes a blank, giving the single element "a b". Exit code 3 discards the
    // answer, whereas a crash or a missing program counts as a failed check. The relative row
    // names a script that does exist in the folder, yet it is not run.
    const struct
    {
        const char* name;
        QString program;
        QStringList parameters;
        Found found;
        std::string line;
    } rows[] = {
        { "an id in other letter case", Script("upper", "echo B"), {},
            { { "b", PreRequisiteType::Warning } }, "MESSAGE : Check for id = [a] skipped" },
        { "a blank after the separator belongs to the next id", Script("spaced", "echo 'a; b'"), {},
            { { "a", PreRequisiteType::Critical } }, "MESSAGE :  b" },
        { "two lines become one element", Script("lines", "echo a; echo b >&2"), {}, none,
            "MESSAGE : a b" },
        { "parameters as arguments, templates resolved", Script("args", "echo \"$1\""),
            { "[Answer]" },
            { { "a", PreRequisiteType::Critical }, { "b", PreRequisiteType::Warning } },
            "MESSAGE : b" },
        { "an empty answer", Script("silent", "true"), {}, none,
            "MESSAGE : ===== Output list end =====" },
        { "exit 3 is no verdict", Script("three", "echo a; exit 3"), {}, none,
            "WARNING : Custom preRequisite finished with unsuccessful exit code '3'." },
        { "a program that crashes", Script("crash", "echo a; kill -SEGV $$"), {}, bothWarnings,
            "MESSAGE : Check for id = [b] failed" },
        { "a missing program", folder.filePath(QStringLiteral("missing")), {}, bothWarnings,
            "MESSAGE : Check for id = [a] failed" },
        { "a relative path", QStringLiteral("upper"), {}, bothWarnings,
            "ERROR : Custom prerequisite file 'upper' is not an absolute path; the check is not "
            "run" },
        { "a program others can change", Script("shared", "true", QFile::WriteOther), {},
            root ? bothWarnings : none,
            root ? "MESSAGE : Check for id = [a] failed" : "MESSAGE : Check for id = [a] skipped" },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Answer(Record(row.program, QString(), row.parameters), capture), row.found);
        EXPECT_TRUE(TarvoInstaller::Test::HasLine(capture, row.line)) << row.line;
    }
    // The script answers with both ids, but a is marked as executed, so only b comes back. With no
    // message in the manifest, title and description are templates built from the id.
    ExecutedPrerequisites results;
    Answer(Record(Script("both", "echo 'a;b'"), QString(), {}), capture, { QStringLiteral("a") },
        &results);
    EXPECT_EQ(results.keys(), QStringList{ QStringLiteral("b") });
    EXPECT_EQ(results.value(QStringLiteral("b")).title, QStringLiteral("[b Title]"));
    EXPECT_EQ(results.value(QStringLiteral("b")).description, QStringLiteral("[b Description]"));
    // With both ids executed there is neither a result nor a log line, although the script would
    // answer a.
    EXPECT_TRUE(
        Answer(Record(Script("again", "echo a"), QString(), {}), capture, { "a", "b" }).empty());
    EXPECT_TRUE(capture.Entries().empty());
}

TEST_F(PreRequisiteCustomTest, TextsComeFromTheManifestsMessages)
{
    DataModel::LocalizedResource texts;
    texts.SetTitle(QStringLiteral("b says [Answer]"));
    texts.SetDescription(QStringLiteral("in general"));
    texts.SetRemoveDescription(QStringLiteral("when removing"));
    DataModel::PreRequisiteMessage message;
    message.SetId(QStringLiteral("b"));
    message.PushBackLocalizedResource(texts);
    // Remove has a description of its own here, while Install and Download fall back to the
    // general one.
    const struct
    {
        InstallMode mode;
        const char* description;
    } rows[] = { { InstallMode::Remove, "when removing" }, { InstallMode::Install, "in general" },
        { InstallMode::Download, "in general" } };
    for (const auto& row : rows)
        EXPECT_EQ(PreRequisiteCustom::GetDescription(message, row.mode),
            QLatin1String(row.description));

    MetaVariables::MetaVariablesManager manager;
    manager.SetVariable(QStringLiteral("Answer"), QStringLiteral("no"));
    PreRequisiteCustom check({ { QStringLiteral("b"), message } },
        Record(Script("b", "echo b"), QString(), {}));
    const PreRequisiteResult result =
        TarvoInstaller::Test::Only(check.Execute(manager, InstallMode::Install,
                                       Sequence::AfterLoading, {}),
            "b");
    // The title from the message is resolved with the manager's variables, so "b says [Answer]"
    // becomes "b says no".
    EXPECT_EQ(result.title, QStringLiteral("b says no"));
    EXPECT_EQ(result.description, QStringLiteral("in general"));
    EXPECT_EQ(result.preRequisiteId.GetType(), PreRequisiteType::Warning);
}

TEST_F(PreRequisiteCustomTest, ExpressionAnswers)
{
    // An expression can only be true or false, so a true one reports just a, the first id, with
    // its own type. False and a syntax error both report nothing, and only the log tells them
    // apart.
    const struct
    {
        const char* expression;
        Found found;
    } rows[] = {
        { "[Answer] == 'a;b'", { { "a", PreRequisiteType::Critical } } },
        { "[Answer] == 'no'", {} },
        { "syntax (", {} },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.expression);
        EXPECT_EQ(Answer(Record(QString(), QString(), {}, QString::fromLatin1(row.expression)),
                      capture),
            row.found);
    }
    // Looks at the log of the last row alone, so the syntax error has to stay at the end of the
    // table.
    EXPECT_TRUE(TarvoInstaller::Test::HasLine(capture,
        "WARNING : Custom preRequisite finished with unsuccessful exit code '1'."));
}

TEST_F(PreRequisiteCustomTest, LibraryAnswers)
{
    const QString library = QStringLiteral(CUSTOM_CHECK_LIBRARY);
    // Regrow answers "a" into a buffer below 100000 bytes and asks for more. Only b is expected,
    // so the first answer is dropped, the function is called again, and the 99990 blanks before b
    // are ignored. Greedy asks for 2 * 1024 * 1024 = 2097152 bytes, above the limit of 1048576,
    // and is turned down even though it returns 0.
    const struct
    {
        const char* function;
        QString file;
        Found found;
        std::string line;
    } rows[] = {
        { "Echo", library,
            { { "a", PreRequisiteType::Critical }, { "b", PreRequisiteType::Warning } },
            "MESSAGE : a" },
        { "Regrow", library, { { "b", PreRequisiteType::Warning } }, "MESSAGE : b" },
        { "Greedy", library, {},
            "ERROR : Custom prerequisite function 'Greedy' asks for a buffer of 2097152 bytes, "
            "more than 1048576" },
        { "Missing", library, {},
            "WARNING : Custom preRequisite finished with unsuccessful exit code '1'." },
        { "Echo", folder.filePath(QStringLiteral("missing.so")), {},
            "WARNING : Custom preRequisite finished with unsuccessful exit code '1'." },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.function);
        EXPECT_EQ(Answer(Record(row.file, QLatin1String(row.function), { "[Answer]" }), capture),
            row.found);
        EXPECT_TRUE(TarvoInstaller::Test::HasLine(capture, row.line)) << row.line;
    }
    // Reads the log left by the last row, the missing library, which must therefore stay last.
    // Only the start of the line is compared, as the text after it comes from the loader.
    bool loaderLine = false;
    for (const std::string& line : capture.Entries())
        loaderLine |=
            line.rfind("ERROR : Failed to execute custom prerequisite Cannot load dynamic library",
                0)
            == 0;
    EXPECT_TRUE(loaderLine);
}

} // namespace
