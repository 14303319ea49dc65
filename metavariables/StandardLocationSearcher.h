#pragma once

#include "metavariables/ISearcher.h"

#include <QMap>
#include <QStandardPaths>

namespace TarvoInstaller {
namespace MetaVariables {

// The user's standard folders: "ApplicationCache", "Downloads", "LocalApplicationData",
// "UserHome", "TempFolder" and "EffectiveUserHome".
class StandardLocationSearcher : public ISearcher
{
public:
    explicit StandardLocationSearcher(MetaVariablesManager* manager);

    // name with its folder; an empty result for a name not listed above.
    QHash<QString, QVariant> Execute(const QString& name) override;

private:
    QMap<QString, QStandardPaths::StandardLocation> locations;
};

// The home of the account the process effectively runs as: under sudo (SUDO_USER set)
// the password database's home of the real user id, else HOME, else an empty text.
QString GetEffectiveUserHomeDir();

} // namespace MetaVariables
} // namespace TarvoInstaller
