#pragma once

// A manifest condition: a script expression whose names are meta-variables.
//
//   Expression::Expression condition(manager);
//   condition.Calculate(text);           // false: the text could not be evaluated
//   const bool met = condition.Result(); // false after a failed evaluation
//
// A bare name (Feature) becomes the boolean form of its meta-variable, false when the
// variable is undefined; a bracketed name ([Edition]) carries the variable's value as it
// is, an empty string when undefined. Names inside quotes are text, not variables. Values
// are handed to the script engine as values, never written into the script text.
// Used by one thread at a time; each thread evaluates in its own engine.

#include "expression/IExpression.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace TarvoInstaller {
namespace MetaVariables {
class MetaVariablesManager;
}

namespace Expression {

class Expression
{
public:
    explicit Expression(MetaVariables::MetaVariablesManager& manager);
    virtual ~Expression();

    Expression(const Expression&) = delete;
    Expression& operator=(const Expression&) = delete;

    // Scans the text, binds its names and evaluates it; true when the evaluation ran
    // without error. An empty text after an earlier successful scan evaluates that
    // earlier text again with freshly read values.
    bool Calculate(const QString& expression);
    // The last evaluation's value as a boolean; false when there is none.
    bool Result();
    // Evaluates the handler's current text with its current variables.
    bool Compile();

    bool PreProcessing(const QString& expression);
    // Collects the bracketed and bare names of the text and hands the handler the text
    // with its brackets turned into spaces and an empty variable table.
    bool resolveVariables(const QString& expression);
    // Gives every scanned name its value from the meta-variables.
    void setVariablestoHandler();

    void SetVariable(const QString& name, const QVariant& value);
    QVariant GetVariable(const QString& name);
    QString GetErrorMessage();

    static IExpression* CreateHandler();

private:
    MetaVariables::MetaVariablesManager& manager;
    std::unique_ptr<IExpression> handler;
    QStringList bracketedNames;
    QStringList bareNames;
    bool resolved = false;
};

} // namespace Expression
} // namespace TarvoInstaller
