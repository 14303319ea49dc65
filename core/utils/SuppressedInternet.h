#pragma once

namespace TarvoInstaller {
namespace Core {
namespace Utils {

// The offline switch: true when TARVO_SUPPRESS_INTERNET_CONNECTION is exactly "1" or
// "true" in any capitalisation (no blanks around it). Read afresh on every call; each true
// answer logs one message line.
bool IsInternetSuppressed();

} // namespace Utils
} // namespace Core
} // namespace TarvoInstaller
