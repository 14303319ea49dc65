#pragma once

// Evaluates an expression text as a script in the calling thread's own script engine.
// Variables reach the script as properties of the engine's global object, never as part
// of its text, so a value is always data. Every evaluation starts from the engine's own
// built-ins: they are frozen when the engine is made, and the global properties that
// earlier evaluations on the thread added or changed are removed or restored first. An
// evaluation that does not end within the time limit is interrupted and fails.

#include "expression/IExpression.h"

namespace TarvoInstaller {
namespace Expression {

class ExpressionQJS : public IExpression
{
public:
    // An evaluation that runs longer is interrupted and fails.
    static constexpr int defaultTimeLimit = 10000;
    // For every thread from now on, in milliseconds; 0 or less restores the default.
    static void SetTimeLimit(int milliseconds);

    void Initialize(const QString& expression, const QHash<QString, QVariant>& variables) override;
    bool Compile() override;
    QVariant Value() override;
    void SetExpression(const QString& expression) override;
    QString GetExpression() override;
    void SetVariable(const QString& name, const QVariant& value) override;
    QVariant GetVariable(const QString& name) override;
    bool IsVariableSet(const QString& name) override;
    QHash<QString, QVariant> GetVariables() override;
    QString GetErrorMessage() override;

private:
    bool Evaluate();

    QString expression;
    QHash<QString, QVariant> variables;
    QVariant result;
    QString errorMessage;
};

} // namespace Expression
} // namespace TarvoInstaller
