/*
 * Configures the shared maintenance sequence for removal: the braces fill Mode by position, and
 * the false turns off the download signals and the download bar.
 */
#include "RemoveSequenceCli.h"

#include "SequenceTexts.h"

#include "app/cli/screens/CliUserVisibleStrings.h"

namespace TarvoInstaller {
namespace InstallClient {
namespace CLI {

RemoveSequenceCli::RemoveSequenceCli(IInstaller* installer)
    : MaintenanceSequenceCli(installer,
        { Remove, SequenceLog::RunRemove, SequenceKeys::CLIRemovalConfirmation,
            UserVisibleStrings::CLIRemove, SequenceKeys::CLIRemovalProcessCancelledSuccessfully,
            false, "remove" })
{
}

} // namespace CLI
} // namespace InstallClient
} // namespace TarvoInstaller
