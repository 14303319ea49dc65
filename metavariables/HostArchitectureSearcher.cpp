/*
 * Translates the processor architecture into two variables, a value for use in templates and a
 * name for display. Both are computed in the constructor and kept in a table, so Execute is a
 * plain lookup that does not query the system again.
 */
#include "metavariables/HostArchitectureSearcher.h"

#include "core/GlobalVariables.h"
#include "metavariables/MetaVariablesLog_p.h"
#include "metavariables/MetaVariablesTexts.h"

#include <QSysInfo>

namespace TarvoInstaller {
namespace MetaVariables {

// Asks for the architecture of the running processor, not the one this program was built for.
HostArchitectureSearcher::HostArchitectureSearcher(MetaVariablesManager* manager)
    : HostArchitectureSearcher(manager, QSysInfo::currentCpuArchitecture())
{
}

HostArchitectureSearcher::HostArchitectureSearcher(MetaVariablesManager* manager,
    const QString& architecture)
    : ISearcher(manager, QStringLiteral("HostArchitectureSearcher"))
{
    // Both start as the raw text, so an architecture without a branch below, such as arm64, is
    // reported unchanged under both names.
    QString value = architecture;
    QString displayName = architecture;
    if (architecture == QLatin1String("i386"))
    {
        value = Core::hostArchitecturex86();
        displayName = QStringLiteral("IA-32");
    }
    else if (architecture == QLatin1String("x86_64"))
    {
        value = Core::hostArchitecturex64();
        displayName = QString::fromUtf8("Tarvo\u00AE 64");
    }
    values.insert(Core::hostArchitectureVariableName(), value);
    values.insert(Core::hostArchitectureNameVariableName(), displayName);
    AddSupportedVariables(
        { Core::hostArchitectureVariableName(), Core::hostArchitectureNameVariableName() });
}

QHash<QString, QVariant> HostArchitectureSearcher::Execute(const QString& name)
{
    Detail::LogInfo(QString::fromLatin1(Texts::searcherCalled).arg(type, name));
    return { { name, values.value(name) } };
}

} // namespace MetaVariables
} // namespace TarvoInstaller
