// Product updates: the session passes the front ends' requests on to the update checker on
// its worker thread; the checker's answers come back through the forwarded signals.

#include "installclient/Installer.h"

#include "installclient/update/ProductUpdateChecker.h"

namespace TarvoInstaller {
namespace InstallClient {

void Installer::StartProductUpdateCheck()
{
    emit StartCheckOfProductUpdate(productsPool.get());
}

void Installer::StopProductUpdateCheck()
{
    emit StopCheckOfProductUpdate();
}

bool Installer::GetProductUpdateCheckInProgress()
{
    return productUpdateChecker->GetCheckForUpdateInProgress();
}

void Installer::StartProductUpdateDownload(const Index& index)
{
    emit StartOfProductUpdateDownload(index);
}

ExecutionStatus Installer::InstallProductUpdate(QStringList arguments, bool wait)
{
    return productUpdateChecker->InstallUpdate(arguments, wait);
}

void Installer::StopProductUpdate()
{
    emit StopOfProductUpdateDownload();
}

} // namespace InstallClient
} // namespace TarvoInstaller
