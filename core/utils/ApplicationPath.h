#pragma once

// ApplicationStartupPath (the program's own folder) lives with the other process queries
// of the core library.
#include "core/ProcessEnvironment.h"

#include <QString>

namespace TarvoInstaller {
namespace Core {
namespace Utils {

// The null text: there are no application bundles on this platform.
QString ApplicationBundlePath();

} // namespace Utils
} // namespace Core
} // namespace TarvoInstaller
