/*
 * Checks how a condition text over meta variables turns into true, false, no condition or a failed
 * evaluation. A table sends texts through a DetectConditionHandler and counts in the captured log
 * how often the expression was calculated. Two more tests hand over conditions of other kinds, one
 * through its base class, and set a variable between building the handler and calling Evaluate.
 */
#include "packagemanagercommon/ConditionHandler.h"

#include "datamodel/Condition.h"
#include "metavariables/MetaVariablesManager.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>

using namespace TarvoInstaller;
using namespace TarvoInstaller::PackageManagerCommon;
using MetaVariables::MetaVariablesManager;
using Test::LogCapture;

namespace {

const std::string calculationPrefix = "<Expression> Calculation of expression";

int CalculationLines(const LogCapture& capture)
{
    // The " : " in front ties the match to the start of a message, right after its level, so a
    // line that quotes the prefix further on is not counted.
    return static_cast<int>(capture.EntriesContaining(" : " + calculationPrefix).size());
}

TEST(ConditionHandlerTest, EvaluatesOverMetaVariables)
{
    struct Row
    {
        const char* expression;
        ConditionResult expected;
        int calculations; // how often the evaluator ran
    };
    // The text ending in "|| (true" would become balanced and true if it were simply pasted
    // between parentheses, so the expected failure rules that out.
    const Row rows[] = {
        { "", NoCondition, 0 }, { "Installed", ConditionTrue, 1 },
        { "!Installed", ConditionFalse, 1 },
        { "Missing", ConditionFalse, 1 }, // an undefined bare name is false, not a failure
        { "[Edition] == 'pro'", ConditionTrue, 1 }, { "[Edition] == 'home'", ConditionFalse, 1 },
        { "'[Edition]' == 'pro'", ConditionFalse, 1 }, // quoted names are text
        { "[Edition] == 'pro') || (true", EvaluationFailed, 1 },
        { "Installed &&", EvaluationFailed, 1 },
        { " ", ConditionFalse, 1 }, // whitespace is a text: it runs and yields no true value
    };
    MetaVariablesManager variables;
    variables.SetVariable(QStringLiteral("Installed"), true);
    variables.SetVariable(QStringLiteral("Edition"), QStringLiteral("pro"));
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.expression);
        // A new capture for each row keeps the count at 0 or 1 instead of adding up over the
        // table.
        LogCapture capture;
        DataModel::DetectionCondition condition;
        condition.SetExpression(QString::fromUtf8(row.expression));
        DetectConditionHandler handler(condition, variables);
        EXPECT_EQ(handler.Evaluate(), row.expected);
        EXPECT_EQ(CalculationLines(capture), row.calculations);
    }
}

TEST(ConditionHandlerTest, TakesTheTextOfAnyConditionKind)
{
    MetaVariablesManager variables;
    variables.SetVariable(QStringLiteral("Count"), 3);
    DataModel::Condition plain;
    plain.SetExpression(QStringLiteral("[Count] > 2"));
    DataModel::ExecutionCondition execution;
    execution.SetExpression(QStringLiteral("[Count] > 5"));
    const DataModel::Condition& base = execution;

    ConditionHandler onPlain(plain, variables);
    ConditionHandler onExecution(base, variables);
    EXPECT_EQ(onPlain.Evaluate(), ConditionTrue);
    EXPECT_EQ(onExecution.Evaluate(), ConditionFalse);
}

TEST(ConditionHandlerTest, ReadsVariablesWhenEvaluatedNotWhenBuilt)
{
    MetaVariablesManager variables;
    DataModel::DetectionCondition condition;
    condition.SetExpression(QStringLiteral("[Edition] == 'pro'"));
    ConditionHandler handler(condition, variables);
    // Set after the handler exists: a handler that took its values when built would have no
    // Edition to compare with 'pro'.
    variables.SetVariable(QStringLiteral("Edition"), QStringLiteral("pro"));
    EXPECT_EQ(handler.Evaluate(), ConditionTrue);
}

} // namespace
