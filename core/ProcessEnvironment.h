#pragma once

#include <QString>

namespace TarvoInstaller {
namespace Core {
namespace Utils {

// Name of the user running the program, from the environment variable USER (Latin-1);
// "unknown_user" when it is missing or empty. Not sanitised: callers that build paths
// from it must make it a safe path component themselves.
QString GetCurrentUser();

// Folder of the running program's executable, in native separators. Needs a
// QCoreApplication.
QString ApplicationStartupPath();

} // namespace Utils
} // namespace Core
} // namespace TarvoInstaller
