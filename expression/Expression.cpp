/*
 * Turns a condition text into a script evaluation. resolveVariables sorts names into bare and
 * bracketed ones and gives the handler the text, setVariablestoHandler binds values read from the
 * manager, and Compile runs the handler; Calculate does the three in that order. Callers that go
 * step by step must keep this order, since a successful scan empties the variable table. The first
 * successful scan creates the handler, which later ones reuse.
 */
#include "expression/Expression.h"

#include "core/Log.h"
#include "expression/ExpressionQJS.h"
#include "expression/ExpressionTexts.h"
#include "metavariables/MetaVariablesManager.h"

#include <QChar>
#include <QRegExp>

namespace TarvoInstaller {
namespace Expression {

namespace {

bool IsQuote(const QString& character)
{
    return character == QLatin1String("\"") || character == QLatin1String("'");
}

bool IsDefined(const QVariant& value)
{
    // A variant can be valid and still hold a null value; both cases count as undefined.
    return value.isValid() && !value.isNull();
}

} // namespace

Expression::Expression(MetaVariables::MetaVariablesManager& manager)
    : manager(manager)
{
}

Expression::~Expression() = default;

bool Expression::Calculate(const QString& expression)
{
    Core::Log::LogMessage(QString::fromLatin1(Texts::calculation).arg(expression));
    // An empty text skips the scan only while an earlier one is still good; otherwise
    // resolveVariables gets it, logs the warning and fails.
    if ((!expression.isEmpty() || !resolved) && !resolveVariables(expression))
        return false;
    setVariablestoHandler();
    return Compile();
}

bool Expression::Result()
{
    if (!handler)
    {
        Core::Log::LogWarning(QString::fromLatin1(Texts::resultNoHandler));
        return false;
    }
    // This is QVariant's conversion, not the script's truth rule: a result string "0" or "false"
    // gives false here, though a script takes both as true.
    return handler->Value().toBool();
}

bool Expression::Compile()
{
    if (!handler)
        return false;
    const QString text = handler->GetExpression();
    Core::Log::LogMessage(QString::fromLatin1(Texts::compilation).arg(text));
    if (handler->Compile())
    {
        Core::Log::LogMessage(
            QString::fromLatin1(Texts::compilationResult).arg(handler->Value().toString()));
        return true;
    }
    Core::Log::LogError(
        QString::fromLatin1(Texts::compilationFailed).arg(text, handler->GetErrorMessage()));
    return false;
}

bool Expression::PreProcessing(const QString& expression)
{
    Core::Log::LogMessage(QString::fromLatin1(Texts::preProcessing).arg(expression));
    return resolveVariables(expression);
}

bool Expression::resolveVariables(const QString& expression)
{
    // Cleared before the empty check, so after a failed scan Calculate("") fails too instead of
    // running the older text.
    bracketedNames.clear();
    bareNames.clear();
    resolved = false;
    if (expression.isEmpty())
    {
        Core::Log::LogWarning(QString::fromLatin1(Texts::emptyExpression));
        return false;
    }

    QString text = expression;
    // The match takes the characters on both sides of a name, so the search resumes after
    // the character that follows it.
    QRegExp name(QStringLiteral("(.|^)\\b([a-zA-Z_][a-zA-Z0-9_]*)\\b(.|$)"), Qt::CaseSensitive,
        QRegExp::RegExp);
    int position = 0;
    while ((position = name.indexIn(text, position)) != -1)
    {
        const QString before = name.cap(1);
        const QString after = name.cap(3);
        // The brackets must touch the name: "[Edition]" is bracketed, but in "[ Edition ]" the
        // neighbours are spaces, so the name is bare and becomes a boolean.
        if (before == QLatin1String("[") && after == QLatin1String("]"))
            bracketedNames.append(name.cap(2));
        else if (!IsQuote(before) && !IsQuote(after))
            bareNames.append(name.cap(2));
        position += name.matchedLength();
    }
    // Left in, the brackets would be script array syntax. "[Edition] == 'Pro'" becomes " Edition
    // == 'Pro'".
    text.replace(QLatin1Char('['), QLatin1Char(' '));
    text.replace(QLatin1Char(']'), QLatin1Char(' '));

    if (!handler)
        handler.reset(CreateHandler());
    handler->Initialize(text, {});
    resolved = true;
    return true;
}

void Expression::setVariablestoHandler()
{
    if (!handler)
    {
        Core::Log::LogError(QString::fromLatin1(Texts::handlerNotCreated));
        return;
    }
    for (const QString& name : qAsConst(bareNames))
    {
        const QVariant value = manager.GetValue(name, false);
        if (IsDefined(value))
        {
            // For a string, toBool() is false when it is empty, "0" or "false"; "no" therefore
            // counts as true.
            handler->SetVariable(name, QVariant(value.toBool()));
            continue;
        }
        Core::Log::LogWarning(QString::fromLatin1(Texts::bareNotSet).arg(name));
        handler->SetVariable(name, QVariant(false));
    }
    // Runs after the bare names on purpose to keep in mind: a name used in both forms has one
    // binding, and the raw value set here replaces the boolean.
    for (const QString& name : qAsConst(bracketedNames))
    {
        const QVariant value = manager.GetValue(name, false);
        if (IsDefined(value))
        {
            handler->SetVariable(name, value);
            continue;
        }
        Core::Log::LogWarning(QString::fromLatin1(Texts::bracketedNotSet).arg(name));
        handler->SetVariable(name, QVariant(QStringLiteral("")));
    }
}

// Call it after setVariablestoHandler and follow it with Compile; Calculate would read a scanned
// name from the manager again and overwrite the value.
void Expression::SetVariable(const QString& name, const QVariant& value)
{
    if (!handler)
    {
        Core::Log::LogWarning(QString::fromLatin1(Texts::setVariableNoHandler));
        return;
    }
    handler->SetVariable(name, value);
}

QVariant Expression::GetVariable(const QString& name)
{
    if (!handler)
    {
        Core::Log::LogWarning(QString::fromLatin1(Texts::getVariableNoHandler));
        return QVariant();
    }
    return handler->GetVariable(name);
}

QString Expression::GetErrorMessage()
{
    if (!handler)
    {
        Core::Log::LogWarning(QString::fromLatin1(Texts::getErrorMessageNoHandler));
        return QString();
    }
    return handler->GetErrorMessage();
}

// The caller owns the returned object; resolveVariables hands it to the unique_ptr.
IExpression* Expression::CreateHandler()
{
    return new ExpressionQJS;
}

} // namespace Expression
} // namespace TarvoInstaller
