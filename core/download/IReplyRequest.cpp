/*
 * Turns finishedInternalQueued into finished through a queued connection to itself, so a caller
 * can connect before an early failure is reported.
 */
#include "core/download/IReplyRequest.h"

namespace TarvoInstaller {
namespace Core {
namespace DownloadManager {

IReplyRequest::IReplyRequest()
{
    connect(this, &IReplyRequest::finishedInternalQueued, this,
        &IReplyRequest::downloadCompleteInternalQueued, Qt::QueuedConnection);
}

void IReplyRequest::downloadCompleteInternalQueued(const NetResponse& mNetResponse)
{
    emit finished(mNetResponse);
}

} // namespace DownloadManager
} // namespace Core
} // namespace TarvoInstaller
