/*
 * Stores variables by name and finds missing values on demand. GetValue tries the stored value,
 * then the variable's own searcher, then the parent manager; RunSearcher stores what a searcher
 * returns, so later requests are answered from the table. ResolveAllNames expands bracketed names
 * through GetValue, and searchers may call back into it while they run. Two guards therefore stop
 * endless recursion: the Resolver's stack for values that refer to each other, and
 * runningSearchers for searchers that need their own result.
 */
#include "metavariables/MetaVariablesManager.h"

#include "core/CoreException.h"
#include "metavariables/MetaVariablesLog_p.h"
#include "metavariables/MetaVariablesTexts.h"

#include <QRegularExpression>

#include <utility>

namespace TarvoInstaller {
namespace MetaVariables {

using Detail::LogInfo;
using Detail::LogWarning;

// One ResolveAllNames call: the pattern, the stack of names being expanded and the
// success flag are shared by the whole recursion.
class MetaVariablesManager::Resolver
{
public:
    Resolver(MetaVariablesManager& manager, const QString& text, bool& ok)
        : manager(manager)
        , text(text)
        , ok(ok)
        , pattern(QStringLiteral("\\[([^\\]]+)\\]"))
    {
    }

    // Expands the first reference, then calls itself on the whole new text. With Root = /opt and
    // Dir = [Root]/app, "[Dir]/bin" becomes "[Root]/app/bin" and then "/opt/app/bin". An empty
    // pair of brackets does not match the pattern and stays as it is.
    QString Resolve(const QString& input)
    {
        QString result = input;
        for (;;)
        {
            const QRegularExpressionMatch match = pattern.match(result);
            // The flag check unwinds the recursion: after a failure deeper down, result holds the
            // original text, whose references would otherwise be expanded again.
            if (!match.hasMatch() || !ok)
                return result;
            const QString name = match.captured(1);
            const QVariant value = manager.GetValue(name, false);
            // With A = [B] and B = [A], expanding A leads to B and back to A, which is still on
            // the stack, so the call fails instead of recursing forever.
            if (value.isNull() || stack.contains(name))
                return Fail(name);
            LogInfo(QString::fromLatin1(Texts::resolvedTo).arg(name, value.toString()));
            stack.append(name);
            // Replaces every occurrence of this reference at once, so a name used twice is looked
            // up once here.
            result.replace(match.captured(0), value.toString(), Qt::CaseSensitive);
            result = Resolve(result);
            stack.removeLast();
        }
    }

private:
    // Returns the complete original text, not the half-expanded one, so callers get either a full
    // expansion or their own input.
    QString Fail(const QString& name)
    {
        LogWarning(QString::fromLatin1(Texts::cannotResolve).arg(name));
        if (stack.contains(name))
            LogWarning(QString::fromLatin1(Texts::loopingDetected));
        ok = false;
        return text;
    }

    MetaVariablesManager& manager;
    const QString text;
    bool& ok;
    const QRegularExpression pattern;
    QStringList stack;
};

MetaVariablesManager::MetaVariablesManager(std::shared_ptr<MetaVariablesManager> parent)
    : parent(std::move(parent))
{
}

// Registers the names with null values, so the searcher does not run until a value is requested. A
// name that already has a record loses its old value and searcher to the new one.
void MetaVariablesManager::AddSearcher(const std::shared_ptr<ISearcher>& searcher)
{
    if (!searcher)
        return;
    for (const SupportedVariable& entry : searcher->GetSupportedVariables())
        SetVariable(entry.name, QVariant(), searcher, entry.isUpdatable, entry.isSetting);
}

void MetaVariablesManager::SetParent(std::shared_ptr<MetaVariablesManager> newParent)
{
    parent = std::move(newParent);
}

// With onlyLookup no searcher runs, here or in a parent. Otherwise a variable with its own
// searcher does not fall back to the parent, even when that searcher finds nothing.
QVariant MetaVariablesManager::GetValue(const QString& name, bool onlyLookup)
{
    LogInfo(QString::fromLatin1(Texts::requestedValue)
                .arg(name, onlyLookup ? QStringLiteral("True") : QStringLiteral("False")));
    auto found = variables.constFind(name);
    if (found != variables.constEnd() && !found->value.isNull())
    {
        LogInfo(QString::fromLatin1(Texts::returningDefined).arg(found->value.toString()));
        return found->value;
    }
    if (onlyLookup)
    {
        LogInfo(QString::fromLatin1(Texts::valueNotDefined).arg(name));
        if (!parent)
            return QVariant();
        LogInfo(QString::fromLatin1(Texts::movingToParentLookup).arg(name));
        return parent->GetValue(name, true);
    }
    if (found != variables.constEnd() && found->searcher)
    {
        // A copy: the searcher run may change or rehash the table.
        const MetaVariableValue record = *found;
        return RunSearcher(name, record);
    }
    if (parent)
    {
        LogInfo(QString::fromLatin1(Texts::movingToParent).arg(name));
        return parent->GetValue(name, false);
    }
    LogInfo(QString::fromLatin1(Texts::notDefinedAnywhere).arg(name));
    return QVariant();
}

QVariant MetaVariablesManager::RunSearcher(const QString& name, const MetaVariableValue& record)
{
    // Without this a searcher whose template names its own variable, directly or through
    // other searchers, would run again and again until the stack overflows.
    if (runningSearchers.contains(name))
    {
        LogWarning(QString::fromLatin1(Texts::loopingDetected));
        return QVariant();
    }
    runningSearchers.insert(name);
    // The destructor removes the name even when Execute throws; otherwise the variable would count
    // as looping on every later request.
    struct Done
    {
        QSet<QString>& running;
        const QString& name;
        ~Done() { running.remove(name); }
    } done{ runningSearchers, name };

    LogInfo(QString::fromLatin1(Texts::executingSearcher).arg(record.searcher->GetType()));
    const QHash<QString, QVariant> results = record.searcher->Execute(name);
    for (auto it = results.constBegin(); it != results.constEnd(); ++it)
    {
        LogInfo(QString::fromLatin1(Texts::definingReturned).arg(it.key(), it.value().toString()));
        // One run can define several variables. They take over the flags and searcher of the
        // requested one and overwrite values already stored under their names.
        SetVariable(it.key(), it.value(), record.searcher, record.isUpdatable, record.isSetting);
    }
    // Read from the table because results may lack the requested name. The value is then usually
    // still null, and the next request runs the searcher again.
    return variables.value(name).value;
}

void MetaVariablesManager::SetVariable(const QString& name, const QVariant& value,
    const std::shared_ptr<ISearcher>& searcher, bool isUpdatable, bool isSetting)
{
    LogInfo(QString::fromLatin1(Texts::settingValue).arg(value.toString(), name));
    MetaVariableValue& record = variables[name];
    record.value = value;
    record.isUpdatable = isUpdatable;
    record.isSetting = isSetting;
    record.searcher = searcher;
}

// Drops the searcher along with the value, so later requests go to the parent, if there is one.
void MetaVariablesManager::UnsetVariable(const QString& name)
{
    LogInfo(QString::fromLatin1(Texts::unsettingValue).arg(name));
    variables.remove(name);
}

QString MetaVariablesManager::ResolveAllNames(const QString& text, bool& ok)
{
    LogInfo(QString::fromLatin1(Texts::resolvingInput).arg(text));
    // Has to be set before Resolve, which returns its input untouched when the flag is false.
    ok = true;
    Resolver resolver(*this, text, ok);
    const QString result = resolver.Resolve(text);
    LogInfo(QString::fromLatin1(Texts::resolvingOutput).arg(result));
    return result;
}

QString MetaVariablesManager::ResolveAllNames(const QString& text)
{
    bool ok = false;
    return ResolveAllNames(text, ok);
}

// All or nothing: the first text that fails makes the whole original list come back. An empty list
// succeeds.
QStringList MetaVariablesManager::ResolveAllNames(const QStringList& texts, bool& ok)
{
    ok = true;
    QStringList resolved;
    resolved.reserve(texts.size());
    for (const QString& text : texts)
    {
        resolved.append(ResolveAllNames(text, ok));
        if (!ok)
            return texts;
    }
    return resolved;
}

// Keeps the records and their searchers, so the next GetValue computes such a value afresh.
void MetaVariablesManager::ClearUpdatableValues()
{
    for (MetaVariableValue& record : variables)
    {
        if (record.isUpdatable)
            record.value = QVariant();
    }
}

QHash<QString, QString> MetaVariablesManager::GetSettings()
{
    QStringList names;
    for (auto it = variables.constBegin(); it != variables.constEnd(); ++it)
    {
        if (it->isSetting)
            names.append(it.key());
    }
    // GetValue may add records, so the names are collected first.
    QHash<QString, QString> settings;
    for (const QString& name : names)
        settings.insert(name, GetValue(name, false).toString());
    return settings;
}

// Turns a failed resolution into an exception, for callers that must not go on with unexpanded
// references.
QString Render(const QString& templateText, MetaVariablesManager& manager)
{
    bool ok = false;
    const QString result = manager.ResolveAllNames(templateText, ok);
    if (!ok)
        throw Core::CoreException(QString::fromLatin1(Texts::renderError).arg(templateText));
    return result;
}

} // namespace MetaVariables
} // namespace TarvoInstaller
