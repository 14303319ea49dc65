/*
 * Stores the manager pointer only; constructing a Proxy applies no setting to the manager.
 */
#include "installclient/Proxy.h"

namespace TarvoInstaller {
namespace InstallClient {

Proxy::Proxy(Core::DownloadManager::IDownloadManager* downloadManager)
    : downloadManager(downloadManager)
{
}

} // namespace InstallClient
} // namespace TarvoInstaller
