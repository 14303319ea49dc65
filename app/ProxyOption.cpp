/*
 * Turns the proxy option of the command line into the session's proxy settings in two steps.
 * ReadProxyOption parses the value and may complete it from the environment; ApplyProxy then
 * passes it on and replaces the credentials in the caller's copy, so a value can be applied with
 * its credentials only once.
 */
#include "app/ProxyOption.h"

#include "core/download/IDownloadManager.h"
#include "installclient/Proxy.h"

#include <QUrl>
#include <QtGlobal>

namespace TarvoInstaller {
namespace InstallClient {

namespace {

using Parser = Core::CommandLine::BootstrapperInstallerCommandLineParser;

constexpr int clearedLength = 19;

// The credentials of an environment proxy URL when it names host and port.
bool CredentialsFromEnvironment(const char* name, Core::CommandLine::Proxy& proxy)
{
    const QString text = qEnvironmentVariable(name);
    if (text.isEmpty())
        return false;
    // Without a scheme, the host in text such as "host:8080" would be read as the scheme.
    const QUrl url(text.contains(QLatin1String("://")) ? text : QStringLiteral("http://") + text);
    if (!url.isValid() || url.userName().isEmpty())
        return false;
    // A URL that names no port yields 0 here, so it does not match a proxy with a real port.
    if (url.host().compare(proxy.host, Qt::CaseInsensitive) != 0 || url.port(0) != int(proxy.port))
        return false;
    proxy.user = url.userName(QUrl::FullyDecoded);
    proxy.password = url.password(QUrl::FullyDecoded);
    return true;
}

void Overwrite(QString& text)
{
    text.fill(QLatin1Char(' '), clearedLength);
}

} // namespace

Core::CommandLine::Proxy ReadProxyOption(Parser& parser)
{
    Core::CommandLine::Proxy proxy = parser.ParseProxy(parser.GetValue(Parser::Proxy));
    if (proxy.user.isEmpty() && !proxy.host.isEmpty()
        && !CredentialsFromEnvironment("https_proxy", proxy))
        CredentialsFromEnvironment("http_proxy", proxy);
    return proxy;
}

void ApplyProxy(Core::CommandLine::Proxy& value, Proxy& proxy)
{
    // Without a download manager the host, port and mode are still recorded and announced.
    if (proxy.downloadManager)
        proxy.downloadManager->SetProxy(value.host, value.port, value.user, value.password);
    proxy.server = value.host;
    proxy.port = value.port;
    proxy.mode = CustomProxy;
    emit proxy.ProxyChanged();
    Overwrite(value.user);
    Overwrite(value.password);
}

} // namespace InstallClient
} // namespace TarvoInstaller
