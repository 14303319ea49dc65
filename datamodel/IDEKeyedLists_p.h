#pragma once

// The duplicate rules shared by the keyed lists of the IDE plug-in and action records.

#include "core/Version.h"
#include "datamodel/Helpers.h"
#include "datamodel/IDEPlugin.h"

#include <QString>
#include <QVector>

namespace TarvoInstaller {
namespace DataModel {
namespace Detail {

// The same id (case-sensitive) and an equal range.
inline bool SamePluginReference(PluginDependency const& held, PluginDependency const& added)
{
    return held.GetId() == added.GetId() && held.GetVersion() == added.GetVersion();
}

// Parses text first (a bad text throws and nothing changes), then appends the version
// unless an equal one (metadata ignored) is held; the warning gets the owner's id as %1
// and the text as given as %2.
inline void PushBackVersionKeyed(QVector<Core::Version>& versions, QString const& text,
    char const* warning, QString const& ownerId)
{
    Core::Version const version(text);
    PushBackKeyed(
        versions, version,
        [](Core::Version const& held, Core::Version const& added) { return held == added; },
        [&] { return QString::fromUtf8(warning).arg(ownerId, text); });
}

} // namespace Detail
} // namespace DataModel
} // namespace TarvoInstaller
