#pragma once

// Reader of bootstrapper manifests.

#include "core/JsonValue.h"
#include "datamodel/BootstrapperManifest.h"
#include "manifestloader/ManifestLoader.h"

#include <memory>

namespace TarvoInstaller {
namespace ManifestLoader {

// The header of kind bootstrapper, then "manifestVersion", the required
// "minimalInstallerVersion" and "minimalPackageManagerVersion", "startupProduct",
// "logFolderPrefix", "adminRightsRequired", "display", "preRequisites", "packages"
// (installer and package-manager manifests; elements of other kinds are passed over) and
// "includes". The two lists are read only when they are arrays.
std::unique_ptr<DataModel::BootstrapperManifest> ConvertToBootstrapperManifest(
    Core::Json::JsonObject const& json);

template <> struct ManifestKindReader<DataModel::BootstrapperManifest>
{
    static std::unique_ptr<DataModel::BootstrapperManifest> Read(Core::Json::JsonObject const& json)
    {
        return ConvertToBootstrapperManifest(json);
    }
};

} // namespace ManifestLoader
} // namespace TarvoInstaller
