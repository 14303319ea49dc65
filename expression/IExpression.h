#pragma once

// An evaluator of one expression text over a table of named values.

#include <QHash>
#include <QString>
#include <QVariant>

namespace TarvoInstaller {
namespace Expression {

class IExpression
{
public:
    // Sets the text and replaces the whole variable table.
    virtual void Initialize(const QString& expression,
        const QHash<QString, QVariant>& variables) = 0;
    // Evaluates the text with the table; false (and an error message) on failure.
    virtual bool Compile() = 0;
    // The last evaluation's value; invalid after a failed one.
    virtual QVariant Value() = 0;
    virtual void SetExpression(const QString& expression) = 0;
    virtual QString GetExpression() = 0;
    virtual void SetVariable(const QString& name, const QVariant& value) = 0;
    // Invalid when the name is absent.
    virtual QVariant GetVariable(const QString& name) = 0;
    virtual bool IsVariableSet(const QString& name) = 0;
    virtual QHash<QString, QVariant> GetVariables() = 0;
    virtual QString GetErrorMessage() = 0;
    virtual ~IExpression() = default;
};

} // namespace Expression
} // namespace TarvoInstaller
