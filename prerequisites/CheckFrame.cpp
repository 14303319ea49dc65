/*
 * Common steps for prerequisite checks: log the progress, turn an outcome into a result and file
 * it under the prerequisite's id. RunSimpleCheck runs a yes-or-no test itself, while InsertOutcome
 * takes problem lines that its caller has already gathered. Both store a default-constructed
 * result for a pass and one built by Failure otherwise. Progress lines are used as given, whereas
 * titles and descriptions are looked up by key or built from the caller's lines.
 */
#include "prerequisites/CheckFrame.h"

#include "core/Log.h"
#include "core/UserVisibleStrings.h"
#include "metavariables/MetaVariablesManager.h"
#include "prerequisites/PreRequisiteTexts.h"

namespace TarvoInstaller {
namespace PreRequisiteManager {
namespace Frame {

using Core::Log;

void LogMain(const QString& text)
{
    Log::Instance().Message(Log::Info, false, text);
}

void LogMainWarning(const QString& text)
{
    Log::Instance().Message(Log::Warning, false, text);
}

// Sends the text twice, with the flag true and then false; LogMain sends it with false only.
void LogBoth(const QString& text)
{
    Log::Instance().Message(Log::Info, true, text);
    Log::Instance().Message(Log::Info, false, text);
}

void LogBothWarning(const QString& text)
{
    Log::Instance().Message(Log::Warning, true, text);
    Log::Instance().Message(Log::Warning, false, text);
}

void LogBothError(const QString& text)
{
    Log::Instance().Message(Log::Error, true, text);
    Log::Instance().Message(Log::Error, false, text);
}

void LogErrorAndDescription(const QString& title, const QString& description)
{
    LogBoth(QString::fromLatin1(Texts::errorLine).arg(title));
    LogBoth(QString::fromLatin1(Texts::descriptionLine).arg(description));
}

QString Translated(const char* key, MetaVariables::MetaVariablesManager& manager)
{
    bool ok = false;
    // Translation comes first, so that meta-variable names inside the translated text are resolved
    // too.
    return manager.ResolveAllNames(Core::UserVisibleStringsBase::Translate(key), ok);
}

PreRequisiteResult Failure(const DataModel::PreRequisiteId& id, const QString& title,
    const QString& description)
{
    PreRequisiteResult result;
    result.preRequisiteId = id;
    result.title = title;
    result.description = description;
    return result;
}

void InsertOutcome(ExecutedPrerequisites& results, const DataModel::PreRequisiteId& id,
    const QStringList& lines, const char* titleKey, const char* passedText, const char* failedText,
    MetaVariables::MetaVariablesManager& manager)
{
    // Each line describes a problem, so an empty list means the check passed.
    if (lines.isEmpty())
    {
        LogBoth(QString::fromLatin1(passedText));
        results.insert(id.GetId(), PreRequisiteResult());
        return;
    }
    const QString title = Translated(titleKey, manager);
    // The lines become one description: "a" and "b" are stored as two rows of a single text, not
    // as two results.
    const QString description = lines.join(QLatin1Char('\n'));
    LogBoth(QString::fromLatin1(failedText));
    LogErrorAndDescription(title, description);
    results.insert(id.GetId(), Failure(id, title, description));
}

ExecutedPrerequisites RunSimpleCheck(const SimpleCheckTexts& texts,
    DataModel::PreRequisiteType type, MetaVariables::MetaVariablesManager& manager,
    const QSet<QString>& executedIds, const std::function<bool()>& test)
{
    ExecutedPrerequisites results;
    const QString id = QString::fromLatin1(texts.id);
    // An empty map means that the check was skipped because its id had run before. Callers must
    // not read it as a pass, which is an entry holding a default result.
    if (executedIds.contains(id))
        return results;
    LogMain(QString::fromLatin1(texts.begin));
    const DataModel::PreRequisiteId preRequisiteId(id, type);
    // The test runs at most once per call. If it throws, neither a result nor the end line is
    // produced.
    if (test())
    {
        LogBoth(QString::fromLatin1(texts.success));
        results.insert(id, PreRequisiteResult());
    }
    else
    {
        const QString title = Translated(texts.titleKey, manager);
        const QString description = Translated(texts.descriptionKey, manager);
        // The headline is logged as a warning, unlike in InsertOutcome; the title and description
        // follow at info level in both.
        LogBothWarning(QString::fromLatin1(texts.failure));
        LogErrorAndDescription(title, description);
        results.insert(id, Failure(preRequisiteId, title, description));
    }
    LogMain(QString::fromLatin1(texts.end));
    return results;
}

} // namespace Frame
} // namespace PreRequisiteManager
} // namespace TarvoInstaller
