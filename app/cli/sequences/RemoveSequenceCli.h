#pragma once

// The remove mode of the text interface.

#include "MaintenanceSequenceCli.h"

namespace TarvoInstaller {
namespace InstallClient {
namespace CLI {

class RemoveSequenceCli : public MaintenanceSequenceCli
{
    Q_OBJECT

public:
    explicit RemoveSequenceCli(IInstaller* installer);
};

} // namespace CLI
} // namespace InstallClient
} // namespace TarvoInstaller
