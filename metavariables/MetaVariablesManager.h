#pragma once

// The named-variable store and [Name] template resolver. Managers form chains: a lookup
// that finds nothing here (no value, no searcher) moves up to the parent. Used by one
// thread at a time; a lookup may run a searcher that blocks.

#include "metavariables/ISearcher.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace TarvoInstaller {
namespace MetaVariables {

struct MetaVariableValue
{
    // Not defined while isNull() (invalid, or a null string); an empty string is defined.
    QVariant value;
    std::shared_ptr<ISearcher> searcher;
    bool isUpdatable = false;
    bool isSetting = false;
};

class MetaVariablesManager
{
public:
    explicit MetaVariablesManager(std::shared_ptr<MetaVariablesManager> parent = nullptr);

    // Registers every supported variable of the searcher with an undefined value; a value
    // stored under such a name is discarded, and the latest searcher for a name wins.
    void AddSearcher(const std::shared_ptr<ISearcher>& searcher);
    void SetParent(std::shared_ptr<MetaVariablesManager> parent);

    // The stored value; else (unless onlyLookup) the variable's searcher runs; a variable
    // without a searcher is asked of the parent. Invalid when not found. A request for a
    // variable whose searcher is already running here (its template leads back to it) is
    // not found, with a loop warning. Exceptions of searchers pass through.
    QVariant GetValue(const QString& name, bool onlyLookup = false);
    // Creates or overwrites the whole record of name.
    void SetVariable(const QString& name, const QVariant& value,
        const std::shared_ptr<ISearcher>& searcher = nullptr, bool isUpdatable = false,
        bool isSetting = false);
    void UnsetVariable(const QString& name);

    // Replaces every [Name] reference, recursively. An undefined name or a reference loop
    // sets ok false and returns text unchanged.
    QString ResolveAllNames(const QString& text, bool& ok);
    QString ResolveAllNames(const QString& text);
    // All or nothing: on the first failure an unchanged copy of texts.
    QStringList ResolveAllNames(const QStringList& texts, bool& ok);

    // Empties the value of every updatable record; searchers and flags stay.
    void ClearUpdatableValues();
    // Name and value text of every setting record, through GetValue.
    QHash<QString, QString> GetSettings();

private:
    class Resolver;

    QVariant RunSearcher(const QString& name, const MetaVariableValue& record);

    std::shared_ptr<MetaVariablesManager> parent;
    QHash<QString, MetaVariableValue> variables;
    // Names whose searcher is running in this manager.
    QSet<QString> runningSearchers;
};

// ResolveAllNames that throws Core::CoreException "Variable resolution error in template
// '%1'." when the template cannot be resolved.
QString Render(const QString& templateText, MetaVariablesManager& manager);

} // namespace MetaVariables
} // namespace TarvoInstaller
