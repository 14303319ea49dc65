#pragma once

// The Repair mode: filters with the installation conditions of a repair, plans the repairs
// of what is installed, caches the package and runs the sequence.

#include "installclient/engine/strategies/BaseStrategy.h"

namespace TarvoInstaller {
namespace InstallClient {
namespace InstallerState {

class RepairStrategy : public BaseStrategy
{
    Q_OBJECT

public slots:
    void Execute() override;
    void Stop() override;
    void Resume() override;

private slots:
    void RepairCompleted(TarvoInstaller::InstallClient::ExecutionStatus status);

private:
    ExecutorSlot executor;
};

} // namespace InstallerState
} // namespace InstallClient
} // namespace TarvoInstaller
