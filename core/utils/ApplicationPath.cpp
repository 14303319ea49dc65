#include "core/utils/ApplicationPath.h"

namespace TarvoInstaller {
namespace Core {
namespace Utils {

QString ApplicationBundlePath()
{
    return QString();
}

} // namespace Utils
} // namespace Core
} // namespace TarvoInstaller
