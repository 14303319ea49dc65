#pragma once

namespace TarvoInstaller {
namespace Core {
namespace Utils {

// True when the process runs with effective user id 0. The system is asked once per
// process; the answer is cached (thread-safe) and never logged.
bool HasAdminRights();

// Caches "administrator" so that later HasAdminRights calls answer true.
void SetUserPrivilegeFlag();

} // namespace Utils
} // namespace Core
} // namespace TarvoInstaller
