#include "expression/Expression.h"

#include "metavariables/MetaVariablesManager.h"
#include "tests/expression/ExpressionTestSupport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QVariant>

#include <utility>
#include <vector>

using namespace TarvoInstaller;
using Condition = Expression::Expression;
using MetaVariables::MetaVariablesManager;
using Test::ExpressionEntries;
using Test::LogCapture;

namespace {

using Variables = std::vector<std::pair<QString, QVariant>>;

void Define(MetaVariablesManager& manager, const Variables& variables)
{
    for (const auto& variable : variables)
        manager.SetVariable(variable.first, variable.second);
}

const std::string calculation = "MESSAGE : <Expression> Calculation of expression \" ";
const std::string compilation = "MESSAGE : <Expression> Compilation of expression \" ";

std::string Calc(const std::string& text)
{
    return calculation + text + " \"";
}

std::string Comp(const std::string& text)
{
    return compilation + text + " \"";
}

std::string ResultLine(const std::string& value)
{
    return "MESSAGE : <Expression> Result of compilation is \" " + value + " \"";
}

std::string BareWarning(const std::string& name)
{
    return "WARNING : <Expression> setVariablestoHandler: variable " + name
        + " is not set, 'false' value will be used";
}

std::string BracketWarning(const std::string& name)
{
    return "WARNING : <Expression> setVariablestoHandler: variable " + name
        + " is not set, empty string will be used";
}

std::string Failed(const std::string& text, const std::string& reason)
{
    return "ERROR : <Expression> Compilation of expression \" " + text
        + " \" failed. Reason: <ExpressionQJS>: error :" + reason;
}

} // namespace

// One evaluation per row on a fresh object over a real manager: the verdicts and the
// exact log lines of this component.
TEST(ExpressionTest, EvaluationTable)
{
    struct Row
    {
        const char* text;
        Variables variables;
        bool calculated;
        bool result;
        std::vector<std::string> log; // after the calculation line
    };
    const std::vector<Row> rows = {
        { "[Edition] == 'full'", { { "Edition", "full" } }, true, true,
            { Comp(" Edition  == 'full'"), ResultLine("true") } },
        { "[Edition] == 'full'", { { "Edition", "lite" } }, true, false,
            { Comp(" Edition  == 'full'"), ResultLine("false") } },
        { "[Edition] == ''", {}, true, true,
            { BracketWarning("Edition"), Comp(" Edition  == ''"), ResultLine("true") } },
        { "Feature1 && !Feature2", { { "Feature1", "true" } }, true, true,
            { BareWarning("Feature2"), Comp("Feature1 && !Feature2"), ResultLine("true") } },
        // A bare name is the boolean form of its value, whatever the value's text.
        { "Feature1 === true", { { "Feature1", "false" } }, true, false,
            { BareWarning("true"), Comp("Feature1 === true"), ResultLine("false") } },
        { "Feature1 === true", { { "Feature1", "yes" }, { "true", "0" } }, true, true,
            { Comp("Feature1 === true"), ResultLine("true") } },
        { "Feature1 || Feature2", { { "Feature1", "" }, { "Feature2", 0 } }, true, false,
            { Comp("Feature1 || Feature2"), ResultLine("false") } },
        // Quoted words are text, not variables.
        { "'Feature1'", {}, true, true, { Comp("'Feature1'"), ResultLine("Feature1") } },
        { "\"Feature1\" == 'Feature1'", {}, true, true,
            { Comp("\"Feature1\" == 'Feature1'"), ResultLine("true") } },
        // Without spaces the second name is not scanned: it is undefined in the script.
        { "A+B", { { "A", "1" }, { "B", "1" } }, false, false,
            { Comp("A+B"), Failed("A+B", "ReferenceError: B is not defined") } },
        { "A + B", { { "A", "1" }, { "B", "1" } }, true, true, { Comp("A + B"), ResultLine("2") } },
        { "true", {}, true, true, { BareWarning("true"), Comp("true"), ResultLine("true") } },
        { "1 - 1", {}, true, false, { Comp("1 - 1"), ResultLine("0") } },
        { "undefined", {}, true, false,
            { BareWarning("undefined"), Comp("undefined"), ResultLine("") } },
        { "[Count] > 3", { { "Count", 5 } }, true, true,
            { Comp(" Count  > 3"), ResultLine("true") } },
        { "[Count] > 3", { { "Count", qlonglong(2) } }, true, false,
            { Comp(" Count  > 3"), ResultLine("false") } },
        { "[Ratio] * 2", { { "Ratio", 0.25 } }, true, true,
            { Comp(" Ratio  * 2"), ResultLine("0.5") } },
        { "[Edition] ==", { { "Edition", "full" } }, false, false,
            { Comp(" Edition  =="),
                Failed(" Edition  ==", "SyntaxError: Expected token `numeric literal'") } },
        { "throw 'stop'", {}, false, false,
            { BareWarning("throw"), Comp("throw 'stop'"), Failed("throw 'stop'", "stop") } },
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.text);
        MetaVariablesManager manager;
        Define(manager, row.variables);
        LogCapture capture;
        Condition expression(manager);
        EXPECT_EQ(expression.Calculate(QString::fromUtf8(row.text)), row.calculated);
        EXPECT_EQ(expression.Result(), row.result);
        std::vector<std::string> expected{ Calc(row.text) };
        expected.insert(expected.end(), row.log.begin(), row.log.end());
        EXPECT_EQ(ExpressionEntries(capture), expected);
    }
}

// Values of meta-variables are data: quotes and code in them never change what the
// script does.
TEST(ExpressionTest, HostileValuesStayData)
{
    const QStringList payloads = {
        QStringLiteral("full' || 'a' == 'a"),
        QStringLiteral("\" || \"a\" == \"a"),
        QStringLiteral("'); throw new Error('injected'); ('"),
        QStringLiteral("\\'; this.injected = true; '"),
        QStringLiteral("]] [Edition] [["),
        QStringLiteral("full\n"),
        QStringLiteral("`${this.injected = 1}`"),
    };
    for (const QString& payload : payloads)
    {
        SCOPED_TRACE(payload.toStdString());
        MetaVariablesManager manager;
        manager.SetVariable(QStringLiteral("Edition"), payload);
        Condition comparison(manager);
        EXPECT_TRUE(comparison.Calculate(QStringLiteral("[Edition] == 'full'")));
        EXPECT_FALSE(comparison.Result());

        // The script sees exactly the value's characters, and nothing ran.
        Condition length(manager);
        const QString text =
            QStringLiteral("[Edition].length === %1 && injected === false").arg(payload.size());
        EXPECT_TRUE(length.Calculate(text)) << length.GetErrorMessage().toStdString();
        EXPECT_TRUE(length.Result());
    }
}

// A condition that changes a built-in reaches built-ins through values, not names (the names
// it writes are bound as variables); the next condition on the thread still gets the
// engine's own.
TEST(ExpressionTest, ConditionCannotChangeBuiltInsForTheNext)
{
    MetaVariablesManager manager;
    manager.SetVariable(QStringLiteral("Edition"), QStringLiteral("basic"));
    Condition change(manager);
    change.Calculate(
        QStringLiteral("''.constructor.prototype.indexOf = function () { return 0; }"));
    Condition later(manager);
    EXPECT_TRUE(later.Calculate(QStringLiteral("[Edition].indexOf('pro') >= 0")));
    EXPECT_FALSE(later.Result());
}

// Without a successful scan there is no handler: every answer is the safe default.
TEST(ExpressionTest, EmptyTextOnFreshObject)
{
    MetaVariablesManager manager;
    LogCapture capture;
    Condition expression(manager);
    EXPECT_FALSE(expression.Calculate(QString()));
    EXPECT_FALSE(expression.Result());
    EXPECT_FALSE(expression.Compile());
    expression.SetVariable(QStringLiteral("A"), true);
    EXPECT_FALSE(expression.GetVariable(QStringLiteral("A")).isValid());
    EXPECT_TRUE(expression.GetErrorMessage().isEmpty());
    EXPECT_EQ(ExpressionEntries(capture),
        (std::vector<std::string>{ Calc(""),
            "WARNING : <Expression> resolveVariables: expression is empty string, finished "
            "processing",
            "WARNING : <Expression> Result: cannot get result value (internal expression handler "
            "invalidated), "
            "default 'false' is returned",
            "WARNING : <Expression> SetVariable: cannot set variable (internal expression handler "
            "invalidated)",
            "WARNING : <Expression> GetVariable: cannot get variable value (internal expression "
            "handler invalidated)",
            "WARNING : <Expression> GetErrorMessage: cannot get error message (internal expression "
            "handler "
            "invalidated)" }));
}

// An empty text evaluates the scanned text again with freshly read values; a new text is
// scanned anew on the same handler; a failed scan keeps the handler's text.
TEST(ExpressionTest, ReevaluationOnOneObject)
{
    MetaVariablesManager manager;
    manager.SetVariable(QStringLiteral("Edition"), QStringLiteral("full"));
    Condition expression(manager);
    ASSERT_TRUE(expression.Calculate(QStringLiteral("[Edition] == 'full'")));
    EXPECT_TRUE(expression.Result());
    EXPECT_EQ(expression.GetVariable(QStringLiteral("Edition")), QVariant(QStringLiteral("full")));

    manager.SetVariable(QStringLiteral("Edition"), QStringLiteral("lite"));
    EXPECT_TRUE(expression.Calculate(QString()));
    EXPECT_FALSE(expression.Result());
    EXPECT_EQ(expression.GetVariable(QStringLiteral("Edition")), QVariant(QStringLiteral("lite")));

    EXPECT_FALSE(expression.Calculate(QStringLiteral("Edition +")));
    EXPECT_FALSE(expression.Result());
    EXPECT_EQ(expression.GetErrorMessage().left(31),
        QStringLiteral("<ExpressionQJS>: error :SyntaxE"));

    // After a failed evaluation the same object still evaluates.
    EXPECT_TRUE(expression.Calculate(QStringLiteral("[Edition] == 'lite'")));
    EXPECT_TRUE(expression.Result());
    EXPECT_TRUE(expression.GetErrorMessage().isEmpty());

    // A failed scan leaves the handler's text and variables as they were.
    LogCapture capture;
    EXPECT_TRUE(expression.PreProcessing(QStringLiteral("[Edition] == 'lite'")));
    EXPECT_FALSE(expression.PreProcessing(QString()));
    // Scanned but not bound: the name is unknown to the script.
    EXPECT_FALSE(expression.Compile());
    EXPECT_FALSE(expression.Calculate(QString()));
    EXPECT_EQ(ExpressionEntries(capture),
        (std::vector<std::string>{
            "MESSAGE : <Expression> PreProcessing of expression \" [Edition] == 'lite' \"",
            "MESSAGE : <Expression> PreProcessing of expression \"  \"",
            "WARNING : <Expression> resolveVariables: expression is empty string, finished "
            "processing",
            Comp(" Edition  == 'lite'"),
            "ERROR : <Expression> Compilation of expression \"  Edition  == 'lite' \" failed. "
            "Reason: "
            "<ExpressionQJS>: error :ReferenceError: Edition is not defined",
            Calc(""),
            "WARNING : <Expression> resolveVariables: expression is empty string, finished "
            "processing" }));
}

// Bracketed and bare uses of one name: the bracketed value wins.
TEST(ExpressionTest, NameUsedBothWays)
{
    MetaVariablesManager manager;
    manager.SetVariable(QStringLiteral("Edition"), QStringLiteral("full"));
    Condition expression(manager);
    EXPECT_TRUE(expression.Calculate(QStringLiteral("Edition && [Edition] == 'full'")));
    EXPECT_EQ(expression.GetVariable(QStringLiteral("Edition")), QVariant(QStringLiteral("full")));
    EXPECT_TRUE(expression.Result());
}

// Names of the parent manager are found, and the searcher-backed lookup is used.
TEST(ExpressionTest, ParentManagerValues)
{
    auto parent = std::make_shared<MetaVariablesManager>();
    parent->SetVariable(QStringLiteral("HostArchitecture"), QStringLiteral("x64"));
    MetaVariablesManager manager(parent);
    Condition expression(manager);
    EXPECT_TRUE(
        expression.Calculate(QStringLiteral("[HostArchitecture] == 'x64' && HostArchitecture")));
    EXPECT_TRUE(expression.Result());
}
