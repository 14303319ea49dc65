/*
 * Turns a parsed proxy into the environment variables for a child process, building the URL from
 * left to right.
 */
#include "core/commandline/ProxyEnvironment.h"

#include <QUrl>

namespace TarvoInstaller {
namespace Core {
namespace CommandLine {

QMap<QString, QString> ProxyEnvironment(const Proxy& proxy)
{
    QMap<QString, QString> variables;
    if (proxy.host.isEmpty())
        return variables;
    QString url = QStringLiteral("http://");
    if (!proxy.user.isEmpty() || !proxy.password.isEmpty())
    {
        url += QString::fromLatin1(QUrl::toPercentEncoding(proxy.user));
        if (!proxy.password.isEmpty())
            url += QLatin1Char(':') + QString::fromLatin1(QUrl::toPercentEncoding(proxy.password));
        url += QLatin1Char('@');
    }
    url += proxy.host;
    if (proxy.port != 0)
        url += QLatin1Char(':') + QString::number(proxy.port);
    variables.insert(QStringLiteral("http_proxy"), url);
    variables.insert(QStringLiteral("https_proxy"), url);
    return variables;
}

} // namespace CommandLine
} // namespace Core
} // namespace TarvoInstaller
