#pragma once

// Reader of manifest references, the entries of the "includes" lists and of a channel
// manifest's "packages".

#include "core/JsonValue.h"
#include "datamodel/ManifestReference.h"
#include "manifestloader/ManifestLoader.h"

#include <memory>

namespace TarvoInstaller {
namespace ManifestLoader {

// The header without a kind check (a reference carries the kind of what it names), then
// "payloads" (a lone object counts as one), then "packageVersion" for references of kind
// channelmanifest only; no key of its own is required. Logs nothing itself.
std::unique_ptr<DataModel::ManifestReference> ConvertToManifestReference(
    Core::Json::JsonObject const& json);

template <> struct ManifestKindReader<DataModel::ManifestReference>
{
    static std::unique_ptr<DataModel::ManifestReference> Read(Core::Json::JsonObject const& json)
    {
        return ConvertToManifestReference(json);
    }
};

} // namespace ManifestLoader
} // namespace TarvoInstaller
