/*
 * Keeps the list of names a searcher announces. The manager reads it once in AddSearcher, so names
 * added later are not registered there; subclasses can check a requested name against it.
 */
#include "metavariables/ISearcher.h"

namespace TarvoInstaller {
namespace MetaVariables {

ISearcher::ISearcher(MetaVariablesManager* manager, const QString& type)
    : type(type)
    , manager(manager)
{
}

ISearcher::~ISearcher() = default;

void ISearcher::AddSupportedVariables(const QVector<QString>& names)
{
    for (const QString& name : names)
        supportedVariables.append(SupportedVariable{ name, false, false });
}

bool ISearcher::IsSupportedVariable(const QString& name) const
{
    for (const SupportedVariable& variable : supportedVariables)
    {
        if (variable.name == name)
            return true;
    }
    return false;
}

} // namespace MetaVariables
} // namespace TarvoInstaller
