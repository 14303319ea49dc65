#include "expression/ExpressionQJS.h"

#include "core/CoreException.h"
#include "expression/ExpressionTexts.h"

#include <QCoreApplication>
#include <QHash>
#include <QJSEngine>
#include <QJSValue>
#include <QJSValueIterator>
#include <QStringList>
#include <QThread>
#include <QThreadStorage>

namespace TarvoInstaller {
namespace Expression {

namespace {

// Runs a text as global code through an eval captured when the engine is made, so a
// script that rebinds "eval" cannot change how later texts run, and a thrown value of any
// kind (not only an Error object) is reported as a failure.
constexpr char runnerSource[] = "(function (evaluate) {"
                                "  return function (source) {"
                                "    try { return { ok: true, value: evaluate(source) }; }"
                                "    catch (e) { return { ok: false, error: e }; }"
                                "  };"
                                "})(eval)";

struct ThreadEngine
{
    ThreadEngine()
        : runner(engine.evaluate(QString::fromLatin1(runnerSource)))
    {
        QJSValueIterator property(engine.globalObject());
        while (property.next())
            builtIns.insert(property.name(), property.value());
    }

    QJSEngine engine;
    // Declared after the engine: released before it.
    QJSValue runner;
    // The engine's own globals (Math, JSON, parseInt, ...) as they were when it was made.
    QHash<QString, QJSValue> builtIns;
};

QThreadStorage<ThreadEngine*>& Engines()
{
    static QThreadStorage<ThreadEngine*> engines;
    return engines;
}

// The main thread's engine goes with the application object instead of at static
// destruction, when the script runtime may no longer be usable.
void ReleaseMainThreadEngine()
{
    if (Engines().hasLocalData())
        Engines().setLocalData(nullptr);
}

ThreadEngine& EngineOfThisThread()
{
    if (!Engines().hasLocalData())
    {
        Engines().setLocalData(new ThreadEngine);
        const QCoreApplication* application = QCoreApplication::instance();
        if (application && application->thread() == QThread::currentThread())
            qAddPostRoutine(ReleaseMainThreadEngine);
    }
    return *Engines().localData();
}

QJSValue ToScriptValue(const QVariant& value)
{
    switch (static_cast<int>(value.type()))
    {
    case QMetaType::Bool:
        return QJSValue(value.toBool());
    case QMetaType::Int:
        return QJSValue(value.toInt());
    case QMetaType::Double:
        return QJSValue(value.toDouble());
    case QMetaType::QString:
        return QJSValue(value.toString());
    // Wider integers are numbers too (a script number holds them up to 2^53 exactly).
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return QJSValue(value.toDouble());
    default:
        return QJSValue(QJSValue::UndefinedValue);
    }
}

} // namespace

void ExpressionQJS::Initialize(const QString& newExpression,
    const QHash<QString, QVariant>& newVariables)
{
    expression = newExpression;
    variables = newVariables;
}

bool ExpressionQJS::Compile()
{
    result = QVariant();
    errorMessage.clear();
    if (expression.isEmpty())
        return false;
    try
    {
        return Evaluate();
    }
    catch (const Core::CoreException& exception)
    {
        result = QVariant();
        errorMessage = QString::fromLatin1(Texts::exceptionCaught) + exception.GetReason();
        return false;
    }
}

bool ExpressionQJS::Evaluate()
{
    ThreadEngine& thread = EngineOfThisThread();
    QJSValue global = thread.engine.globalObject();
    for (auto it = variables.cbegin(); it != variables.cend(); ++it)
        global.setProperty(it.key(), ToScriptValue(it.value()));

    // What earlier evaluations left behind goes; the engine's own globals stay, and one
    // that an earlier variable replaced gets its original value back.
    QStringList stale;
    QJSValueIterator property(global);
    while (property.next())
    {
        if (!variables.contains(property.name()) && !thread.builtIns.contains(property.name()))
            stale.append(property.name());
    }
    for (const QString& name : stale)
        global.deleteProperty(name);
    for (auto it = thread.builtIns.cbegin(); it != thread.builtIns.cend(); ++it)
    {
        if (!variables.contains(it.key()) && !global.property(it.key()).strictlyEquals(it.value()))
            global.setProperty(it.key(), it.value());
    }

    const QJSValue outcome = thread.runner.call(QJSValueList{ QJSValue(expression) });
    if (outcome.isError() || !outcome.property(QStringLiteral("ok")).toBool())
    {
        const QJSValue error =
            outcome.isError() ? outcome : outcome.property(QStringLiteral("error"));
        errorMessage = QString::fromLatin1(Texts::scriptError) + error.toString();
        return false;
    }
    result = outcome.property(QStringLiteral("value")).toVariant();
    return true;
}

QVariant ExpressionQJS::Value()
{
    return result;
}

void ExpressionQJS::SetExpression(const QString& newExpression)
{
    expression = newExpression;
}

QString ExpressionQJS::GetExpression()
{
    return expression;
}

void ExpressionQJS::SetVariable(const QString& name, const QVariant& value)
{
    variables.insert(name, value);
}

QVariant ExpressionQJS::GetVariable(const QString& name)
{
    return variables.value(name);
}

bool ExpressionQJS::IsVariableSet(const QString& name)
{
    return variables.contains(name);
}

QHash<QString, QVariant> ExpressionQJS::GetVariables()
{
    return variables;
}

QString ExpressionQJS::GetErrorMessage()
{
    return errorMessage;
}

} // namespace Expression
} // namespace TarvoInstaller
