/*
 * Sets the language of a set of display texts and compares two such sets field by field.
 */
#include "datamodel/LocalizedResource.h"

#include "datamodel/Helpers.h"

namespace TarvoInstaller {
namespace DataModel {

LocalizedResource::LocalizedResource()
    : language(NeutralLanguage())
{
}

void LocalizedResource::SetLanguage(QString const& value)
{
    // The qualifier is needed: a plain GetLanguage would find the member getter, which takes no
    // argument.
    language = DataModel::GetLanguage(value);
}

bool LocalizedResource::operator==(LocalizedResource const& other) const
{
    // Raw fields are compared, so an empty install description differs from one that repeats the
    // description, although GetInstallDescription() returns the same text for both.
    return language == other.language && title == other.title && description == other.description
        && installDescription == other.installDescription
        && removeDescription == other.removeDescription
        && modifyDescription == other.modifyDescription
        && repairDescription == other.repairDescription
        && consoleDescription == other.consoleDescription && version == other.version
        && licenseText == other.licenseText && splashScreen == other.splashScreen
        && arpName == other.arpName && links == other.links;
}

} // namespace DataModel
} // namespace TarvoInstaller
