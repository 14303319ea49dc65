#pragma once

// Readers of a prerequisite block and its parts.

#include "core/JsonValue.h"
#include "datamodel/PreRequisite.h"

namespace TarvoInstaller {
namespace ManifestLoader {

// Keys "requireAdminRights", "requireTempFolder", "blockingProcesses", "custom",
// "disableChildPreRequisites", "messages", "supportedIDE", "supportedOS" (each element
// replaces the requirement, so of a list the last counts; the others are logged as
// dropped), "unsupportedFileSystems", "supportedHostArchitecture", "visualStudioRunning";
// none required. The last three must be arrays of names.
DataModel::PreRequisites JsonObjectToPreRequisites(Core::Json::JsonObject const& json);
// Keys "name", "path", "executeAtMode" (an array of exact mode names).
DataModel::BlockingProcess JsonObjectToBlockingProcess(Core::Json::JsonObject const& json);
// Keys "expression", "fileName", "function", "certificateFileNames", "parameters",
// "executeAtMode", "executeAtSequence" (arrays of exact names) and "ids" (an array of
// objects).
DataModel::CustomPreRequisite JsonObjectToCustomPreRequisite(Core::Json::JsonObject const& json);
// Keys "id" and "localized" (required; localized resources, the first of a language wins).
DataModel::PreRequisiteMessage JsonObjectToPreRequisiteMessage(Core::Json::JsonObject const& json);
// Keys "id" (required, any text) and "type" (severity name, lower-cased; a name not in the
// table is logged and the severity stays warning).
DataModel::PreRequisiteId JsonObjectToPreRequisiteId(Core::Json::JsonObject const& json);

} // namespace ManifestLoader
} // namespace TarvoInstaller
