#pragma once

#include "core/commandline/CommandLineTypes.h"

#include <QMap>
#include <QString>

namespace TarvoInstaller {
namespace Core {
namespace CommandLine {

// The variables that hand a proxy to a child process, so that its credentials never stand on
// the child's command line: "http_proxy" and "https_proxy", each the proxy as an http URL with
// the user name and the password percent-encoded. Empty for a proxy without a host.
QMap<QString, QString> ProxyEnvironment(const Proxy& proxy);

} // namespace CommandLine
} // namespace Core
} // namespace TarvoInstaller
