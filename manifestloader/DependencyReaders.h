#pragma once

// Readers of dependencies, provided identities and coexistence rules.

#include "core/JsonValue.h"
#include "datamodel/Coexistence.h"
#include "datamodel/Dependency.h"
#include "datamodel/Manifest.h"
#include "datamodel/Upgrade.h"

namespace TarvoInstaller {
namespace ManifestLoader {

// Keys "id" (required), "version" (required, a range), "type" (lower-cased; a name
// outside the table keeps required), "expression", "ignoreExpressionFailure",
// "ignoreInstallConditionFailure", "ignoreInstallFailure", "visible", "when" (its
// "productTags").
DataModel::Dependency JsonObjectToDependency(Core::Json::JsonObject const& json);
// Keys "id" (required), "version" (required, one version), "language", "type" (a
// manifest kind name, matched exactly; absent: component).
DataModel::Manifest JsonObjectToProvide(Core::Json::JsonObject const& json);
// Keys "sxsMode" and "upgrades"; none required.
DataModel::Coexistence JsonObjectToCoexistence(Core::Json::JsonObject const& json);
// Keys "id", "language", "version", "action" (required, lower-cased), "preventDowngrade",
// "upgradeMode", the MSI, rpm and deb keys, "msiComponentCodes", "msiRemoveProperties".
// Without "version", "id" and "language" the rule gets the null range.
DataModel::Upgrade JsonObjectToUpgrade(Core::Json::JsonObject const& json);

} // namespace ManifestLoader
} // namespace TarvoInstaller
