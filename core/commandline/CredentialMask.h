#pragma once

#include <QString>

namespace TarvoInstaller {
namespace Core {
namespace CommandLine {

// text with the password of every "user:password@host" inside it replaced by "***", so
// argument lists and option values can be logged without showing credentials.
QString MaskCredentials(const QString& text);

} // namespace CommandLine
} // namespace Core
} // namespace TarvoInstaller
