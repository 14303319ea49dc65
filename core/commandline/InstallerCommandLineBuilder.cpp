/*
 * Fills the inherited option map with the switches of an installer command line; rendering stays
 * in the base class. Flags and valued options share that map, so repeating a setter changes
 * nothing or replaces the earlier value.
 */
#include "core/commandline/InstallerCommandLineBuilder.h"

namespace TarvoInstaller {
namespace Core {
namespace CommandLine {

void InstallerCommandLineBuilder::SetSilent()
{
    SetFlag(Silent);
}

void InstallerCommandLineBuilder::SetCLI()
{
    SetFlag(CLI);
}

void InstallerCommandLineBuilder::SetSelfRemove()
{
    SetFlag(SelfRemove);
}

void InstallerCommandLineBuilder::SetDetectDispaly()
{
    SetFlag(DetectDisplay);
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

// The text is stored unchecked, and an empty one still renders as "--components=" instead of
// leaving the option out.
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
