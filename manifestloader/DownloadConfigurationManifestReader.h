#pragma once

// Reader of the download-configuration manifest of a download folder.

#include "core/JsonValue.h"
#include "datamodel/DownloadConfigurationManifest.h"
#include "manifestloader/ManifestLoader.h"

#include <memory>

namespace TarvoInstaller {
namespace ManifestLoader {

// The header (any known "type" passes the header reader; then anything but
// downloadconfig is refused), then "manifestVersion", "startupProduct" (required),
// "display" and "packages" (required; bare manifest headers).
std::unique_ptr<DataModel::DownloadConfigurationManifest> ConvertToDownloadConfigurationManifest(
    Core::Json::JsonObject const& json);

template <> struct ManifestKindReader<DataModel::DownloadConfigurationManifest>
{
    static std::unique_ptr<DataModel::DownloadConfigurationManifest> Read(
        Core::Json::JsonObject const& json)
    {
        return ConvertToDownloadConfigurationManifest(json);
    }
};

} // namespace ManifestLoader
} // namespace TarvoInstaller
