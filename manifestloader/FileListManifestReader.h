#pragma once

// Reader of file-list manifests: listed files with their checksums and a folder mapping.

#include "core/JsonValue.h"
#include "datamodel/FileListManifest.h"
#include "manifestloader/ManifestLoader.h"

#include <memory>

namespace TarvoInstaller {
namespace ManifestLoader {

// The header of kind filelistmanifest, then "files" (read only when it is an array; an
// element without "fileName" is skipped; "sha256", "sha384", "sha512" become checksums in
// that order) and "folderMapping" (read only when it is an object; members with an empty
// name or value are skipped).
std::unique_ptr<DataModel::FileListManifest> ConvertToFileListManifest(
    Core::Json::JsonObject const& json);

template <> struct ManifestKindReader<DataModel::FileListManifest>
{
    static std::unique_ptr<DataModel::FileListManifest> Read(Core::Json::JsonObject const& json)
    {
        return ConvertToFileListManifest(json);
    }
};

} // namespace ManifestLoader
} // namespace TarvoInstaller
