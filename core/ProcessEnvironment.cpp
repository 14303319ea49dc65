/*
 * Reads the user name from the environment and the folder of the executable from Qt.
 */
#include "core/ProcessEnvironment.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdlib>

namespace TarvoInstaller {
namespace Core {
namespace Utils {

QString GetCurrentUser()
{
    const char* user = std::getenv("USER");
    // An unset variable gives null, so that is tested before the first character is read.
    if (user == nullptr || *user == '\0')
        return QStringLiteral("unknown_user");
    return QString::fromLatin1(user);
}

QString ApplicationStartupPath()
{
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
}

} // namespace Utils
} // namespace Core
} // namespace TarvoInstaller
