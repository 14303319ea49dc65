#include "core/commandline/InstallerCommandLineBuilder.h"

namespace TarvoInstaller {
namespace Core {
namespace CommandLine {

void InstallerCommandLineBuilder::SetSilent()
{
    SetOption(Silent, QString());
}

void InstallerCommandLineBuilder::SetCLI()
{
    SetOption(CLI, QString());
}

void InstallerCommandLineBuilder::SetSelfRemove()
{
    SetOption(SelfRemove, QString());
}

void InstallerCommandLineBuilder::SetDetectDispaly()
{
    SetOption(DetectDisplay, QString());
}

void InstallerCommandLineBuilder::SetEula()
{
    SetOption(Eula, QStringLiteral("accept"));
}

void InstallerCommandLineBuilder::SetTarvoSwImprovementProgramConsent()
{
    SetOption(TarvoSWImprovementProgramConsent, QStringLiteral("yes"));
}

void InstallerCommandLineBuilder::SetContinueWithOptionalError()
{
    SetOption(ContinueWithOptionalError, QStringLiteral("yes"));
}

void InstallerCommandLineBuilder::SetComponents(const QString& components)
{
    SetOption(Components, components);
}

void InstallerCommandLineBuilder::SetPackagePath(const QString& path)
{
    SetOption(PackagePath, path);
}

} // namespace CommandLine
} // namespace Core
} // namespace TarvoInstaller
