/*
 * Marks a newly built manifest as the package manager's own kind.
 */
#include "datamodel/PackageManagerManifest.h"

namespace TarvoInstaller {
namespace DataModel {

PackageManagerManifest::PackageManagerManifest()
{
    SetType(ManifestType::PackageManager);
}

} // namespace DataModel
} // namespace TarvoInstaller
