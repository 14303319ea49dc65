#pragma once

// The "installSize" key that the installer and package-manager manifest readers share.

#include "core/JsonValue.h"
#include "datamodel/UnifiedPackageManifest.h"

namespace TarvoInstaller {
namespace ManifestLoader {
namespace Detail {

// When present, "installSize" must be an object: its "installDir" (a 64-bit integer)
// becomes the installation-directory size, and every member of its "additionalDirs"
// object, in document order, one additional size (location = member name). A wrong JSON
// type throws the getter's Core::LogicErrorException.
void ReadInstallSize(Core::Json::JsonObject const& json,
    DataModel::UnifiedPackageManifest* manifest);

} // namespace Detail
} // namespace ManifestLoader
} // namespace TarvoInstaller
