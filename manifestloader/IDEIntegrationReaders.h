#pragma once

// Readers of the IDE integration block of a component or product manifest
// ("ideIntegration") and of the IDE actions of a session manifest ("eclipse" and
// "visualStudio" with their "install" and "remove" lists).

#include "core/JsonValue.h"
#include "datamodel/IDEClient.h"
#include "datamodel/IDEIntegration.h"
#include "datamodel/IDEPlugin.h"
#include "datamodel/IntegrationActions.h"

namespace TarvoInstaller {
namespace ManifestLoader {

// Keys "eclipse", "visualStudio", "xcode"; none required, an absent one stays empty.
DataModel::IDEIntegration JsonObjectToIDEIntegration(Core::Json::JsonObject const& json);
// Keys "supportedVersion" (ranges), "embeddedEclipsePath", "eclipsePackages".
DataModel::Eclipse JsonObjectToEclipse(Core::Json::JsonObject const& json);
// At least one of "supportedVersion" and "supportedBuildToolsVersion" (versions) must be
// present, else ManifestSchemaException "Visual Studio supported versions not found";
// then "vsixPackages".
DataModel::VisualStudio JsonObjectToVisualStudio(Core::Json::JsonObject const& json);
// Key "supportedVersion" (ranges, required; reported under the IDEClient base).
DataModel::Xcode JsonObjectToXcode(Core::Json::JsonObject const& json);
// Keys "id", "version" (with the Eclipse fallback), "fileName" (all required),
// "displayName", "dependencies", "installCondition", "removeCondition",
// "deprecatedPackages".
DataModel::EclipsePackage JsonObjectToEclipsePackage(Core::Json::JsonObject const& json);
// Keys "id", "version" (plain), "fileName", "vsVersion" ("id", "fileName" and "vsVersion"
// required), then as an Eclipse package, then "certificateFileNames".
DataModel::VSIXPackage JsonObjectToVSIXPackage(Core::Json::JsonObject const& json);
// Keys "id" (required, checked) and "version" (a range).
DataModel::PluginDependency JsonObjectToPluginDependency(Core::Json::JsonObject const& json);

// Keys "id" (required, unchecked), "version", "fileName" (required), "dependencies".
DataModel::ActionInstall JsonObjectToActionInstall(Core::Json::JsonObject const& json);
// Keys "id" (required, unchecked) and "version" (a range; absent: every version).
DataModel::ActionRemove JsonObjectToActionRemove(Core::Json::JsonObject const& json);
// As JsonObjectToActionInstall, then "vsVersion" (required).
DataModel::VSActionInstall JsonObjectToVSActionInstall(Core::Json::JsonObject const& json);
// As JsonObjectToActionRemove, then "vsVersion" (required).
DataModel::VSActionRemove JsonObjectToVSActionRemove(Core::Json::JsonObject const& json);

} // namespace ManifestLoader
} // namespace TarvoInstaller
