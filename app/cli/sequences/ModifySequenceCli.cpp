#include "ModifySequenceCli.h"

namespace TarvoInstaller {
namespace InstallClient {
namespace CLI {

ModifySequenceCli::ModifySequenceCli(IInstaller* installer)
    : InstallSequenceCli(installer, Modify)
{
}

} // namespace CLI
} // namespace InstallClient
} // namespace TarvoInstaller
