#pragma once

// Reader of session manifests, the files shared with the package-manager program.

#include "core/JsonValue.h"
#include "datamodel/SessionManifest.h"
#include "manifestloader/ManifestLoader.h"

#include <memory>

namespace TarvoInstaller {
namespace ManifestLoader {

// The header of kind sessionmanifest, then "deferredCustomActions", "eclipse" (an object:
// "path" required, "install", "remove") and "visualStudio" (an object: "install",
// "remove"). Repeated actions are dropped by the manifest's own rules.
std::unique_ptr<DataModel::SessionManifest> ConvertToSessionManifest(
    Core::Json::JsonObject const& json);

template <> struct ManifestKindReader<DataModel::SessionManifest>
{
    static std::unique_ptr<DataModel::SessionManifest> Read(Core::Json::JsonObject const& json)
    {
        return ConvertToSessionManifest(json);
    }
};

} // namespace ManifestLoader
} // namespace TarvoInstaller
