#pragma once

// Reader of package manifests, the top documents of product packages.

#include "core/JsonValue.h"
#include "datamodel/PackageManifest.h"
#include "manifestloader/ManifestLoader.h"

#include <memory>

namespace TarvoInstaller {
namespace ManifestLoader {

// The header of kind packagemanifest, then "buildDate", "postDate", "manifestVersion",
// "minimalInstallerVersion", "productDisplayVersion", "productLineId", "productLineName",
// "productLineVersion", "productRelease" (lower-cased: alpha, beta, gold), "packages"
// (whole component or product manifests) and "includes" (references of kind bootstrapper,
// channelmanifest or contentmanifest). The two lists are read only when they are arrays.
std::unique_ptr<DataModel::PackageManifest> ConvertToPackageManifest(
    Core::Json::JsonObject const& json);

template <> struct ManifestKindReader<DataModel::PackageManifest>
{
    static std::unique_ptr<DataModel::PackageManifest> Read(Core::Json::JsonObject const& json)
    {
        return ConvertToPackageManifest(json);
    }
};

} // namespace ManifestLoader
} // namespace TarvoInstaller
