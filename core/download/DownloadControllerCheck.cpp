// The connection check of a batch and the pool of access managers.
#include "core/download/DownloadController.h"

#include "core/Log.h"
#include "core/download/DownloadTexts.h"
#include "core/download/NetworkAccessManager.h"
#include "core/download/URLReplacer.h"

#include <QEventLoop>
#include <QMutexLocker>
#include <QNetworkRequest>

namespace TarvoInstaller {
namespace Core {
namespace DownloadManager {

namespace {

// Guards the address below. Both are file-local, so every controller in the process shares them,
// and batches run on threads of their own.
QMutex checkConnectionUrlMutex;
QString CheckConnectionURL;

// Replaces the shared address; the lock is released when the function returns, so it is not held
// during a connection check.
void SetCheckConnectionURL(const QString& url)
{
    QMutexLocker lock(&checkConnectionUrlMutex);
    CheckConnectionURL = url;
}

} // namespace

// The return value is copied while the lock is held, so the caller can go on using it even if
// another batch stores a new address.
QString DownloadController::GetCheckConnectionURL()
{
    QMutexLocker lock(&checkConnectionUrlMutex);
    return CheckConnectionURL;
}

// Hands out the pool's managers in turn. The first call creates three and returns index 0; later
// calls give 1, 2, 0 and so on. The managers have no parent and belong to the thread that made
// that first call. The mutex covers the list and the index, not the use of the returned manager.
QNetworkAccessManager& DownloadController::GetNetworkAccessManager()
{
    QMutexLocker lock(&m_networkAccessManagersMutex);
    if (m_networkAccessManagers.isEmpty())
    {
        for (int i = 0; i < 3; ++i)
            m_networkAccessManagers.append(new NetworkAccessManager(nullptr));
        m_currentNetworkAccessManager = 0;
    }
    else
    {
        m_currentNetworkAccessManager =
            (m_currentNetworkAccessManager + 1) % m_networkAccessManagers.size();
    }
    return *m_networkAccessManagers.at(m_currentNetworkAccessManager);
}

// Sends a HEAD request and waits for it in a local event loop, so the call blocks while events of
// this thread are still handled. The outcome is returned and also kept in m_isConnectionChecked,
// which lets StartDownload skip a repeated check. An empty url falls back to the shared address.
bool DownloadController::CheckInternetConnection(const QString& url)
{
    const QString target = url.isEmpty() ? GetCheckConnectionURL() : url;
    if (target.isEmpty())
    {
        Log::LogError(QString::fromLatin1(Texts::checkUrlInvalid));
        m_isConnectionChecked = false;
        return false;
    }
    const QString replaced = URLReplacer::instance().GetReplacedUrl(target);
    Log::LogMessage(QString::fromLatin1(Texts::checkUrl).arg(UrlForLog(target)));
    QNetworkReply* reply =
        m_getNetworkAccessManager().head(QNetworkRequest(QUrl(replaced, QUrl::TolerantMode)));

    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    // Only the reply's finished signal quits the loop. The timeout handler just aborts the reply,
    // and the abort makes it emit finished.
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    connect(&timer, &QTimer::timeout, &loop, [reply] {
        Log::LogMessage(QString::fromLatin1(Texts::checkTimeout));
        reply->abort();
    });
    timer.start(m_timeout);
    // A quit that arrives before exec has no effect, so entering the loop with a finished reply
    // would leave nothing to end it.
    if (!reply->isFinished())
        loop.exec();
    timer.stop();
    // The loop also ends when the batch's thread is told to quit.
    const bool answered = reply->isFinished();
    if (!answered)
    {
        // Cut the link to the loop first, because abort emits finished.
        disconnect(reply, nullptr, &loop, nullptr);
        reply->abort();
    }
    // Without an HTTP response the attribute is missing and toInt gives 0, which would pass the
    // test below 400. The reply's error is therefore tested as well: 200 without an error passes,
    // 404 or a status of 0 with an error fails.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    m_isConnectionChecked = answered && reply->error() == QNetworkReply::NoError && status < 400;
    if (!m_isConnectionChecked)
    {
        Log::LogMessage(QString::fromLatin1(Texts::connectionErrorLog),
            TextForLog(reply->errorString()).toStdString());
        Log::LogUserInterfaceError(QString::fromLatin1(Texts::connectionError));
    }
    reply->deleteLater();
    Log::LogMessage(QString::fromLatin1(Texts::checkResult),
        m_isConnectionChecked ? "OK" : "ERROR");
    return m_isConnectionChecked;
}

// Runs in the batch's thread once it has started. It checks the connection, then creates a
// downloader and a size request for each job that has a URL; the transfers themselves start in
// ProceedFileSize. A second call returns at once while downloaders exist or after the batch has
// ended.
void DownloadController::StartDownload()
{
    if (m_isEnded || !m_fileDownloaders.isEmpty())
        return;
    if (!m_isConnectionChecked)
    {
        // The first job with a URL supplies the address: for "", A, B it is A.
        for (const Job& job : qAsConst(m_jobs))
        {
            if (!job.url.isEmpty())
            {
                SetCheckConnectionURL(job.url);
                break;
            }
        }
        const QString checkUrl = GetCheckConnectionURL();
        if (!checkUrl.isEmpty())
        {
            const bool connected = CheckInternetConnection(checkUrl);
            // A cancel or a dropped handle may have ended the batch during the check.
            if (m_isEnded)
                return;
            if (!connected)
            {
                Log::LogError(QString::fromLatin1(Texts::stopOnConnectionError));
                // End is not called on this path, so the batch stays alive after reporting the
                // failure.
                m_isConnectionFailed = true;
                emit Finished(NetResponse{ RC_NO_CONNECTION_ERROR, {} });
                return;
            }
        }
        else
        {
            Log::LogWarning(QString::fromLatin1(Texts::noCheckUrl));
        }
    }
    for (const Job& job : qAsConst(m_jobs))
    {
        if (job.url.isEmpty())
            continue;
        auto* downloader = new FileDownloader(job, FileDownloader::unknownSize,
            m_getNetworkAccessManager, m_chunkSize);
        m_fileDownloaders.append(downloader);
        // Queued, so the completion is handled from the event loop after the downloader's own code
        // has returned.
        connect(downloader, &FileDownloader::finished, this,
            &DownloadController::FileDownloaderCompletedEvent, Qt::QueuedConnection);
        RequestFileSize(downloader);
    }
    // Nothing to fetch is a batch that is complete.
    if (m_fileDownloaders.isEmpty())
    {
        emit Finished(NetResponse{ RC_OK, {} });
        End();
    }
}

// Asks for the size with a HEAD request. The map is keyed by reply, so its values are searched to
// keep one request at a time for a downloader.
void DownloadController::RequestFileSize(FileDownloader* downloader)
{
    for (auto it = m_sizeRequests.cbegin(); it != m_sizeRequests.cend(); ++it)
    {
        if (it.value() == downloader)
            return;
    }
    Log::LogMessage(QString::fromLatin1(Texts::sizeRequest).arg(UrlForLog(downloader->m_job.url)));
    QNetworkRequest request(
        QUrl(URLReplacer::instance().GetReplacedUrl(downloader->m_job.url), QUrl::TolerantMode));
    // Setting this header by hand turns off Qt's own transparent decompression.
    request.setRawHeader("Accept-Encoding", "*");
    QNetworkReply* reply = GetNetworkAccessManager().head(request);
    m_sizeRequests.insert(reply, downloader);
    // The lambda keeps its own copy of the job, so it does not depend on the downloader still
    // existing when the answer comes.
    const Job job = downloader->m_job;
    connect(reply, &QNetworkReply::finished, this,
        [this, job, reply] { ProceedFileSize(job, reply); });
}

// Takes the reply out of the map, so an answer is handled once and a new size request for the same
// downloader becomes possible. Answers of unknown replies or of an ended batch are dropped.
void DownloadController::ProceedFileSize(Job job, QNetworkReply* networkReply)
{
    if (!networkReply)
        return;
    FileDownloader* downloader = m_sizeRequests.take(networkReply);
    // Deletion waits for the event loop, so the reply can still be read below.
    networkReply->deleteLater();
    if (!downloader || m_isEnded)
        return;
    const QString url = UrlForLog(networkReply->url().toString());
    const int status = networkReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (networkReply->error() != QNetworkReply::NoError
        || networkReply->operation() != QNetworkAccessManager::HeadOperation || status >= 400)
    {
        Log::LogUserInterfaceError(QString::fromLatin1(Texts::checkFileError).arg(url));
        ProcessDownloadJobError(NetResponse{ RC_NETWORK_ERROR, {} }, job);
        return;
    }
    const QVariant length = networkReply->header(QNetworkRequest::ContentLengthHeader);
    // A missing length also gives 0; m_hasContentLength tells that case from a file that is really
    // empty.
    const quint64 size = length.isValid() ? length.toULongLong() : 0;
    // The size counts towards the total only while it is unknown. Answers of 500 and 300 give 800,
    // and a repeated answer of 300 leaves it at 800.
    if (downloader->m_fileSize == FileDownloader::unknownSize)
    {
        downloader->m_hasContentLength = length.isValid();
        downloader->m_fileSize = size;
        m_totalSize += size;
    }
    Log::LogMessage(QString::fromLatin1(Texts::sizeAnswer)
                        .arg(url)
                        .arg(size)
                        .arg(static_cast<quint64>(m_totalSize))
                        .arg(job.filePath));
    if (!m_isStopped)
        downloader->Execute();
    // One timer serves the whole batch and starts with the first usable answer.
    if (!m_progressTimer && !m_isStopped)
    {
        m_progressTimer = new QTimer(this);
        connect(m_progressTimer, &QTimer::timeout, this,
            &DownloadController::UpdateProgressTimeout);
        m_progressTimer->start(static_cast<int>(m_progressInterval));
    }
}

} // namespace DownloadManager
} // namespace Core
} // namespace TarvoInstaller
