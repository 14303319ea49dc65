/*
 * Collects the actions that an installation session defers to its end, in separate lists for
 * Eclipse, Visual Studio and custom actions. The four Eclipse and Visual Studio adders go through
 * PushBackKeyed with two lambdas: one decides whether a held action equals the new one, the other
 * builds the warning for a refusal. Deferred custom actions skip that route and are appended
 * directly.
 */
#include "datamodel/SessionManifest.h"

#include "datamodel/CacheDocumentTexts.h"
#include "datamodel/Helpers.h"

namespace TarvoInstaller {
namespace DataModel {

namespace {

// All four placeholders in one step, so that a "%n" inside an id is never filled again.
QString VSWarning(char const* text, QString const& manifestId, QString const& actionId,
    QString const& version, int vsVersionCount)
{
    return QString::fromUtf8(text).arg(manifestId, actionId, version,
        QString::number(vsVersionCount));
}

} // namespace

SessionManifest::SessionManifest()
{
    // The kind lives in the Manifest base, so it is set through the base's setter in the body.
    SetType(ManifestType::SessionManifest);
}

void SessionManifest::PushBackEclipseActionInstall(ActionInstall const& action)
{
    PushBackKeyed(
        eclipseInstallActions, action,
        [](ActionInstall const& held, ActionInstall const& added) {
            return held.GetId() == added.GetId() && held.GetVersion() == added.GetVersion();
        },
        [&] {
            return QString::fromUtf8(Texts::duplicateEclipseActionInstall)
                .arg(GetId(), action.GetId(), action.GetVersion().ToString());
        });
}

void SessionManifest::PushBackEclipseActionRemove(ActionRemove const& action)
{
    PushBackKeyed(
        eclipseRemoveActions, action,
        [](ActionRemove const& held, ActionRemove const& added) {
            // GetVersion is a range here, and ranges are compared for equality, not overlap:
            // [1.0,2.0) and [1.0,3.0) for one id are both kept.
            return held.GetId() == added.GetId() && held.GetVersion() == added.GetVersion();
        },
        [&] {
            return QString::fromUtf8(Texts::duplicateEclipseActionRemove)
                .arg(GetId(), action.GetId(), action.GetVersion().ToString());
        });
}

void SessionManifest::PushBackVSActionInstall(VSActionInstall const& action)
{
    PushBackKeyed(
        vsInstallActions, action,
        [](VSActionInstall const& held, VSActionInstall const& added) {
            // The version lists are compared element by element, so the same two Visual Studio
            // versions listed in reverse order make a different action and both are kept.
            return held.GetId() == added.GetId() && held.GetVersion() == added.GetVersion()
                && held.GetVSVersions() == added.GetVSVersions();
        },
        [&] {
            // The warning carries the number of Visual Studio versions, not the versions
            // themselves: an action for two of them shows 2.
            return VSWarning(Texts::duplicateVSActionInstall, GetId(), action.GetId(),
                action.GetVersion().ToString(), action.GetVSVersions().size());
        });
}

void SessionManifest::PushBackVSActionRemove(VSActionRemove const& action)
{
    PushBackKeyed(
        vsRemoveActions, action,
        [](VSActionRemove const& held, VSActionRemove const& added) {
            return held.GetId() == added.GetId() && held.GetVersion() == added.GetVersion()
                && held.GetVSVersions() == added.GetVSVersions();
        },
        [&] {
            return VSWarning(Texts::duplicateVSActionRemove, GetId(), action.GetId(),
                action.GetVersion().ToString(), action.GetVSVersions().size());
        });
}

void SessionManifest::PushBackDeferredCustomAction(DeferredCustomAction const& action)
{
    // No duplicate check: the same action pushed twice is held twice, in push order.
    deferredCustomActions.push_back(action);
}

} // namespace DataModel
} // namespace TarvoInstaller
