#pragma once

// The repair mode of the text interface.

#include "MaintenanceSequenceCli.h"

namespace TarvoInstaller {
namespace InstallClient {
namespace CLI {

class RepairSequenceCli : public MaintenanceSequenceCli
{
    Q_OBJECT

public:
    explicit RepairSequenceCli(IInstaller* installer);
};

} // namespace CLI
} // namespace InstallClient
} // namespace TarvoInstaller
