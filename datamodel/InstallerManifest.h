#pragma once

// The installer's own manifest, described like a package: its log folder prefix, whether
// it needs administrator rights, where the installer cache and the download cache lie per
// machine and per user, the package-manager manifests it carries and the manifests it
// includes.

#include "datamodel/ManifestReference.h"
#include "datamodel/PackageManagerManifest.h"
#include "datamodel/RoleDependentData.h"
#include "datamodel/UnifiedPackageManifest.h"

#include <QString>
#include <QVector>

#include <memory>

namespace TarvoInstaller {
namespace DataModel {

class InstallerManifest : public UnifiedPackageManifest
{
public:
    // No kind of its own (component until the header is read); prefix and locations
    // empty, administrator rights not required, no includes and no packages.
    InstallerManifest() = default;

    void SetLogFolderPrefix(QString const& value) { logFolderPrefix = value; }
    void SetAdminRightsRequired(bool const& value) { adminRightsRequired = value; }
    void SetInstallerCacheLocation(RoleDependentData<QString> const& value)
    {
        installerCacheLocation = value;
    }
    void SetDownloadCacheLocation(RoleDependentData<QString> const& value)
    {
        downloadCacheLocation = value;
    }
    // Keyed on id (exact) and version (Core::Version equality; language and kind are not
    // compared): a repeated entry is dropped with a warning and the first stays. An empty
    // pointer is ignored.
    void PushBackInclude(std::shared_ptr<ManifestReference> const& reference);
    void PushBackPackage(std::shared_ptr<PackageManagerManifest> const& package);

    QString GetLogFolderPrefix() const { return logFolderPrefix; }
    bool GetAdminRightsRequired() const { return adminRightsRequired; }
    RoleDependentData<QString> GetInstallerCacheLocation() const { return installerCacheLocation; }
    RoleDependentData<QString> GetDownloadCacheLocation() const { return downloadCacheLocation; }
    QVector<std::shared_ptr<ManifestReference>> GetIncludes() const { return includes; }
    QVector<std::shared_ptr<PackageManagerManifest>> GetPackages() const { return packages; }

private:
    QString logFolderPrefix;
    bool adminRightsRequired = false;
    QVector<std::shared_ptr<ManifestReference>> includes;
    QVector<std::shared_ptr<PackageManagerManifest>> packages;
    RoleDependentData<QString> downloadCacheLocation;
    RoleDependentData<QString> installerCacheLocation;
};

} // namespace DataModel
} // namespace TarvoInstaller
