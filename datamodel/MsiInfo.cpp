/*
 * Checks and stores the Windows Installer identity of a component. Both codes pass the same GUID
 * check, differing only in the message prefixes, and are assigned after it, so a throw keeps the
 * old code.
 */
#include "datamodel/MsiInfo.h"

#include "datamodel/DependencyTexts.h"
#include "datamodel/PackageIdentityChecks.h"

namespace TarvoInstaller {
namespace DataModel {

// Inside the brackets each name means the parameter, which hides the field.
MsiTransform::MsiTransform(QString const& fileName, int productLanguage)
    : fileName(fileName)
    , productLanguage(productLanguage)
{
}

void MsiInfo::SetProductCode(QString const& code)
{
    CheckMsiCode(code, Texts::incorrectMsiProductCodeFormat,
        Texts::incorrectMsiProductCodeFormatPattern);
    productCode = code;
}

void MsiInfo::SetUpgradeCode(QString const& code)
{
    CheckMsiCode(code, Texts::incorrectMsiUpgradeCodeFormat,
        Texts::incorrectMsiUpgradeCodeFormatPattern);
    upgradeCode = code;
}

void MsiInfo::SetProductVersion(QString const& text)
{
    productVersion = Core::Version(text);
}

} // namespace DataModel
} // namespace TarvoInstaller
