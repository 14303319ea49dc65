#pragma once

// The terminal library is not safe for concurrent use: every thread that calls it (a screen's
// key loop, a wait animation, an owner updating a shown screen) holds this one lock meanwhile.

#include <mutex>

namespace TarvoInstaller {
namespace Core {
namespace CliWidgets {

std::recursive_mutex& TerminalMutex();

using TerminalLock = std::lock_guard<std::recursive_mutex>;

} // namespace CliWidgets
} // namespace Core
} // namespace TarvoInstaller
