#pragma once

// Gives every component its installation directory ("InstallDir" of its own variables):
// the path the installer cache database records for its directory id, which then locks
// it, or the manifest's default for the current role.

#include "installclient/graph/BaseFilter.h"
#include "installclient/graph/CacheDatabaseFwd.h"

#include <QHash>
#include <QString>

namespace TarvoInstaller {
namespace InstallClient {

class LockInstallationDirectoryFilter : public BaseFilter
{
public:
    LockInstallationDirectoryFilter(ComponentGraph* graph,
        PackageManagerCommon::DB::CacheDatabase* database);
    void Execute() override;

    // True when the directory came from the database; the node is then locked.
    bool SetInstallationDirectoryByDataBase(ComponentNode* node);
    // Throws Core::CoreException when the template does not resolve.
    void SetInstallationDirectoryByDefault(ComponentNode* node);
    // Throws Core::CoreException for an empty or relative directory.
    void ValidateInstallationDirectory(ComponentNode* node);

private:
    void Visit(ComponentNode* node);

    PackageManagerCommon::DB::CacheDatabase* database;
    QHash<QString, QString> pathCache;
};

} // namespace InstallClient
} // namespace TarvoInstaller
