#pragma once

// The reader of component and product manifests (header kind "component" or "product",
// not compared): the header, then every key of the manifest that is present, in a fixed
// order, each into one setter or push-back of DataModel::UnifiedPackageManifest. No key
// beyond the header is required; keys it does not know are ignored.

#include "core/JsonValue.h"
#include "datamodel/UnifiedPackageManifest.h"
#include "manifestloader/ManifestLoader.h"

#include <memory>

namespace TarvoInstaller {
namespace ManifestLoader {

// Logs "Deserializing Unified Package Manifest from JSON" before and "... - done." after;
// nothing is caught, and a failure leaves no manifest behind.
std::unique_ptr<DataModel::UnifiedPackageManifest> ConvertToUnifiedPackageManifest(
    Core::Json::JsonObject const& json);

template <> struct ManifestKindReader<DataModel::UnifiedPackageManifest>
{
    static std::unique_ptr<DataModel::UnifiedPackageManifest> Read(
        Core::Json::JsonObject const& json)
    {
        return ConvertToUnifiedPackageManifest(json);
    }
};

} // namespace ManifestLoader
} // namespace TarvoInstaller
