#pragma once

// The Remove mode: plans the removal of what is installed, runs it to its end (a stop does not
// interrupt it) and, after a success, deletes the package's folder in the installer cache.

#include "installclient/engine/strategies/BaseStrategy.h"

namespace TarvoInstaller {
namespace InstallClient {
namespace InstallerState {

class RemoveStrategy : public BaseStrategy
{
    Q_OBJECT

public slots:
    void Execute() override;
    void Stop() override { }
    void Resume() override { }

private slots:
    void RemoveCompleted(TarvoInstaller::InstallClient::ExecutionStatus status);
};

} // namespace InstallerState
} // namespace InstallClient
} // namespace TarvoInstaller
