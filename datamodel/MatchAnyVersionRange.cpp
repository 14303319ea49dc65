/*
 * Builds the range that version fields hold by default; its upper numbers are the largest signed
 * 32-bit integer.
 */
#include "datamodel/MatchAnyVersionRange.h"

namespace TarvoInstaller {
namespace DataModel {

Core::VersionRange MatchAnyVersionRange()
{
    int const top = 2147483647;
    return Core::VersionRange(Core::Version(),
        Core::Version(top, top, top, top, QString(), QString()), true, true);
}

} // namespace DataModel
} // namespace TarvoInstaller
