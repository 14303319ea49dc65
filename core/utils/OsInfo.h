#pragma once

#include <QString>

namespace TarvoInstaller {
namespace Core {
namespace Utils {

// The detected operating system. Before detection all four texts are empty; after it
// type is "Linux", and family "Unknown", version "0", friendly name "Unknown" when no
// release file matched.
struct OsInfo
{
    QString family;
    QString version;
    QString type;
    QString friendlyName;
};

} // namespace Utils
} // namespace Core
} // namespace TarvoInstaller
