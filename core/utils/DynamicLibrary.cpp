#include "core/utils/DynamicLibrary.h"

#include "core/CoreException.h"

#include <QFileInfo>
#include <QLibrary>

namespace TarvoInstaller {
namespace Core {
namespace Utils {

QFunctionPointer ResolveDynamicLibraryFunction(const QString& libraryPath,
    const QString& functionName)
{
    // The handle is not unloaded when it goes: the library stays for later calls.
    QLibrary library(QFileInfo(libraryPath).absoluteFilePath());
    if (!library.load())
    {
        throw CoreException(QStringLiteral("Cannot load dynamic library '%1': '%2'")
                                .arg(libraryPath, library.errorString()));
    }
    const QFunctionPointer function = library.resolve(functionName.toUtf8().constData());
    if (!function)
        throw CoreException(
            QStringLiteral("Cannot get address of function '%1'").arg(functionName));
    return function;
}

} // namespace Utils
} // namespace Core
} // namespace TarvoInstaller
