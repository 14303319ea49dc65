#pragma once

#include "core/download/DownloadController.h"
#include "core/download/IDownloadManager.h"
#include "core/download/NetworkAccessManager.h"

#include <QPointer>
#include <QThread>
#include <QThreadStorage>

namespace TarvoInstaller {
namespace Core {
namespace DownloadManager {

// The download manager over Qt Network: single requests and single-file downloads, batches
// on a thread of their own, connection checks, proxies and URL replacement.
//
// Single requests are issued through an access manager of the calling thread (the
// manager's own for its thread, one made on first use for any other), since an access
// manager serves only the thread it lives in; the offline switch of all of them is the one
// read when the manager was made.
class DownloadManager : public IDownloadManager
{
    Q_OBJECT
public:
    DownloadManager();
    ~DownloadManager() override;

    bool CheckInternetConnection(const QString& url) override;
    IReplyRequest* PostRequest(const QString& url, const QByteArray& data,
        const QMap<QByteArray, QByteArray>& headers) override;
    IReplyRequest* PostRequest(const QString& url, const QString& data,
        const QMap<QByteArray, QByteArray>& headers) override;
    IReplyRequest* GetRequest(const QString& url, const QMap<QString, QString>& headers) override;
    IReplyRequest* GetFileAsync(const Job& job, bool overwrite) override;
    ReplyJobsDownload* GetFilesAsync(const QList<Job>& jobs) override;
    NetResponse GetFiles(const QList<Job>& jobs) override;
    NetResponse GetFile(const Job& job, bool overwrite) override;
    void SetUseSystemProxy(bool use) override;
    void SetProxy(const QString& host, unsigned short port, const QString& user,
        const QString& password) override;
    void ResetProxy() override;
    void SetReplaceUrl(const QString& from, const QString& to) override;
    // 0 to 10; other values are ignored.
    void SetDownloadRetryAttempts(signed char attempts) override;

    // With use set: the proxy named by "http_proxy", "all_proxy" or "https_proxy" (the first
    // that is set), else the settings as they are; without it, no proxy.
    void setUseEnviromentProxySettings(bool use);

    static ResponseCode GetResponseCode(QNetworkReply::NetworkError error);

    // Timings and chunk size of the batches started afterwards.
    void SetBatchSettings(const BatchSettings& settings) { m_batchSettings = settings; }
    signed char GetDownloadRetryAttempts() const { return m_downloadRetryAttempts; }

private:
    QNetworkAccessManager& AccessManagerOfThread();
    // Starts a batch on a thread of its own; batch, when given, is set to that thread.
    ReplyJobsDownload* StartBatch(const QList<Job>& jobs, QPointer<QThread>* batch);

    NetworkAccessManager m_networkAccessManager;
    QThreadStorage<NetworkAccessManager*> m_threadAccessManagers;
    signed char m_maxDownloadRetryAttempts = 10;
    signed char m_downloadRetryAttempts = 2;
    BatchSettings m_batchSettings;
};

} // namespace DownloadManager
} // namespace Core
} // namespace TarvoInstaller
