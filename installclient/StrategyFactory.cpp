/*
 * Maps an install mode to a newly built strategy that the caller owns. The strategy headers are
 * included because make_unique needs the full types, while the factory's own header only
 * forward-declares BaseStrategy, so a caller that destroys the result needs that definition too.
 */
#include "installclient/StrategyFactory.h"

#include "installclient/engine/strategies/DownloadOnlyStrategy.h"
#include "installclient/engine/strategies/InstallStrategy.h"
#include "installclient/engine/strategies/RemoveStrategy.h"
#include "installclient/engine/strategies/RepairStrategy.h"

namespace TarvoInstaller {
namespace InstallClient {

std::unique_ptr<InstallerState::BaseStrategy> CreateStrategy(Core::InstallMode mode)
{
    switch (mode)
    {
    case Core::InstallMode::Install:
    case Core::InstallMode::Modify:
        return std::make_unique<InstallerState::InstallStrategy>();
    case Core::InstallMode::Repair:
        return std::make_unique<InstallerState::RepairStrategy>();
    case Core::InstallMode::Remove:
        return std::make_unique<InstallerState::RemoveStrategy>();
    case Core::InstallMode::Download:
        return std::make_unique<InstallerState::DownloadOnlyStrategy>();
    default:
        // Also reached by a mode added to the enumeration later, so callers must test the result
        // for null.
        return nullptr;
    }
}

} // namespace InstallClient
} // namespace TarvoInstaller
