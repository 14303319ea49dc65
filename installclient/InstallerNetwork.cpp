// The proxy record, the download URL replacements and the connection check of the session.

#include "installclient/Installer.h"

#include "core/download/IDownloadManager.h"
#include "core/utils/SuppressedInternet.h"
#include "installclient/Proxy.h"

namespace TarvoInstaller {
namespace InstallClient {

Proxy* Installer::GetProxy()
{
    if (!proxy)
        proxy = std::make_unique<Proxy>(downloadManager.get());
    return proxy.get();
}

void Installer::SetReplaceUrl(const QString& from, const QString& to)
{
    downloadManager->SetReplaceUrl(from, to);
}

void Installer::CheckInternetConnection(const QString& url)
{
    if (Core::Utils::IsInternetSuppressed() || downloadManager->CheckInternetConnection(url))
        emit connectionOk();
    else
        emit connectionFailed();
}

bool Installer::ReturnInternetConnectionCheckResult(const QString& url)
{
    return downloadManager->CheckInternetConnection(url);
}

} // namespace InstallClient
} // namespace TarvoInstaller
