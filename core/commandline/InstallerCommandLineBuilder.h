#pragma once

#include "core/commandline/ICommandLineBuilder.h"

namespace TarvoInstaller {
namespace Core {
namespace CommandLine {

// Command line for a copy of the installer itself (self-removal).
class InstallerCommandLineBuilder : public ICommandLineBuilder
{
public:
    void SetSilent();
    void SetCLI();
    void SetSelfRemove();
    void SetDetectDispaly();
    // The installer's parser requires a value for these three options, so the setters write the
    // affirmative one ("accept", "yes", "yes") rather than a bare flag the child would refuse.
    void SetEula();
    void SetTarvoSwImprovementProgramConsent();
    void SetContinueWithOptionalError();
    void SetComponents(const QString& components);
    void SetPackagePath(const QString& path);
};

} // namespace CommandLine
} // namespace Core
} // namespace TarvoInstaller
