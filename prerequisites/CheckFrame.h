#pragma once

// What the checks share beyond the interface: their log lines, their translated texts and
// the frame of a check with one id and a yes-or-no test.

#include "prerequisites/IPreRequisite.h"

#include <QStringList>

#include <functional>

namespace TarvoInstaller {
namespace PreRequisiteManager {
namespace Frame {

// Message level, main log only.
void LogMain(const QString& text);
void LogMainWarning(const QString& text);
// The same text to the user log, then to the main log.
void LogBoth(const QString& text);
void LogBothWarning(const QString& text);
void LogBothError(const QString& text);
// "Error [title]" and "Description [description]", both logs.
void LogErrorAndDescription(const QString& title, const QString& description);

// The translation of a text key with its [Name] templates filled in; whether every name
// resolved is not looked at. Place markers are left for the caller.
QString Translated(const char* key, MetaVariables::MetaVariablesManager& manager);

// A failed result: the id with its severity, the texts, no nodes.
PreRequisiteResult Failure(const DataModel::PreRequisiteId& id, const QString& title,
    const QString& description);

// The outcome of a check that gathers one description line per problem: passed without
// lines, else failed with the lines joined by line feeds under the title of titleKey.
void InsertOutcome(ExecutedPrerequisites& results, const DataModel::PreRequisiteId& id,
    const QStringList& lines, const char* titleKey, const char* passedText, const char* failedText,
    MetaVariables::MetaVariablesManager& manager);

struct SimpleCheckTexts
{
    const char* id;
    const char* begin;
    const char* success;
    const char* failure;
    const char* end;
    const char* titleKey;
    const char* descriptionKey;
};

// The usual frame of a check with one fixed id: begin line, test, success or failure lines,
// end line; nothing at all when the id is in executedIds. test may log detail lines.
ExecutedPrerequisites RunSimpleCheck(const SimpleCheckTexts& texts,
    DataModel::PreRequisiteType type, MetaVariables::MetaVariablesManager& manager,
    const QSet<QString>& executedIds, const std::function<bool()>& test);

} // namespace Frame
} // namespace PreRequisiteManager
} // namespace TarvoInstaller
