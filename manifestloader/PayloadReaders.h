#pragma once

// Readers of the payload, checksum, execute-parameter and exit-code records.

#include "core/JsonValue.h"
#include "datamodel/CheckSum.h"
#include "datamodel/ExecuteParameters.h"
#include "datamodel/ExitCodes.h"
#include "datamodel/Payload.h"

namespace TarvoInstaller {
namespace ManifestLoader {

// Keys "cache", "preDownload", "fileName" (required), "size", "url", then one checksum
// per present key "sha256", "sha384", "sha512", in that order.
DataModel::Payload JsonObjectToPayload(Core::Json::JsonObject const& json);
// Keys "checksum" and "algorithm" (lower-cased name; an unknown one keeps sha256).
DataModel::CheckSum JsonObjectToCheckSum(Core::Json::JsonObject const& json);
// Keys "fileName" (required), "parameters", "certificateFileNames".
DataModel::ExecuteParameters JsonObjectToExecuteParameters(Core::Json::JsonObject const& json);
// Keys "success" and "rebootRequired", integers or lists of them.
DataModel::ExitCodes JsonObjectToExitCodes(Core::Json::JsonObject const& json);

} // namespace ManifestLoader
} // namespace TarvoInstaller
