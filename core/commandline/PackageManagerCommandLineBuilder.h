#pragma once

#include "core/commandline/ICommandLineBuilder.h"

namespace TarvoInstaller {
namespace Core {
namespace CommandLine {

// Command line of the package-manager program, one per install, remove, repair, unregister or
// complete-session operation.
class PackageManagerCommandLineBuilder : public ICommandLineBuilder
{
public:
    void SetForce();
    void SetSession(const QString& session);
    void SetComponentManifest(const QString& path);
    // "component-lang" only when the language is not empty.
    void SetComponent(const QString& id, const Core::Version& version, const QString& language);
    void SetPackage(const QString& id, const Core::Version& version);
    void SetInstallerId(const QString& id);
    void SetInstallerCache(const QString& dir);
};

} // namespace CommandLine
} // namespace Core
} // namespace TarvoInstaller
