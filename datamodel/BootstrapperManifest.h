#pragma once

// A bootstrapper's manifest: the lowest installer and package-manager versions it
// accepts, the product to start with, its log folder prefix, whether it needs
// administrator rights, its display texts and prerequisites, the installer and
// package-manager manifests it carries and the manifests it includes.

#include "core/Version.h"
#include "datamodel/Display.h"
#include "datamodel/Manifest.h"
#include "datamodel/ManifestReference.h"
#include "datamodel/PreRequisite.h"
#include "datamodel/StartupProduct.h"

#include <QString>
#include <QVector>

#include <memory>

namespace TarvoInstaller {
namespace Core {
namespace Json {
class JsonObject;
} // namespace Json
} // namespace Core
namespace DataModel {
class BootstrapperManifest;
} // namespace DataModel

namespace ManifestLoader {
std::unique_ptr<DataModel::BootstrapperManifest> ConvertToBootstrapperManifest(
    Core::Json::JsonObject const& json);
} // namespace ManifestLoader

namespace DataModel {

class BootstrapperManifest : public Manifest
{
public:
    // Kind bootstrapper; null versions, empty texts and records, no lists.
    BootstrapperManifest();

    // Parsed as a Core::Version first; a bad text throws Core::LogicErrorException and
    // the version stays as it was.
    void SetManifestVersion(QString const& version);
    void SetMinimalInstallerVersion(QString const& version);
    void SetMinimalPackageManagerVersion(QString const& version);
    void SetLogFolderPrefix(QString const& value) { logFolderPrefix = value; }
    void SetAdminRightsRequired(bool const& value) { adminRightsRequired = value; }
    void SetStartupProduct(StartupProduct const& value) { startupProduct = value; }
    void SetDisplay(Display const& value) { display = value; }
    void SetPreRequisites(PreRequisites const& value) { preRequisites = value; }
    // Keyed on id (exact) and version (Core::Version equality): a repeated reference is
    // dropped with a warning and the first stays. An empty pointer is ignored.
    void PushBackInclude(std::shared_ptr<ManifestReference> const& reference);

    Core::Version GetManifestVersion() const { return manifestVersion; }
    Core::Version GetMinimalInstallerVersion() const { return minimalInstallerVersion; }
    Core::Version GetMinimalPackageManagerVersion() const { return minimalPackageManagerVersion; }
    QString GetLogFolderPrefix() const { return logFolderPrefix; }
    bool GetAdminRightsRequired() const { return adminRightsRequired; }
    StartupProduct GetStartupProduct() const { return startupProduct; }
    Display GetDisplay() const { return display; }
    PreRequisites GetPreRequisites() const { return preRequisites; }
    QVector<std::shared_ptr<ManifestReference>> GetIncludes() const { return includes; }
    // Installer and package-manager manifests, told apart by GetType; each was made as its
    // own class, so it is destroyed as one.
    QVector<std::shared_ptr<Manifest>> GetPackages() const { return packages; }

private:
    // Only the reader adds packages, without a duplicate check.
    friend std::unique_ptr<BootstrapperManifest> ManifestLoader::ConvertToBootstrapperManifest(
        Core::Json::JsonObject const& json);

    Core::Version manifestVersion;
    Core::Version minimalInstallerVersion;
    Core::Version minimalPackageManagerVersion;
    QString logFolderPrefix;
    bool adminRightsRequired = false;
    Display display;
    QVector<std::shared_ptr<ManifestReference>> includes;
    QVector<std::shared_ptr<Manifest>> packages;
    PreRequisites preRequisites;
    StartupProduct startupProduct;
};

} // namespace DataModel
} // namespace TarvoInstaller
