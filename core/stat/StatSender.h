#pragma once

#include <QMap>
#include <QString>

namespace TarvoInstaller {
namespace Core {
namespace DownloadManager {
class IDownloadManager;
class IReplyRequest;
} // namespace DownloadManager

namespace Stat {

class IMap;
class IPost;

// Joins a mapper and a poster (neither owned) for one sending.
class StatSender
{
public:
    StatSender(IMap* mapper, IPost* poster);

    // The reply of the POST (the caller owns it), or null when nothing was sent: sending
    // switched off, or no mapper, poster or manager.
    DownloadManager::IReplyRequest* Send(const QMap<QString, QString>& fields,
        DownloadManager::IDownloadManager* manager);

    // True when TARVO_STATISTICS_DISABLE is exactly "1"; read on every call.
    static bool DisableSendingStatistics();

private:
    IMap* mapper;
    IPost* poster;
};

} // namespace Stat
} // namespace Core
} // namespace TarvoInstaller
