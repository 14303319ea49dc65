#pragma once

// The reader of content manifests (kind "contentmanifest"): versions, payloads, the
// component and product manifests carried whole, and the includes (references to
// channel or content manifests).

#include "core/JsonValue.h"
#include "datamodel/ContentManifest.h"
#include "manifestloader/ManifestLoader.h"

#include <memory>

namespace TarvoInstaller {
namespace ManifestLoader {

// Logs "Deserializing Content Manifest from JSON" before and "... - done." after. The
// header is kind-checked; "packages" and "includes" are read only when they are arrays
// (anything else there is passed over), and an include of another kind than
// channelmanifest or contentmanifest throws ManifestSchemaException. Nothing is caught.
std::unique_ptr<DataModel::ContentManifest> ConvertToContentManifest(
    Core::Json::JsonObject const& json);

template <> struct ManifestKindReader<DataModel::ContentManifest>
{
    static std::unique_ptr<DataModel::ContentManifest> Read(Core::Json::JsonObject const& json)
    {
        return ConvertToContentManifest(json);
    }
};

} // namespace ManifestLoader
} // namespace TarvoInstaller
