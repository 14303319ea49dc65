#pragma once

#include <QString>

namespace TarvoInstaller {
namespace Core {
namespace Stat {

// The platform name of the statistics: "Linux".
QString GetPlatform();

} // namespace Stat
} // namespace Core
} // namespace TarvoInstaller
