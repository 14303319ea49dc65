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

// Posts the fields of one event. Stateless; kept by the caller for one sending.
class IPost
{
public:
    virtual DownloadManager::IReplyRequest* Post(const QMap<QString, QString>& eventFields,
        DownloadManager::IDownloadManager* manager) = 0;

protected:
    ~IPost() = default;
};

// Posts the event as JSON to the usage service: the test endpoint over plain HTTP when
// TARVO_STATISTICS_TEST is exactly "1", otherwise the production endpoint.
class TrcPoster : public IPost
{
public:
    // The reply of the started POST (the caller owns it), or null without a manager.
    DownloadManager::IReplyRequest* Post(const QMap<QString, QString>& eventFields,
        DownloadManager::IDownloadManager* manager) override;

    // The body: every event field but "EventTime" as a key/value element, in map order,
    // inside the service's fixed layout. Every name and value is escaped by the JSON writer.
    static QString BuildRequest(const QMap<QString, QString>& eventFields);

    virtual ~TrcPoster() = default;
};

} // namespace Stat
} // namespace Core
} // namespace TarvoInstaller
