#pragma once

#include "core/Version.h"

#include <QString>

namespace TarvoInstaller {
namespace Core {
namespace Utils {

// The version resource of a file. Files carry none on this platform, so every file has no
// version information and the default version 0.0.0.0.
class FileVersion
{
public:
    explicit FileVersion(const QString& path);

    bool HasVersionInfo() const;
    Core::Version GetVersion() const;

private:
    QString path;
};

} // namespace Utils
} // namespace Core
} // namespace TarvoInstaller
