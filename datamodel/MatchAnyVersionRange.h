#pragma once

// The default of every version-range field of the manifest records.

#include "core/VersionRange.h"

namespace TarvoInstaller {
namespace DataModel {

// From the default version to 2147483647.2147483647.2147483647.2147483647, both ends
// included (Core::VersionRange::IsMatchAnyVersion is true for it).
Core::VersionRange MatchAnyVersionRange();

} // namespace DataModel
} // namespace TarvoInstaller
