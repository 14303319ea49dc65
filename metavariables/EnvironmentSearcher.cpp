/*
 * Looks up one configured environment variable and returns its text, or the default, under
 * whatever name was asked for. The name is not checked against the registered ids, because they
 * all share the same answer.
 */
#include "metavariables/EnvironmentSearcher.h"

#include "metavariables/MetaVariablesLog_p.h"
#include "metavariables/MetaVariablesTexts.h"

#include <QProcessEnvironment>

namespace TarvoInstaller {
namespace MetaVariables {

EnvironmentSearcher::EnvironmentSearcher(MetaVariablesManager* manager, const QVector<QString>& ids,
    const QString& environmentVariable, const QString& defaultValue)
    : ISearcher(manager, QStringLiteral("EnvironmentSearcher"))
    , defaultValue(defaultValue)
    , environmentVariable(environmentVariable)
{
    AddSupportedVariables(ids);
}

QHash<QString, QVariant> EnvironmentSearcher::Execute(const QString& name)
{
    Detail::LogInfo(QString::fromLatin1(Texts::searcherCalled).arg(type, name));
    // Taken afresh on every run, but the manager stores a non-null result and does not run the
    // searcher again while that value stands.
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A variable set to an empty text is defined, so its text must not come back null.
    if (environment.contains(environmentVariable))
    {
        const QString value = environment.value(environmentVariable);
        return { { name, value.isNull() ? QStringLiteral("") : value } };
    }
    return { { name, defaultValue } };
}

} // namespace MetaVariables
} // namespace TarvoInstaller
