#pragma once

// The Install and Modify modes: filters with the installation conditions of an install,
// plans with the modify planner, caches the package and runs the sequence.

#include "installclient/engine/strategies/BaseStrategy.h"

namespace TarvoInstaller {
namespace InstallClient {
namespace InstallerState {

class InstallStrategy : public BaseStrategy
{
    Q_OBJECT

public slots:
    void Execute() override;
    void Stop() override;
    void Resume() override;

private slots:
    void InstallationCompleted(TarvoInstaller::InstallClient::ExecutionStatus status);

private:
    ExecutorSlot executor;
};

} // namespace InstallerState
} // namespace InstallClient
} // namespace TarvoInstaller
