#pragma once

// Evaluates one manifest condition over meta-variables. A handler lives for one
// evaluation: build it, call Evaluate once, drop it.

#include "expression/Expression.h"

#include <QString>

namespace TarvoInstaller {
namespace DataModel {
class Condition;
}
namespace MetaVariables {
class MetaVariablesManager;
}

namespace PackageManagerCommon {

// The outcome of ConditionHandler::Evaluate; the values are part of the interface.
enum ConditionResult : int
{
    NoCondition = 0, // the expression text is empty
    EvaluationFailed = 1, // the expression could not be prepared or run
    ConditionTrue = 2,
    ConditionFalse = 3
};

class ConditionHandler
{
public:
    // Takes the condition's text (GetExpression is virtual: any condition kind works).
    ConditionHandler(const DataModel::Condition& condition,
        MetaVariables::MetaVariablesManager& variables);

    // An empty text gives NoCondition without running the evaluator.
    virtual ConditionResult Evaluate();
    virtual ~ConditionHandler();

    ConditionHandler(const ConditionHandler&) = delete;
    ConditionHandler& operator=(const ConditionHandler&) = delete;

protected:
    const QString conditionExpression;
    Expression::Expression evaluator;
};

// The handler of a package's detection condition.
class DetectConditionHandler : public ConditionHandler
{
public:
    using ConditionHandler::ConditionHandler;
    ~DetectConditionHandler() override;
};

} // namespace PackageManagerCommon
} // namespace TarvoInstaller
