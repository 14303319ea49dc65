#pragma once

#include "core/download/DownloadTypes.h"

#include <QObject>

namespace TarvoInstaller {
namespace Core {
namespace DownloadManager {

// The handle of one request or single-file download. It reports the end once through
// finished, also when the operation failed before anything was sent: such an operation
// emits finishedInternalQueued while it is set up, and finished follows on the next turn of
// the handle's event loop, after the caller has connected to it.
class IReplyRequest : public QObject
{
    Q_OBJECT
public:
    IReplyRequest();

signals:
    void finished(const NetResponse& mNetResponse);
    void finishedInternalQueued(const NetResponse& mNetResponse);

private slots:
    void downloadCompleteInternalQueued(const NetResponse& mNetResponse);
};

} // namespace DownloadManager
} // namespace Core
} // namespace TarvoInstaller
