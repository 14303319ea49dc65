/*
 * Gives fixed answers, no version information and a default-constructed version, without opening
 * the file at the path.
 */
#include "core/utils/FileVersion.h"

namespace TarvoInstaller {
namespace Core {
namespace Utils {

FileVersion::FileVersion(const QString& path)
    : path(path)
{
}

bool FileVersion::HasVersionInfo() const
{
    return false;
}

Core::Version FileVersion::GetVersion() const
{
    return Core::Version();
}

} // namespace Utils
} // namespace Core
} // namespace TarvoInstaller
