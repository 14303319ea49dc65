#pragma once

// How the program obtains what this library cannot build itself: the installer session and
// the executors of the two interactive front ends, which live in later layers. The installer
// program registers them before it calls InstallExecutor::GetInstallExecutor.

#include "app/InstallExecutor.h"

#include <QString>

#include <functional>
#include <memory>

namespace TarvoInstaller {
namespace InstallClient {

enum class FrontEnd
{
    Graphical,
    Text
};

using FrontEndExecutorFactory =
    std::function<std::unique_ptr<InstallExecutor>(std::unique_ptr<InstallExecutor::Parser> parser,
        int argc, char** argv)>;

// Builds the session from the path of the installer manifest; throws Core::CoreException
// when the manifest cannot be loaded or verified.
using SessionFactory = std::function<std::unique_ptr<IInstaller>(const QString& manifestPath)>;

// A later registration replaces an earlier one.
void RegisterFrontEndExecutor(FrontEnd frontEnd, FrontEndExecutorFactory factory);
void RegisterSessionFactory(SessionFactory factory);

// Throws Core::CoreException when nothing is registered for the front end.
std::unique_ptr<InstallExecutor> CreateFrontEndExecutor(FrontEnd frontEnd,
    std::unique_ptr<InstallExecutor::Parser> parser, int argc, char** argv);
// Throws Core::CoreException when no session factory is registered.
std::unique_ptr<IInstaller> CreateSession(const QString& manifestPath);

} // namespace InstallClient
} // namespace TarvoInstaller
