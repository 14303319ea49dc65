#pragma once

namespace TarvoInstaller {
namespace Core {
namespace Utils {

// Whether another installation engine of the system is busy. No such engine exists on
// this platform: always false.
bool IsOtherInstallActive();

} // namespace Utils
} // namespace Core
} // namespace TarvoInstaller
