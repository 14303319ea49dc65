#pragma once

// The download-only mode of the text interface: the component choice with download sizes,
// the download folder, and the download with its failures and outcome.

#include "InstallSequenceCli.h"

namespace TarvoInstaller {
namespace InstallClient {
namespace CLI {

class DownloadSequenceCli : public InstallSequenceCli
{
    Q_OBJECT

public:
    explicit DownloadSequenceCli(IInstaller* installer);
};

} // namespace CLI
} // namespace InstallClient
} // namespace TarvoInstaller
