#pragma once

// Reader of channel manifests.

#include "core/JsonValue.h"
#include "datamodel/ChannelManifest.h"
#include "manifestloader/ManifestLoader.h"

#include <memory>

namespace TarvoInstaller {
namespace ManifestLoader {

// The header of kind channelmanifest, then "manifestVersion", "packages" and "includes"
// (references of any kind; each list read only when it is an array); nothing beyond the
// header is required.
std::unique_ptr<DataModel::ChannelManifest> ConvertToChannelManifest(
    Core::Json::JsonObject const& json);

template <> struct ManifestKindReader<DataModel::ChannelManifest>
{
    static std::unique_ptr<DataModel::ChannelManifest> Read(Core::Json::JsonObject const& json)
    {
        return ConvertToChannelManifest(json);
    }
};

} // namespace ManifestLoader
} // namespace TarvoInstaller
