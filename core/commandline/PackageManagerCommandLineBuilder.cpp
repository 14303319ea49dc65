/*
 * Adds the package-manager options to the inherited map, from which the base class renders them in
 * name order. Versions are stored as text at the time of the call, so a later change to the
 * caller's object has no effect.
 */
#include "core/commandline/PackageManagerCommandLineBuilder.h"

namespace TarvoInstaller {
namespace Core {
namespace CommandLine {

void PackageManagerCommandLineBuilder::SetForce()
{
    SetFlag(Force);
}

void PackageManagerCommandLineBuilder::SetSession(const QString& session)
{
    SetOption(Session, session);
}

void PackageManagerCommandLineBuilder::SetComponentManifest(const QString& path)
{
    SetOption(ComponentManifest, path);
}

void PackageManagerCommandLineBuilder::SetComponent(const QString& id, const Core::Version& version,
    const QString& language)
{
    SetOption(ComponentId, id);
    SetOption(ComponentVersion, version.ToString());
    // The language of an earlier SetComponent call survives a later call with an empty one, so use
    // a new builder for another component.
    if (!language.isEmpty())
        SetOption(ComponentLanguage, language);
}

void PackageManagerCommandLineBuilder::SetPackage(const QString& id, const Core::Version& version)
{
    SetOption(PackageId, id);
    SetOption(PackageVersion, version.ToString());
}

void PackageManagerCommandLineBuilder::SetInstallerId(const QString& id)
{
    SetOption(InstallerId, id);
}

void PackageManagerCommandLineBuilder::SetInstallerCache(const QString& dir)
{
    SetOption(InstallerCache, dir);
}

} // namespace CommandLine
} // namespace Core
} // namespace TarvoInstaller
