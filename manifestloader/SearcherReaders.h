#pragma once

// Reader of one element of a component manifest's "searchers" list.

#include "core/JsonValue.h"
#include "datamodel/Searcher.h"

namespace TarvoInstaller {
namespace ManifestLoader {

// "id" (a string or an array of strings) is the one required key; every group's keys are
// optional and reach the record's checked setters in a fixed order, so the first bad
// value in that order is the one reported. The kind is left to DetectSearcherType.
DataModel::Searcher JsonObjectToSearcher(Core::Json::JsonObject const& json);

} // namespace ManifestLoader
} // namespace TarvoInstaller
