#pragma once

// Records shared by every transfer: one job, the outcome of a request or a batch, and the
// result codes with their names.

#include <QByteArray>
#include <QMetaType>
#include <QString>

#include <utility>

namespace TarvoInstaller {
namespace Core {
namespace DownloadManager {

// One file to download. url is kept as the caller gave it; replacement is applied only
// when a request is built.
struct Job
{
    QString url;
    QString filePath;

    Job() = default;
    Job(QString url, QString filePath)
        : url(std::move(url))
        , filePath(std::move(filePath))
    {
    }
    Job(const Job&) = default;
    Job& operator=(const Job&) = default;
    // Moving leaves the source with two empty strings.
    Job(Job&& other) noexcept
        : url(std::move(other.url))
        , filePath(std::move(other.filePath))
    {
        other.url.clear();
        other.filePath.clear();
    }
    Job& operator=(Job&& other) noexcept
    {
        url = std::move(other.url);
        filePath = std::move(other.filePath);
        other.url.clear();
        other.filePath.clear();
        return *this;
    }
};

enum ResponseCode : qint32
{
    RC_OK = 0,
    RC_ERROR = 1,
    RC_CANCELED = 2,
    RC_FILE_SYSTEM_ERROR = 3,
    RC_RESOURCE_NOT_EXIST = 4,
    RC_NETWORK_ERROR = 5,
    RC_TIMEOUT_ERROR = 6,
    RC_AUTORIZATION_ERROR = 7,
    RC_JOB_NOT_EXIST_ERROR = 8,
    RC_CHECKSUM_MISMATCH_ERROR = 9,
    RC_NO_CONNECTION_ERROR = 10,
    RC_CONNECTION_LOST_ERROR = 11
};

// The name of each code, indexed by its value; the thirteenth entry is empty.
extern const QString ResponseCodeText[13];

// The outcome of a request, a single download, a job or a batch. body is filled only by
// single requests.
struct NetResponse
{
    ResponseCode responseCode = RC_OK;
    QByteArray body;
};

// The name of a code; the empty text for a value outside the table.
QString ResponseCodeName(ResponseCode code);

} // namespace DownloadManager
} // namespace Core
} // namespace TarvoInstaller

Q_DECLARE_METATYPE(TarvoInstaller::Core::DownloadManager::Job)
Q_DECLARE_METATYPE(TarvoInstaller::Core::DownloadManager::NetResponse)
Q_DECLARE_METATYPE(TarvoInstaller::Core::DownloadManager::ResponseCode)
