#include "core/utils/OtherInstall.h"

namespace TarvoInstaller {
namespace Core {
namespace Utils {

bool IsOtherInstallActive()
{
    return false;
}

} // namespace Utils
} // namespace Core
} // namespace TarvoInstaller
