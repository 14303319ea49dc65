#pragma once

// The strategy that executes an install mode.

#include "core/GlobalVariables.h"

#include <memory>

namespace TarvoInstaller {
namespace InstallClient {
namespace InstallerState {
class BaseStrategy;
} // namespace InstallerState

// Install and Modify: InstallStrategy; Repair, Remove and Download: their own strategies;
// None, ConsoleWriter and Update: none.
std::unique_ptr<InstallerState::BaseStrategy> CreateStrategy(Core::InstallMode mode);

} // namespace InstallClient
} // namespace TarvoInstaller
