/*
 * Checks package identities against one fixed pattern each, compiled on first use and anchored so
 * that the whole text must match.
 */
#include "datamodel/PackageIdentityChecks.h"

#include "datamodel/DependencyTexts.h"
#include "datamodel/Helpers.h"

#include <QRegularExpression>

namespace TarvoInstaller {
namespace DataModel {

void CheckMsiCode(QString const& code, char const* valueErrorPrefix, char const* patternErrorPrefix)
{
    // The braces enclose 8 digits, three groups of a hyphen and 4 digits, then a hyphen and 12
    // digits: 38 characters in all.
    static QRegularExpression const pattern(QRegularExpression::anchoredPattern(
        QStringLiteral("\\{[a-fA-F0-9]{8}(-[a-fA-F0-9]{4}){3}-[a-fA-F0-9]{12}\\}")));
    CheckTextFormat(code, pattern, valueErrorPrefix, patternErrorPrefix);
}

void CheckRpmName(QString const& name)
{
    // The hyphen stands last in the brackets so that it is literal and forms no range.
    static QRegularExpression const pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9._+-]+")));
    CheckTextFormat(name, pattern, Texts::incorrectRpmNameFormat,
        Texts::incorrectRpmNameFormatPattern);
}

void CheckDebName(QString const& name)
{
    // Without the underscore, "my_lib" matches the rpm pattern but not this one.
    static QRegularExpression const pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9.+-]+")));
    CheckTextFormat(name, pattern, Texts::incorrectDebNameFormat,
        Texts::incorrectDebNameFormatPattern);
}

} // namespace DataModel
} // namespace TarvoInstaller
