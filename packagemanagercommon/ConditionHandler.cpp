/*
 * Keeps a condition's expression text from construction on and turns one evaluator run into four
 * outcomes, so a caller can tell an absent condition and a failed run apart from a false one.
 */
#include "packagemanagercommon/ConditionHandler.h"

#include "datamodel/Condition.h"

namespace TarvoInstaller {
namespace PackageManagerCommon {

ConditionHandler::ConditionHandler(const DataModel::Condition& condition,
    MetaVariables::MetaVariablesManager& variables)
    : conditionExpression(condition.GetExpression())
    , evaluator(variables)
{
}

ConditionHandler::~ConditionHandler() = default;

ConditionResult ConditionHandler::Evaluate()
{
    if (conditionExpression.isEmpty())
        return NoCondition;
    // Result is read only after Calculate succeeds; a failed run must not pass for ConditionFalse.
    if (!evaluator.Calculate(conditionExpression))
        return EvaluationFailed;
    return evaluator.Result() ? ConditionTrue : ConditionFalse;
}

DetectConditionHandler::~DetectConditionHandler() = default;

} // namespace PackageManagerCommon
} // namespace TarvoInstaller
