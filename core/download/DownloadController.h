#pragma once

#include "core/download/DownloadTypes.h"
#include "core/download/FileDownloader.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QQueue>
#include <QSet>
#include <QTimer>
#include <QVector>

#include <atomic>
#include <functional>

namespace TarvoInstaller {
namespace Core {
namespace DownloadManager {

// Timings and chunk size of a batch; tests make them shorter.
struct BatchSettings
{
    // Time-out of the connection check and pause before a retry.
    int timeout = 7000;
    unsigned int progressInterval = 2000;
    qint64 chunkSize = FileDownloader::defaultChunkSize;
};

// Runs one batch on the thread it lives in: one connection check, one size request per
// file, one FileDownloader per file over a pool of three access managers, progress ticks,
// retries after network errors, and the reports of every job and of the whole batch.
//
// A batch ends (DownloadComplete, on which its thread quits and it is deleted) when every
// job is downloaded, when it is cancelled, or when its handle is dropped. After any other
// failure it stays idle until it is resumed or cancelled.
class DownloadController : public QObject
{
    Q_OBJECT
public:
    DownloadController(const QList<Job>& jobs, unsigned char retryAttempts,
        const BatchSettings& settings = BatchSettings());
    ~DownloadController() override;

    // A HEAD request for url (or, when it is empty, the URL of the last batch's check) that
    // must be answered without error within the time-out. Waits in a local event loop.
    bool CheckInternetConnection(const QString& url);
    // The pooled access managers in turn.
    QNetworkAccessManager& GetNetworkAccessManager();

    // The URL the last batch checked its connection with, shared by all batches.
    static QString GetCheckConnectionURL();
    // The mean of the speed samples, each divided by their number before the sum.
    static quint64 MeanSpeed(const QQueue<quint64>& samples);

signals:
    void OnProgress(qulonglong current, qulonglong total, qulonglong speed);
    void Finished(NetResponse mNetResponse);
    void FileDownloadComplete(Job job, NetResponse mNetResponse);
    void DownloadComplete();

public slots:
    void StartDownload();
    void ProceedFileSize(Job job, QNetworkReply* networkReply);
    void ResumeDownload();
    void FileDownloaderCompletedEvent(NetResponse mNetResponse);
    void ExternalCancel();
    // The batch's handle is gone: nobody can resume or cancel it any more.
    void HandleDropped();

private slots:
    void UpdateProgressTimeout();

private:
    void StopDownload(const NetResponse& response, bool retry);
    void ProcessDownloadJobError(const NetResponse& response, const Job& job);
    void StartRetryDownloadTimer();
    void StopRetryDownloadTimer();
    void StopProgressTimer();
    void RequestFileSize(FileDownloader* downloader);
    void End();

    std::atomic<bool> m_isStopped{ false };
    std::atomic<bool> m_isConnectionFailed{ false };
    bool m_isConnectionChecked = false;
    bool m_isEnded = false;
    std::function<QNetworkAccessManager&()> m_getNetworkAccessManager;
    QVector<QNetworkAccessManager*> m_networkAccessManagers;
    int m_currentNetworkAccessManager = -1;
    QMutex m_networkAccessManagersMutex;
    QVector<FileDownloader*> m_fileDownloaders;
    // Downloaders whose success has been reported: the batch is complete when all have.
    QSet<FileDownloader*> m_reportedDownloaders;
    // Size requests in flight, at most one per downloader.
    QHash<QNetworkReply*, FileDownloader*> m_sizeRequests;
    std::atomic<quint64> m_lastDownloadedBytes{ 0 };
    std::atomic<quint64> m_totalSize{ 0 };
    QTimer* m_progressTimer = nullptr;
    QTimer* m_retryTimer = nullptr;
    unsigned int m_progressInterval;
    QQueue<quint64> m_speedSamples;
    unsigned int m_speedSamplesCount = 5;
    QList<Job> m_jobs;
    unsigned char m_retryAttempts;
    signed char m_retryAttemptsLeft;
    std::atomic<bool> m_isRetryPending{ false };
    int m_timeout;
    qint64 m_chunkSize;
};

} // namespace DownloadManager
} // namespace Core
} // namespace TarvoInstaller
