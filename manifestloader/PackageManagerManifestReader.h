#pragma once

// Reader of package-manager manifests, as files and embedded in installer and
// bootstrapper manifests.

#include "core/JsonValue.h"
#include "datamodel/PackageManagerManifest.h"
#include "manifestloader/ManifestLoader.h"

#include <memory>

namespace TarvoInstaller {
namespace ManifestLoader {

// The header of kind packagemanager, then, each only when present, "logFolderPrefix",
// "installDir", "downloadDir", "dataBaseLocation" (capital B), "unifiedPackagesCacheLocation",
// "installSize" and "payloads"; no key of its own is required.
std::unique_ptr<DataModel::PackageManagerManifest> ConvertToPackageManagerManifest(
    Core::Json::JsonObject const& json);

template <> struct ManifestKindReader<DataModel::PackageManagerManifest>
{
    static std::unique_ptr<DataModel::PackageManagerManifest> Read(
        Core::Json::JsonObject const& json)
    {
        return ConvertToPackageManagerManifest(json);
    }
};

} // namespace ManifestLoader
} // namespace TarvoInstaller
