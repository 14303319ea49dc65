#pragma once

// Condition expressions. The installer never parses one: the text is stored unchanged and
// handed to the expression evaluator or to the detection logic.

#include <QString>

namespace TarvoInstaller {
namespace DataModel {

// Concrete: shortcuts and IDE plug-ins hold plain conditions.
class Condition
{
public:
    Condition() = default;
    Condition(Condition const&) = default;
    Condition& operator=(Condition const&) = default;
    Condition(Condition&&) = default;
    Condition& operator=(Condition&&) = default;

    // Stored unchanged: no check, no trimming, no evaluation.
    virtual void SetExpression(QString const& value);
    virtual QString GetExpression() const;
    virtual ~Condition();

private:
    QString expression;
};

// A component manifest's test of whether the component is already installed.
class DetectionCondition : public Condition
{
public:
    DetectionCondition() = default;
    DetectionCondition(DetectionCondition const&) = default;
    DetectionCondition& operator=(DetectionCondition const&) = default;
    DetectionCondition(DetectionCondition&&) = default;
    DetectionCondition& operator=(DetectionCondition&&) = default;
    ~DetectionCondition() override;
};

// When a custom action runs.
class ExecutionCondition : public Condition
{
public:
    ExecutionCondition() = default;
    ExecutionCondition(ExecutionCondition const&) = default;
    ExecutionCondition& operator=(ExecutionCondition const&) = default;
    ExecutionCondition(ExecutionCondition&&) = default;
    ExecutionCondition& operator=(ExecutionCondition&&) = default;
    ~ExecutionCondition() override;
};

} // namespace DataModel
} // namespace TarvoInstaller
