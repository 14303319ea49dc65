#pragma once

// The "proxy" option as the session's download manager gets it.

#include "core/commandline/BootstrapperInstallerCommandLineParser.h"

namespace TarvoInstaller {
namespace InstallClient {

class Proxy;

// The option's proxy. A value without credentials takes them from "https_proxy" or, failing
// that, "http_proxy" when that names the same host and port: an installer that starts
// another hands the credentials over there, never on the command line.
Core::CommandLine::Proxy ReadProxyOption(
    Core::CommandLine::BootstrapperInstallerCommandLineParser& parser);

// Gives host, port and credentials to the download manager behind proxy, records host and
// port (never the credentials) in it, switches it to the custom mode and announces the
// change. The credentials of value are overwritten before it returns.
void ApplyProxy(Core::CommandLine::Proxy& value, Proxy& proxy);

} // namespace InstallClient
} // namespace TarvoInstaller
