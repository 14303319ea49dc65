#pragma once

// Readers of the operating-system and IDE requirement records.

#include "core/JsonValue.h"
#include "datamodel/SupportedIDE.h"
#include "datamodel/SupportedOS.h"

namespace TarvoInstaller {
namespace ManifestLoader {

// Keys "type" (required; the system name, checked by the setter) and "version" (a version
// range; absent: every version).
DataModel::OperatingSystemDefinition JsonObjectToOperatingSystemDefinition(
    Core::Json::JsonObject const& json);
// Keys "type" (severity name, lower-cased; a name not in the table is logged and the
// severity stays), "supported" and "unsupported" (definitions, lists or single objects).
DataModel::SupportedOperatingSystem JsonObjectToSupportedOperatingSystem(
    Core::Json::JsonObject const& json);
// Keys "type" (required; the IDE name, checked by the setter) and "version" (a range).
DataModel::SupportedIDE JsonObjectToSupportedIDE(Core::Json::JsonObject const& json);

} // namespace ManifestLoader
} // namespace TarvoInstaller
