/*
 * Configures the shared maintenance sequence for repair: the braces fill Mode by position, and the
 * true turns on download progress, integrity checks and the retry screen.
 */
#include "RepairSequenceCli.h"

#include "SequenceTexts.h"

#include "app/cli/screens/CliUserVisibleStrings.h"

namespace TarvoInstaller {
namespace InstallClient {
namespace CLI {

RepairSequenceCli::RepairSequenceCli(IInstaller* installer)
    : MaintenanceSequenceCli(installer,
        { Repair, SequenceLog::RunRepair, SequenceKeys::CLIRepairConfirmation,
            UserVisibleStrings::CLIRepair, SequenceKeys::CLIRepairProcessCancelledSuccessfully,
            true, "repair" })
{
}

} // namespace CLI
} // namespace InstallClient
} // namespace TarvoInstaller
