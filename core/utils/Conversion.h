#pragma once

#include <QString>

namespace TarvoInstaller {
namespace Core {
namespace Utils {
namespace Conversion {

enum Measure
{
    Bytes = 0,
    KB = 1,
    MB = 2,
    GB = 3
};

// The short text users see for a number of bytes: powers of 1024, at most one decimal,
// such as "1023 Bytes", "1.5 KB" or "1024 GB" (no unit above GB).
QString SizeToString(const double& bytes);

} // namespace Conversion
} // namespace Utils
} // namespace Core
} // namespace TarvoInstaller
