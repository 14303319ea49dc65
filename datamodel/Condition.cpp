/*
 * Holds condition text unchanged for others to evaluate; the derived conditions add no behaviour,
 * only distinct types.
 */
#include "datamodel/Condition.h"

namespace TarvoInstaller {
namespace DataModel {

Condition::~Condition() = default;
DetectionCondition::~DetectionCondition() = default;
ExecutionCondition::~ExecutionCondition() = default;

void Condition::SetExpression(QString const& value)
{
    expression = value;
}

QString Condition::GetExpression() const
{
    return expression;
}

} // namespace DataModel
} // namespace TarvoInstaller
