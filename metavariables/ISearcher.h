#pragma once

// The base of every searcher: it announces the variables it can answer and produces their
// values on demand (Execute), called only by MetaVariablesManager::GetValue.

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVector>

namespace TarvoInstaller {
namespace MetaVariables {

class MetaVariablesManager;

struct SupportedVariable
{
    QString name;
    // Copied into the variable record: cleared by ClearUpdatableValues.
    bool isUpdatable = false;
    // Copied into the variable record: reported by GetSettings.
    bool isSetting = false;
};

// Searchers are shared objects (std::shared_ptr<ISearcher>).
class ISearcher
{
public:
    virtual ~ISearcher();

    // The values found, by variable name. A missing entry for name, or a null value,
    // means not found; further names are defined by the same run. May block and throw.
    virtual QHash<QString, QVariant> Execute(const QString& name) = 0;

    QList<SupportedVariable> GetSupportedVariables() const { return supportedVariables; }
    QString GetType() const { return type; }

protected:
    // manager is not owned; it lets a subclass resolve templates there.
    ISearcher(MetaVariablesManager* manager, const QString& type);
    ISearcher(const ISearcher&) = default;
    ISearcher& operator=(const ISearcher&) = default;

    // One entry per name, in order, both flags false; duplicates are kept.
    void AddSupportedVariables(const QVector<QString>& names);
    // Exact comparison with the registered names.
    bool IsSupportedVariable(const QString& name) const;

    QString type;
    QList<SupportedVariable> supportedVariables;
    MetaVariablesManager* manager;
};

} // namespace MetaVariables
} // namespace TarvoInstaller
