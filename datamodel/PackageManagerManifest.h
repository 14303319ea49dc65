#pragma once

// The manifest of the package-manager program, described like a package: its log folder
// prefix, where the installer cache database lies and where cached unified packages go,
// per machine and per user.

#include "datamodel/RoleDependentData.h"
#include "datamodel/UnifiedPackageManifest.h"

#include <QString>

namespace TarvoInstaller {
namespace DataModel {

class PackageManagerManifest : public UnifiedPackageManifest
{
public:
    // Kind packagemanager; prefix and both locations empty.
    PackageManagerManifest();

    // Stored as given; the locations are path templates resolved by their users.
    void SetLogFolderPrefix(QString const& value) { logFolderPrefix = value; }
    void SetDatabaseLocation(RoleDependentData<QString> const& value) { databaseLocation = value; }
    void SetUnifiedPackagesCacheLocation(RoleDependentData<QString> const& value)
    {
        unifiedPackagesCacheLocation = value;
    }

    QString GetLogFolderPrefix() const { return logFolderPrefix; }
    RoleDependentData<QString> GetDatabaseLocation() const { return databaseLocation; }
    RoleDependentData<QString> GetUnifiedPackagesCacheLocation() const
    {
        return unifiedPackagesCacheLocation;
    }

private:
    QString logFolderPrefix;
    RoleDependentData<QString> databaseLocation;
    RoleDependentData<QString> unifiedPackagesCacheLocation;
};

} // namespace DataModel
} // namespace TarvoInstaller
