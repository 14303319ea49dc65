/*
 * Fills the state record of a cached package from texts, converting versions and dates on the way
 * in and dates back to ISO text on the way out. The two collections treat repeats in opposite
 * ways: a repeated setting replaces the held value, while a repeated package is dropped in favour
 * of the first.
 */
#include "datamodel/StateManifest.h"

#include "core/CoreException.h"
#include "datamodel/CacheDocumentTexts.h"
#include "datamodel/Helpers.h"

namespace TarvoInstaller {
namespace DataModel {

namespace {

// Parsed and checked before the caller stores it, so a bad text leaves the date held.
QDateTime ParseIsoDate(QString const& text, char const* errorPrefix)
{
    QDateTime const parsed = QDateTime::fromString(text, Qt::ISODate);
    // QDateTime::fromString reports failure through an invalid result, not an exception, so it is
    // turned into one here.
    if (!parsed.isValid())
        throw Core::LogicErrorException(QString::fromUtf8(errorPrefix) + text);
    return parsed;
}

} // namespace

StateManifest::StateManifest()
{
    SetType(ManifestType::StateManifest);
}

void StateManifest::SetManifestVersion(QString const& text)
{
    manifestVersion = Core::Version(text);
}

void StateManifest::SetInstallDate(QString const& text)
{
    installDate = ParseIsoDate(text, Texts::incorrectInstallDate);
}

void StateManifest::SetModifyDate(QString const& text)
{
    modifyDate = ParseIsoDate(text, Texts::incorrectModifyDate);
}

QString StateManifest::GetInstallDateString() const
{
    return installDate.toString(Qt::ISODate);
}

QString StateManifest::GetModifyDateString() const
{
    return modifyDate.toString(Qt::ISODate);
}

void StateManifest::PushBackSetting(QString const& name, QString const& value)
{
    auto const it = settings.find(name);
    if (it == settings.end())
    {
        settings.insert(name, value);
        return;
    }
    // Must run before the assignment below, because it.value() still has to be the old value for
    // the warning to name both.
    LogRecordWarning(
        QString::fromUtf8(Texts::replacedStateSetting).arg(GetId(), name, it.value(), value));
    it.value() = value;
}

void StateManifest::PushBackPackage(PackageState const& state)
{
    PushBackKeyed(
        packages, state,
        [](PackageState const& held, PackageState const& added) {
            // Language is part of the key, so one package id and version in two languages gives
            // two entries.
            return held.GetId() == added.GetId() && held.GetVersion() == added.GetVersion()
                && held.GetLanguage() == added.GetLanguage();
        },
        [&] {
            return QString::fromUtf8(Texts::duplicateStatePackage).arg(GetId(), state.GetId());
        });
}

} // namespace DataModel
} // namespace TarvoInstaller
