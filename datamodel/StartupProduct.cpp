/*
 * Checks or converts the texts of a startup product before storing them, so a text that throws
 * leaves the earlier value in place.
 */
#include "datamodel/StartupProduct.h"

#include "datamodel/Helpers.h"

namespace TarvoInstaller {
namespace DataModel {

void StartupProduct::SetId(QString const& value)
{
    CheckIdFormat(value);
    id = value;
}

void StartupProduct::SetLanguage(QString const& value)
{
    language = DataModel::GetLanguage(value);
}

void StartupProduct::SetVersion(QString const& value)
{
    version = Core::Version(value);
}

} // namespace DataModel
} // namespace TarvoInstaller
