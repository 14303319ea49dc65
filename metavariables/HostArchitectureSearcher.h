#pragma once

#include "metavariables/ISearcher.h"

namespace TarvoInstaller {
namespace MetaVariables {

// "HostArchitecture" and "HostArchitectureName" of the processor architecture, read once
// at construction.
class HostArchitectureSearcher : public ISearcher
{
public:
    explicit HostArchitectureSearcher(MetaVariablesManager* manager);
    // The same for the architecture text given (as QSysInfo::currentCpuArchitecture
    // writes it).
    HostArchitectureSearcher(MetaVariablesManager* manager, const QString& architecture);

    // name with its value, or with an invalid value for any other name.
    QHash<QString, QVariant> Execute(const QString& name) override;

private:
    QHash<QString, QVariant> values;
};

} // namespace MetaVariables
} // namespace TarvoInstaller
