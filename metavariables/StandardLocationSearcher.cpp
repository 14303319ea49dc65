/*
 * Provides the user's standard directories as variables. Names in the locations map are answered
 * by QStandardPaths; the temporary folder and the effective user's home are computed by functions
 * of their own. Execute tries the map first, then these two names, and returns an empty hash for
 * others.
 */
#include "metavariables/StandardLocationSearcher.h"

#include "core/GlobalVariables.h"
#include "core/PathFunctions.h"
#include "metavariables/MetaVariablesLog_p.h"
#include "metavariables/MetaVariablesTexts.h"

#include <QDir>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace TarvoInstaller {
namespace MetaVariables {

StandardLocationSearcher::StandardLocationSearcher(MetaVariablesManager* manager)
    : ISearcher(manager, QStringLiteral("StandardLocationSearcher"))
{
    locations.insert(Core::applicationCacheVariableName(), QStandardPaths::CacheLocation);
    locations.insert(Core::downloadDirVariableName(), QStandardPaths::DownloadLocation);
    // This directory is common to all applications, whereas Qt adds the organization and
    // application names to the cache location above.
    locations.insert(Core::localApplicationDataVariableName(), QStandardPaths::GenericDataLocation);
    locations.insert(Core::userHomeVariableName(), QStandardPaths::HomeLocation);
    // QMap keys come in ascending order.
    AddSupportedVariables(locations.keys().toVector());
    // These two have no entry in the map, so each needs its own branch in Execute.
    AddSupportedVariables(
        { Core::tempFolderVariableName(), Core::effectiveUserHomeVariableName() });
}

QHash<QString, QVariant> StandardLocationSearcher::Execute(const QString& name)
{
    Detail::LogInfo(QString::fromLatin1(Texts::searcherCalled).arg(type, name));
    const auto location = locations.constFind(name);
    // The path is computed anew on each run, and Qt does not promise that the directory exists.
    if (location != locations.constEnd())
        return { { name,
            QDir::toNativeSeparators(QStandardPaths::writableLocation(location.value())) } };
    if (name == Core::tempFolderVariableName())
        return { { name, Core::IO::GetTempLocation() } };
    if (name == Core::effectiveUserHomeVariableName())
        return { { name, GetEffectiveUserHomeDir() } };
    return {};
}

// Under sudo the password database is preferred to HOME, which may still name the invoking user's
// directory: with user id 0 and HOME=/home/user the result is root's own home, typically /root.
// Without SUDO_USER, or without a usable entry, HOME decides.
QString GetEffectiveUserHomeDir()
{
    if (std::getenv("SUDO_USER") != nullptr)
    {
        // The entry lives in static storage that a later call may overwrite, so its path is copied
        // into a QString at once.
        const passwd* entry = getpwuid(getuid());
        if (entry != nullptr && entry->pw_dir != nullptr && entry->pw_dir[0] != '\0')
            return QString::fromUtf8(entry->pw_dir);
    }
    if (const char* home = std::getenv("HOME"))
        return QString::fromUtf8(home);
    // Empty but not null: the variable counts as defined.
    return QStringLiteral("");
}

} // namespace MetaVariables
} // namespace TarvoInstaller
