#pragma once

// Turns a session manifest into JSON (the one manifest kind the installer writes back)
// and builds the header of a new manifest. The layout written is read back by
// ConvertToSessionManifest into an equal manifest; only empty lists are left out.

#include "core/JsonDocument.h"
#include "core/JsonValue.h"
#include "datamodel/DeferredCustomAction.h"
#include "datamodel/IntegrationActions.h"
#include "datamodel/Manifest.h"
#include "datamodel/SessionManifest.h"

#include <QString>

namespace TarvoInstaller {
namespace ManifestWriter {

// Writes the manifest into the document's root, which must be an object holding none of
// the keys written (members are added, never replaced). Only the session form exists.
template <typename T> void FillJsonDocument(T const& manifest, Core::Json::JsonDocument& document);
template <>
void FillJsonDocument<DataModel::SessionManifest>(DataModel::SessionManifest const& manifest,
    Core::Json::JsonDocument& document);

// The header, then "eclipse" (when there is an Eclipse path or action), "visualStudio" (when
// there is a Visual Studio action) and "deferredCustomActions" (when there is one).
void FillBySessionManifest(DataModel::SessionManifest const& manifest,
    Core::Json::JsonDocument& document);
// "id", "version", "type", then "language" when it is not empty. A root that is not an
// object throws Core::LogicErrorException before anything is written.
void FillCommonManifestValue(DataModel::Manifest const& manifest,
    Core::Json::JsonDocument& document);

// "id", "version", "fileName", "dependencies" (always an array).
Core::Json::JsonObject ActionInstallToJsonObject(DataModel::ActionInstall const& action);
// "id", "version" (the range's interval text).
Core::Json::JsonObject PluginDependencyToJsonObject(DataModel::PluginDependency const& dependency);
// "id", "version" (the range's interval text).
Core::Json::JsonObject ActionRemoveToJsonObject(DataModel::ActionRemove const& action);
// The install-action keys, then "vsVersion" (always an array of version texts).
Core::Json::JsonObject VSActionInstallToJsonObject(DataModel::VSActionInstall const& action);
// The remove-action keys, then "vsVersion".
Core::Json::JsonObject VSActionRemoveToJsonObject(DataModel::VSActionRemove const& action);
// "id", "fileName", "function", "ignoreFailure" (a boolean), "parameters" and
// "certificateFileNames" (each always an array).
Core::Json::JsonObject DeferredCustomActionToJsonObject(
    DataModel::DeferredCustomAction const& action);

// Header builders of a new manifest; the setters' checks throw Core::LogicErrorException.
void InsertId(QString const& id, DataModel::Manifest& manifest);
void InsertVersion(QString const& version, DataModel::Manifest& manifest);
void InsertType(DataModel::ManifestType const& type, DataModel::Manifest& manifest);

} // namespace ManifestWriter
} // namespace TarvoInstaller
