#pragma once

// Shared by the requirement and prerequisite readers of this folder only.

#include "core/JsonValue.h"
#include "datamodel/Enumerations.h"

#include <QString>

namespace TarvoInstaller {
namespace ManifestLoader {
namespace Detail {

// The severity named, lower-cased, by the string under key. False when the key is absent,
// and when the name is none of "critical", "critical-retry", "warning": that is logged as
// a warning naming reader and the value, and the caller keeps its default. A value that is
// not a string throws the getter's Core::LogicErrorException.
bool ReadSeverityName(Core::Json::JsonObject const& json, QString const& key, char const* reader,
    DataModel::PreRequisiteType& severity);

} // namespace Detail
} // namespace ManifestLoader
} // namespace TarvoInstaller
