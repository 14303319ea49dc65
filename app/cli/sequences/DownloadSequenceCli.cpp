#include "DownloadSequenceCli.h"

namespace TarvoInstaller {
namespace InstallClient {
namespace CLI {

DownloadSequenceCli::DownloadSequenceCli(IInstaller* installer)
    : InstallSequenceCli(installer, Download)
{
}

} // namespace CLI
} // namespace InstallClient
} // namespace TarvoInstaller
