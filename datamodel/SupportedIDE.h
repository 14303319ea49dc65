#pragma once

// An IDE that a component or prerequisite block requires, with a range of its versions.

#include "core/VersionRange.h"
#include "datamodel/Enumerations.h"

#include <QString>

namespace TarvoInstaller {
namespace DataModel {

// No equality of its own: owners that keep IDE lists without duplicates compare GetIDE
// and GetVersion.
class SupportedIDE
{
public:
    // IDE Unknown, every version.
    SupportedIDE();

    // Any text containing "eclipse" (any case) is Eclipse; otherwise lower-cased and
    // compared whole with "vs2010"/"visualstudio2010" ... "vs2019"/"visualstudio2019" and
    // "xcode". Any other name first sets Unknown, then throws Core::LogicErrorException
    // "Incorrect IDE: " + name as given.
    void SetIDE(QString const& name);
    // Interval text of Core::VersionRange; the parser's exception passes and the range
    // held stays.
    void SetVersion(QString const& range);

    IDE GetIDE() const { return ide; }
    Core::VersionRange GetVersion() const { return version; }

private:
    IDE ide = IDE::Unknown;
    Core::VersionRange version;
};

// The duplicate rule of the IDE lists: the same IDE and an equal version range.
bool IsSameSupportedIDE(SupportedIDE const& held, SupportedIDE const& added);

} // namespace DataModel
} // namespace TarvoInstaller
