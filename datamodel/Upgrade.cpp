/*
 * Fills one upgrade rule field by field. Ids, codes and package names are checked and version
 * ranges parsed before they are stored; a bad text throws, so the assignment is not reached and
 * the former value stays. The setters can run in any order, except that the warning for a repeated
 * component code quotes the rule's id as held at that moment.
 */
#include "datamodel/Upgrade.h"

#include "datamodel/DependencyTexts.h"
#include "datamodel/Helpers.h"
#include "datamodel/MatchAnyVersionRange.h"

#include <QRegularExpression>

namespace TarvoInstaller {
namespace DataModel {

namespace {

// Shared by the three MSI code members and built on the first call. The length is fixed by the
// groups: brace 1, digits 8, three times hyphen and four digits 15, hyphen and twelve digits 13,
// brace 1, so 38 characters.
QRegularExpression const& GuidPattern()
{
    static QRegularExpression const pattern(QRegularExpression::anchoredPattern(
        QStringLiteral("\\{[a-fA-F0-9]{8}(-[a-fA-F0-9]{4}){3}-[a-fA-F0-9]{12}\\}")));
    return pattern;
}

} // namespace

Upgrade::Upgrade()
    : version(MatchAnyVersionRange())
    , msiProductVersion(MatchAnyVersionRange())
    , rpmVersion(MatchAnyVersionRange())
    , debVersion(MatchAnyVersionRange())
{
}

void Upgrade::SetId(QString const& value)
{
    CheckIdFormat(value);
    id = value;
}

void Upgrade::SetVersion(QString const& value)
{
    version = Core::VersionRange(value);
}

void Upgrade::SetVersionToNull()
{
    // Not the same as leaving the version unset: the constructor's range matches any version.
    version = Core::VersionRange::GetNull();
}

void Upgrade::SetLanguage(QString const& value)
{
    // The qualifier is needed because the member GetLanguage(), which takes no argument, hides the
    // free function inside the class.
    language = DataModel::GetLanguage(value);
}

void Upgrade::SetMsiProductCode(QString const& value)
{
    CheckTextFormat(value, GuidPattern(), Texts::incorrectMsiProductCodeFormat,
        Texts::incorrectMsiProductCodeFormatPattern);
    msiProductCode = value;
}

void Upgrade::SetMsiUpgradeCode(QString const& value)
{
    CheckTextFormat(value, GuidPattern(), Texts::incorrectMsiUpgradeCodeFormat,
        Texts::incorrectMsiUpgradeCodeFormatPattern);
    msiUpgradeCode = value;
}

void Upgrade::PushBackMsiComponentCode(QString const& code)
{
    CheckTextFormat(code, GuidPattern(), Texts::incorrectMsiComponentCodeFormat,
        Texts::incorrectMsiComponentCodeFormatPattern);
    // The pattern takes hex digits in both cases but the comparison is exact, so one GUID written
    // in upper and in lower case gives two entries.
    PushBackKeyed(
        msiComponentCodes, code,
        [](QString const& held, QString const& added) { return held == added; },
        [this, &code] {
            return QString::fromUtf8(Texts::duplicateMsiComponentCode).arg(id, code);
        });
}

void Upgrade::SetMsiProductVersion(QString const& value)
{
    msiProductVersion = Core::VersionRange(value);
}

void Upgrade::PushBackMsiRemoveProperty(QString const& name, QString const& value)
{
    // Looked up first because insert() would overwrite: A=1 followed by A=2 must leave 1.
    auto const held = msiRemoveProperties.constFind(name);
    if (held != msiRemoveProperties.constEnd())
    {
        LogRecordWarning(
            QString::fromUtf8(Texts::duplicateMsiRemoveProperty).arg(held.value(), name));
        return;
    }
    msiRemoveProperties.insert(name, value);
}

void Upgrade::SetRpmName(QString const& value)
{
    static QRegularExpression const pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9._+-]+")));
    CheckTextFormat(value, pattern, Texts::incorrectRpmNameFormat,
        Texts::incorrectRpmNameFormatPattern);
    rpmName = value;
}

void Upgrade::SetRpmVersion(QString const& value)
{
    rpmVersion = Core::VersionRange(value);
}

void Upgrade::SetDebName(QString const& value)
{
    // The hyphen stands last in the set to be a literal, not a range. my_tool passes as an rpm
    // name but throws here.
    static QRegularExpression const pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9.+-]+")));
    CheckTextFormat(value, pattern, Texts::incorrectDebNameFormat,
        Texts::incorrectDebNameFormatPattern);
    debName = value;
}

void Upgrade::SetDebVersion(QString const& value)
{
    debVersion = Core::VersionRange(value);
}

} // namespace DataModel
} // namespace TarvoInstaller
