#pragma once

// Reader of the state manifest kept beside a cached package ("state.json").

#include "core/JsonValue.h"
#include "datamodel/StateManifest.h"
#include "manifestloader/ManifestLoader.h"

#include <memory>

namespace TarvoInstaller {
namespace ManifestLoader {

// The header of kind statemanifest, then "manifestVersion", "installDate", "modifyDate"
// (strings, none required), "settings" (an object of strings) and "packages" (package
// states, read only when it is an array).
std::unique_ptr<DataModel::StateManifest> ConvertToStateManifest(
    Core::Json::JsonObject const& json);

template <> struct ManifestKindReader<DataModel::StateManifest>
{
    static std::unique_ptr<DataModel::StateManifest> Read(Core::Json::JsonObject const& json)
    {
        return ConvertToStateManifest(json);
    }
};

} // namespace ManifestLoader
} // namespace TarvoInstaller
