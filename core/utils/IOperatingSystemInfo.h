#pragma once

#include "core/utils/OsInfo.h"

namespace TarvoInstaller {
namespace Core {
namespace Utils {

class IOperatingSystemInfo
{
public:
    // Fills the record.
    virtual void SetOperatingSystemInfo() = 0;
    virtual ~IOperatingSystemInfo() = default;

    OsInfo GetOsInfo() const { return info; }

protected:
    OsInfo info;
};

} // namespace Utils
} // namespace Core
} // namespace TarvoInstaller
