// Proxy settings of the download manager: the platform's, the environment's or given ones.
#include "core/download/DownloadManager.h"

#include "core/Log.h"
#include "core/commandline/CredentialMask.h"
#include "core/download/DownloadTexts.h"

#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QUrl>

namespace TarvoInstaller {
namespace Core {
namespace DownloadManager {

namespace {

const char* BoolText(bool value)
{
    return value ? "true" : "false";
}

} // namespace

// The environment is read second on purpose: setting an application proxy overrides the system
// configuration, so a proxy variable wins over the system's settings. With use false, both end in
// no proxy.
void DownloadManager::SetUseSystemProxy(bool use)
{
    Log::LogMessage(QString::fromLatin1(Texts::useSystemProxy), BoolText(use));
    QNetworkProxyFactory::setUseSystemConfiguration(use);
    setUseEnviromentProxySettings(use);
}

void DownloadManager::setUseEnviromentProxySettings(bool use)
{
    Log::LogMessage(QString::fromLatin1(Texts::useEnvironmentProxy), BoolText(use));
    if (!use)
    {
        ResetProxy();
        return;
    }
    QByteArray value;
    // The first non-empty variable wins; an empty one counts as not set.
    for (const char* name : { "http_proxy", "all_proxy", "https_proxy" })
    {
        value = qgetenv(name);
        if (!value.isEmpty())
            break;
    }
    if (value.isEmpty())
        return;
    QString text = QString::fromLocal8Bit(value);
    if (!text.contains(QLatin1String("://")))
        text.prepend(QLatin1String("http://"));
    const QUrl url(text, QUrl::TolerantMode);
    // 8080 is used when the URL names no port. Full decoding turns "%40" in a password back into
    // "@".
    SetProxy(url.host(QUrl::FullyDecoded), static_cast<unsigned short>(url.port(8080)),
        url.userName(QUrl::FullyDecoded), url.password(QUrl::FullyDecoded));
}

void DownloadManager::SetProxy(const QString& host, unsigned short port, const QString& user,
    const QString& password)
{
    QNetworkProxy proxy(QNetworkProxy::HttpProxy, host, port);
    Log::LogUserMessage(QString::fromLatin1(Texts::proxySet),
        CommandLine::MaskCredentials(host).toStdString(), static_cast<int>(port));
    // Credentials are applied only as a pair; a user without a password is ignored.
    if (!user.isEmpty() && !password.isEmpty())
    {
        Log::LogMessage(QString::fromLatin1(Texts::proxyCredentials));
        proxy.setUser(user);
        proxy.setPassword(password);
    }
    QNetworkProxy::setApplicationProxy(proxy);
}

void DownloadManager::ResetProxy()
{
    Log::LogMessage(QString::fromLatin1(Texts::proxyReset));
    // NoProxy forces direct connections, whereas a default proxy would leave the choice to other
    // settings.
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
}

} // namespace DownloadManager
} // namespace Core
} // namespace TarvoInstaller
