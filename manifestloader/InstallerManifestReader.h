#pragma once

// Reader of the installer manifest beside the program and of installer manifests
// embedded in bootstrapper manifests.

#include "core/JsonValue.h"
#include "datamodel/InstallerManifest.h"
#include "manifestloader/ManifestLoader.h"

#include <memory>

namespace TarvoInstaller {
namespace ManifestLoader {

// The header of kind installer, then "logFolderPrefix", "adminRightsRequired",
// "installDir", "downloadDir", the required "installerCacheLocation" and
// "downloadCacheLocation", "installSize", "payloads", "packages" (whole package-manager
// manifests), "includes" (references of any kind) and "display". The two lists are read
// only when they are arrays.
std::unique_ptr<DataModel::InstallerManifest> ConvertToInstallerManifest(
    Core::Json::JsonObject const& json);

template <> struct ManifestKindReader<DataModel::InstallerManifest>
{
    static std::unique_ptr<DataModel::InstallerManifest> Read(Core::Json::JsonObject const& json)
    {
        return ConvertToInstallerManifest(json);
    }
};

} // namespace ManifestLoader
} // namespace TarvoInstaller
