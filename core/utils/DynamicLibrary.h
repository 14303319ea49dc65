#pragma once

#include <QString>
#include <QtGlobal>

#include <utility>

namespace TarvoInstaller {
namespace Core {
namespace Utils {

// Loads the shared library (path made absolute against the current folder) and returns the
// address of the function. The library stays loaded until the process exits. Throws
// Core::CoreException "Cannot load dynamic library '%1': '%2'" (the path as given, the
// loader's text) or "Cannot get address of function '%1'".
QFunctionPointer ResolveDynamicLibraryFunction(const QString& libraryPath,
    const QString& functionName);

// Calls a function of a shared library: Signature is the function's type, for example
// int(char*, int&, const char*). Throws as ResolveDynamicLibraryFunction.
template <typename Signature, typename... Args>
decltype(auto) CallDynamicLibraryFunction(const QString& libraryPath, const QString& functionName,
    Args&&... args)
{
    auto* function =
        reinterpret_cast<Signature*>(ResolveDynamicLibraryFunction(libraryPath, functionName));
    return function(std::forward<Args>(args)...);
}

} // namespace Utils
} // namespace Core
} // namespace TarvoInstaller
