#pragma once

#include "core/download/DownloadTypes.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

namespace TarvoInstaller {
namespace Core {
namespace DownloadManager {

class IReplyRequest;

// The handle of one batch download, owned by the caller of GetFilesAsync. The batch
// reports through onProgress, finished and onJobComplete (queued into the owner's thread);
// the owner steers it by emitting cancelDownload and resumeDownload. Deleting the handle
// ends the batch.
class ReplyJobsDownload : public QObject
{
    Q_OBJECT
signals:
    void onProgress(qulonglong current, qulonglong total, qulonglong speed);
    void finished(NetResponse mNetResponse);
    void onJobComplete(Job job, NetResponse mNetResponse);
    void cancelDownload();
    void resumeDownload();
};

// The download manager that the installer session owns and lends by pointer.
class IDownloadManager : public QObject
{
    Q_OBJECT
public:
    virtual bool CheckInternetConnection(const QString& url) = 0;
    virtual IReplyRequest* PostRequest(const QString& url, const QByteArray& data,
        const QMap<QByteArray, QByteArray>& headers) = 0;
    virtual IReplyRequest* PostRequest(const QString& url, const QString& data,
        const QMap<QByteArray, QByteArray>& headers) = 0;
    virtual IReplyRequest* GetRequest(const QString& url,
        const QMap<QString, QString>& headers) = 0;
    virtual IReplyRequest* GetFileAsync(const Job& job, bool overwrite) = 0;
    virtual ReplyJobsDownload* GetFilesAsync(const QList<Job>& jobs) = 0;
    virtual NetResponse GetFiles(const QList<Job>& jobs) = 0;
    virtual NetResponse GetFile(const Job& job, bool overwrite) = 0;
    virtual void SetUseSystemProxy(bool use) = 0;
    virtual void SetProxy(const QString& host, unsigned short port, const QString& user,
        const QString& password) = 0;
    virtual void ResetProxy() = 0;
    virtual void SetReplaceUrl(const QString& from, const QString& to) = 0;
    virtual void SetDownloadRetryAttempts(signed char attempts) = 0;

signals:
    void NetRequestComplete(NetResponse mNetResponse);
};

} // namespace DownloadManager
} // namespace Core
} // namespace TarvoInstaller
