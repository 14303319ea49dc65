#include "TerminalLock.h"

namespace TarvoInstaller {
namespace Core {
namespace CliWidgets {

std::recursive_mutex& TerminalMutex()
{
    static std::recursive_mutex mutex;
    return mutex;
}

} // namespace CliWidgets
} // namespace Core
} // namespace TarvoInstaller
