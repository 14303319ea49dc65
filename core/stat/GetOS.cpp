#include "core/stat/GetOS.h"

#include "core/stat/StatTexts.h"

namespace TarvoInstaller {
namespace Core {
namespace Stat {

QString GetPlatform()
{
    return QString::fromLatin1(Texts::currentPlatform);
}

} // namespace Stat
} // namespace Core
} // namespace TarvoInstaller
