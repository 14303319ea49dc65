#pragma once

// Readers of the "shortcuts" of a component or product manifest.

#include "core/JsonValue.h"
#include "datamodel/Shortcut.h"

namespace TarvoInstaller {
namespace ManifestLoader {

// Keys "language" (normalised), "directory", "title" (all three required), "description".
DataModel::LocalizedConfig JsonObjectToLocalizedConfig(Core::Json::JsonObject const& json);
// Keys "id", "fileName" (both required), "parameters" (strings), "icon",
// "workingDirectory", "localized" (objects; the first of each language wins) and
// "installCondition".
DataModel::Shortcut JsonObjectToShortcut(Core::Json::JsonObject const& json);

} // namespace ManifestLoader
} // namespace TarvoInstaller
