/*
 * Stores the id of an installation directory once the shared id check accepts it.
 */
#include "datamodel/InstallationDirectory.h"

#include "datamodel/Helpers.h"

namespace TarvoInstaller {
namespace DataModel {

void InstallationDirectory::SetId(QString const& value)
{
    CheckIdFormat(value);
    id = value;
}

} // namespace DataModel
} // namespace TarvoInstaller
