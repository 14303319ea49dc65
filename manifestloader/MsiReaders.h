#pragma once

// Readers of a component manifest's "msiInfo" object and its transforms.

#include "core/JsonValue.h"
#include "datamodel/MsiInfo.h"

namespace TarvoInstaller {
namespace ManifestLoader {

// Keys "productCode" (required, checked), "productLanguage" (integer), "productVersion"
// (one version), "upgradeCode" (required, checked), "msiTransforms" (objects).
DataModel::MsiInfo JsonObjectToMsiInfo(Core::Json::JsonObject const& json);
// Keys "fileName" and "productLanguage", both required.
DataModel::MsiTransform JsonObjectToMsiTransform(Core::Json::JsonObject const& json);

} // namespace ManifestLoader
} // namespace TarvoInstaller
