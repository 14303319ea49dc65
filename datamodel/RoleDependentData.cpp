#include "datamodel/RoleDependentData.h"

#include "core/utils/AdminRights.h"

namespace TarvoInstaller {
namespace DataModel {
namespace Detail {

bool RunsPerMachine()
{
    // Initialised once under the guard of static initialisation, so concurrent first
    // callers ask once and all see the same answer.
    static bool const isAdmin = Core::Utils::HasAdminRights();
    return isAdmin;
}

} // namespace Detail
} // namespace DataModel
} // namespace TarvoInstaller
