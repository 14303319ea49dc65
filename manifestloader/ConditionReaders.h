#pragma once

// Readers of the condition and custom-action records.

#include "core/JsonValue.h"
#include "datamodel/Condition.h"
#include "datamodel/CustomAction.h"
#include "datamodel/DeferredCustomAction.h"
#include "datamodel/InstallationCondition.h"

namespace TarvoInstaller {
namespace ManifestLoader {

// Key "expression" (required). All three name the base Condition in the missing-key text.
DataModel::Condition JsonObjectToCondition(Core::Json::JsonObject const& json);
DataModel::DetectionCondition JsonObjectToDetectionCondition(Core::Json::JsonObject const& json);
DataModel::ExecutionCondition JsonObjectToExecutionCondition(Core::Json::JsonObject const& json);
// Keys "requireAdminRights", "expression", "supportedOS" (one object), "supportedIDE"
// (objects) and "supportedHostArchitecture" (an array of exact names); none required.
DataModel::InstallationCondition JsonObjectToInstallationCondition(
    Core::Json::JsonObject const& json);
// Keys "id" (required, checked), "executionCondition", "workingDirectory", "fileName"
// (required), "function", "ignoreFailure", "deferred", "executionType" (required,
// lower-cased name), "parameters", "certificateFileNames".
DataModel::CustomAction JsonObjectToCustomAction(Core::Json::JsonObject const& json);
// Keys "id" (required, checked), "fileName" (required), "function", "ignoreFailure",
// "parameters", "certificateFileNames".
DataModel::DeferredCustomAction JsonObjectToDeferredCustomAction(
    Core::Json::JsonObject const& json);

} // namespace ManifestLoader
} // namespace TarvoInstaller
