#pragma once

#include "metavariables/ISearcher.h"

namespace TarvoInstaller {
namespace MetaVariables {

// "OperatingSystemVersion", "OperatingSystemType", "OperatingSystemFamily" and
// "OperatingSystemFriendlyName" of the distribution detected once per process. Every run
// returns all four.
class OperatingSystemSearcher : public ISearcher
{
public:
    explicit OperatingSystemSearcher(MetaVariablesManager* manager);

    QHash<QString, QVariant> Execute(const QString& name) override;
};

} // namespace MetaVariables
} // namespace TarvoInstaller
