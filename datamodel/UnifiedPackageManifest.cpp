/*
 * Adds entries to the lists and property maps of a package manifest and settles what a repeat
 * does. Each list member passes PushBackKeyed a comparison that defines sameness and a function
 * that builds the warning text. Install and remove properties share one helper that keeps the
 * first value, while remove-upgrade properties are overwritten. List warnings quote GetId() as it
 * stands at the time, so the id has to be set before the entries for the log to name the package.
 */
#include "datamodel/UnifiedPackageManifest.h"

#include "datamodel/DependencyTexts.h"
#include "datamodel/Helpers.h"
#include "datamodel/UnifiedPackageManifestTexts.h"

#include <QRegularExpression>

namespace TarvoInstaller {
namespace DataModel {

namespace {

// Keeps the first value of a name; a repeat is logged with the value held.
void InsertFirstValueWins(QMap<QString, QString>& map, QString const& name, QString const& value,
    char const* duplicateText)
{
    auto const held = map.constFind(name);
    if (held != map.constEnd())
    {
        // The two-argument arg() fills both places in one pass, so a held value that itself
        // contains "%2" is logged as it is.
        LogRecordWarning(QString::fromUtf8(duplicateText).arg(held.value(), name));
        return;
    }
    map.insert(name, value);
}

} // namespace

UnifiedPackageManifest::UnifiedPackageManifest()
    : coexistence(false)
{
}

void UnifiedPackageManifest::PushBackProvide(Manifest const& provide)
{
    // All three must agree: one id and version in two languages gives two entries, and a third is
    // dropped only if it repeats one of those languages.
    auto const same = [](Manifest const& held, Manifest const& added) {
        return held.GetId() == added.GetId() && held.GetVersion() == added.GetVersion()
            && held.GetLanguage() == added.GetLanguage();
    };
    PushBackKeyed(provides, provide, same, [this, &provide] {
        return QString::fromUtf8(Texts::UnifiedPackage::duplicateProvide)
            .arg(GetId(), provide.GetId());
    });
}

void UnifiedPackageManifest::PushBackDependency(Dependency const& dependency)
{
    // The version is a range here, so two dependencies on one id with different ranges both stay.
    auto const same = [](Dependency const& held, Dependency const& added) {
        return held.GetId() == added.GetId() && held.GetVersion() == added.GetVersion();
    };
    PushBackKeyed(dependencies, dependency, same, [this, &dependency] {
        return QString::fromUtf8(Texts::UnifiedPackage::duplicateDependency)
            .arg(GetId(), dependency.GetId());
    });
}

void UnifiedPackageManifest::PushBackPayload(Payload const& payload)
{
    // A second setup.cab is dropped even when its URL differs, while Setup.cab counts as another
    // file.
    auto const same = [](Payload const& held, Payload const& added) {
        return held.GetFileName() == added.GetFileName();
    };
    PushBackKeyed(payloads, payload, same, [this, &payload] {
        return QString::fromUtf8(Texts::UnifiedPackage::duplicatePayload)
            .arg(GetId(), payload.GetFileName());
    });
}

void UnifiedPackageManifest::PushBackCustomAction(CustomAction const& action)
{
    auto const same = [](CustomAction const& held, CustomAction const& added) {
        return held.GetId() == added.GetId();
    };
    PushBackKeyed(customActions, action, same, [this, &action] {
        return QString::fromUtf8(Texts::UnifiedPackage::duplicateCustomAction)
            .arg(GetId(), action.GetId());
    });
}

void UnifiedPackageManifest::PushBackMsiInstallProperty(QString const& name, QString const& value)
{
    InsertFirstValueWins(msiInstallProperties, name, value,
        Texts::UnifiedPackage::duplicateMsiInstallProperty);
}

void UnifiedPackageManifest::PushBackMsiRemoveProperty(QString const& name, QString const& value)
{
    InsertFirstValueWins(msiRemoveProperties, name, value,
        Texts::UnifiedPackage::duplicateMsiRemoveProperty);
}

void UnifiedPackageManifest::PushBackMsiRemoveUpgradeProperty(QString const& name,
    QString const& value)
{
    // QMap::insert replaces the value of an existing key: A=1 followed by A=2 leaves 2, where the
    // remove properties keep 1.
    msiRemoveUpgradeProperties.insert(name, value);
}

void UnifiedPackageManifest::PushBackProductTag(QString const& tag)
{
    // Anchored as a whole, so a tag with a trailing line feed is refused too.
    static QRegularExpression const pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9._-]+")));
    // Has to run before the list is touched, since a refused tag throws; "a b" fails on its space.
    CheckTextFormat(tag, pattern, Texts::incorrectProductTagFormat,
        Texts::incorrectProductTagFormatPattern);
    auto const same = [](QString const& held, QString const& added) { return held == added; };
    PushBackKeyed(productTags, tag, same, [this, &tag] {
        return QString::fromUtf8(Texts::UnifiedPackage::duplicateProductTag).arg(GetId(), tag);
    });
}

} // namespace DataModel
} // namespace TarvoInstaller
