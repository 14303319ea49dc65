/*
 * Returns one configured text for whatever name is asked, without checking the name or touching
 * the manager; bracketed references in the text stay unexpanded here and are expanded by the
 * manager's Resolver.
 */
#include "metavariables/FixedValueSearcher.h"

#include "metavariables/MetaVariablesLog_p.h"
#include "metavariables/MetaVariablesTexts.h"

namespace TarvoInstaller {
namespace MetaVariables {

FixedValueSearcher::FixedValueSearcher(MetaVariablesManager* manager, const QVector<QString>& ids,
    const QString& fixedValue)
    : ISearcher(manager, QStringLiteral("FixedValueSearcher"))
    , fixedValue(fixedValue)
{
    AddSupportedVariables(ids);
}

QHash<QString, QVariant> FixedValueSearcher::Execute(const QString& name)
{
    Detail::LogInfo(QString::fromLatin1(Texts::fixedValueCalled).arg(type, name, fixedValue));
    return { { name, fixedValue } };
}

} // namespace MetaVariables
} // namespace TarvoInstaller
