/*
 * Steers a download batch through progress, reports, stops, retries and its end. Downloader
 * reports arrive in FileDownloaderCompletedEvent: successes are counted until the batch is
 * complete, while a failure stops the downloaders and either arms the retry timer, which leads
 * back to ResumeDownload, or emits Finished and leaves the batch idle. m_isStopped,
 * m_isRetryPending and m_isEnded carry the state between these steps. Once End has set m_isEnded,
 * resuming, cancelling and late reports have no effect.
 */
#include "core/download/DownloadController.h"

#include "core/FileOperations.h"
#include "core/Log.h"
#include "core/download/DownloadTexts.h"
#include "core/download/URLReplacer.h"

#include <QFile>

namespace TarvoInstaller {
namespace Core {
namespace DownloadManager {

// An interval of 0 is replaced by 2000 because UpdateProgressTimeout divides by it. The attempts
// left are held in a signed char, so retryAttempts should not exceed 127.
DownloadController::DownloadController(const QList<Job>& jobs, unsigned char retryAttempts,
    const BatchSettings& settings)
    : m_getNetworkAccessManager(
        [this]() -> QNetworkAccessManager& { return GetNetworkAccessManager(); })
    , m_progressInterval(settings.progressInterval > 0 ? settings.progressInterval : 2000)
    , m_jobs(jobs)
    , m_retryAttempts(retryAttempts)
    , m_retryAttemptsLeft(static_cast<signed char>(retryAttempts))
    , m_timeout(settings.timeout)
    , m_chunkSize(settings.chunkSize)
{
}

DownloadController::~DownloadController()
{
    // Downloaders abort their running requests, which belong to the pooled managers.
    qDeleteAll(m_fileDownloaders);
    m_fileDownloaders.clear();
    qDeleteAll(m_networkAccessManagers);
    m_networkAccessManagers.clear();
    StopRetryDownloadTimer();
}

// Finished is emitted on both paths, here for a batch that already stands still and inside
// StopDownload for a running one. End must come last, since it emits DownloadComplete.
void DownloadController::ExternalCancel()
{
    if (m_isEnded)
        return;
    StopRetryDownloadTimer();
    if (m_isStopped || m_isConnectionFailed)
    {
        // Waiting for a retry or for its owner: the cancel ends the batch all the same.
        Log::LogWarning(QString::fromLatin1(Texts::externalCancelStopped));
        m_isRetryPending = false;
        emit Finished(NetResponse{ RC_CANCELED, {} });
    }
    else
    {
        Log::LogMessage(QString::fromLatin1(Texts::externalCancel));
        StopDownload(NetResponse{ RC_CANCELED, {} }, false);
    }
    End();
}

void DownloadController::HandleDropped()
{
    if (m_isEnded)
        return;
    Log::LogMessage(QString::fromLatin1(Texts::batchDropped));
    End();
}

void DownloadController::End()
{
    if (m_isEnded)
        return;
    // Set before anything is aborted, so a call that comes back during the cleanup returns at
    // once.
    m_isEnded = true;
    m_isStopped = true;
    StopProgressTimer();
    StopRetryDownloadTimer();
    for (auto it = m_sizeRequests.cbegin(); it != m_sizeRequests.cend(); ++it)
    {
        // Disconnect first: abort emits the reply's finished signal at once, which could reach
        // this object while the hash is being walked.
        disconnect(it.key(), nullptr, this, nullptr);
        it.key()->abort();
    }
    m_sizeRequests.clear();
    for (FileDownloader* downloader : qAsConst(m_fileDownloaders))
    {
        disconnect(downloader, nullptr, this, nullptr);
        if (!downloader->IsDownloaded())
        {
            downloader->CancelDownload(RC_CANCELED);
            // An ended batch cannot be resumed, so the partial file has no further use.
            QFile::remove(downloader->PartialPath());
        }
    }
    // Last step on purpose: receivers may quit the thread and delete the controller.
    emit DownloadComplete();
}

void DownloadController::ResumeDownload()
{
    if (m_isEnded)
        return;
    // Cleared on each resume, so the next network error is judged afresh against the attempts
    // left.
    m_isRetryPending = false;
    // Also catches a retry timer that fires after the owner has already resumed the batch.
    if (!m_isStopped && !m_isConnectionFailed)
    {
        Log::LogWarning(QString::fromLatin1(Texts::ignoreResume));
        return;
    }
    m_isStopped = false;
    if (m_isConnectionFailed)
    {
        Log::LogMessage(QString::fromLatin1(Texts::resumeAfterSetupError));
        m_isConnectionFailed = false;
        StartDownload();
        return;
    }
    Log::LogMessage(QString::fromLatin1(Texts::resume));
    for (FileDownloader* downloader : qAsConst(m_fileDownloaders))
    {
        // Without a known size the downloader cannot continue yet, so its size is requested again.
        // Finished downloaders are left alone.
        if (downloader->m_fileSize == FileDownloader::unknownSize)
        {
            Log::LogMessage(QString::fromLatin1(Texts::resumeSizeUnknown),
                UrlForLog(downloader->m_job.url).toStdString());
            RequestFileSize(downloader);
        }
        else if (!downloader->IsDownloaded())
        {
            downloader->ResumeDownload();
        }
    }
}

void DownloadController::UpdateProgressTimeout()
{
    quint64 current = 0;
    for (const FileDownloader* downloader : qAsConst(m_fileDownloaders))
        current += static_cast<quint64>(downloader->m_downloadedBytes.load());
    // Bytes since the last tick, scaled to one second: 3000000 new bytes in 2000 ms give 1500000
    // per second.
    const quint64 sample = (current - m_lastDownloadedBytes) * 1000 / m_progressInterval;
    m_speedSamples.enqueue(sample);
    m_lastDownloadedBytes = current;
    if (static_cast<unsigned int>(m_speedSamples.size()) > m_speedSamplesCount)
        m_speedSamples.dequeue();
    emit OnProgress(m_lastDownloadedBytes, m_totalSize, MeanSpeed(m_speedSamples));
}

// Dividing first keeps the sum from overflowing but drops each remainder: 10, 11 and 12 give 3 + 3
// + 4 = 10, not 11. An empty queue returns 0, as the division is never reached.
quint64 DownloadController::MeanSpeed(const QQueue<quint64>& samples)
{
    quint64 speed = 0;
    const auto count = static_cast<quint64>(samples.size());
    for (quint64 value : samples)
        speed += value / count;
    return speed;
}

void DownloadController::FileDownloaderCompletedEvent(NetResponse mNetResponse)
{
    // The report does not say whose it is, so the signal's sender does. A plain call, or a sender
    // outside this batch, is ignored.
    auto* sender = qobject_cast<FileDownloader*>(QObject::sender());
    if (m_isEnded || !sender || !m_fileDownloaders.contains(sender))
        return;
    const Job job = sender->m_job;
    int completed = 0;
    for (const FileDownloader* downloader : qAsConst(m_fileDownloaders))
        completed += downloader->IsDownloaded() ? 1 : 0;
    Log::LogMessage(QString::fromLatin1(Texts::finishedJob)
                        .arg(UrlForLog(job.url), ResponseCodeName(mNetResponse.responseCode)));
    Log::LogMessage(QString::fromLatin1(Texts::completedJobs), completed, m_fileDownloaders.size());
    // With a retry pending the cancel stays silent, because the timer is going to resume this job.
    if (mNetResponse.responseCode == RC_CANCELED)
    {
        // Only this controller's own stops cancel a downloader: the report says what became of
        // the job, never that the batch must stop again (it may have been resumed since).
        if (!m_isRetryPending)
            emit FileDownloadComplete(job, mNetResponse);
        return;
    }
    if (mNetResponse.responseCode != RC_OK)
    {
        ProcessDownloadJobError(mNetResponse, job);
        return;
    }
    emit FileDownloadComplete(job, mNetResponse);
    // Counted by reports, not by IsDownloaded: a downloader may be done while its report
    // still waits in the queue, and the batch must not end before that report is passed on.
    m_reportedDownloaders.insert(sender);
    if (m_reportedDownloaders.size() == m_fileDownloaders.size())
    {
        StopProgressTimer();
        // One tick by hand, so that listeners get the final byte count before Finished.
        UpdateProgressTimeout();
        emit Finished(mNetResponse);
        End();
    }
}

void DownloadController::ProcessDownloadJobError(const NetResponse& response, const Job& job)
{
    if (!m_isRetryPending)
    {
        // With 2 attempts, the first and second network errors each start a retry, leaving 1 and
        // then 0; the third is reported as a failure. Further errors while a retry is pending join
        // it and use up no attempt.
        m_isRetryPending = response.responseCode == RC_NETWORK_ERROR && m_retryAttemptsLeft > 0;
        if (m_isRetryPending)
            Log::LogWarning(QString::fromLatin1(Texts::retryRequired));
    }
    if (!m_isRetryPending)
        emit FileDownloadComplete(job, response);
    if (!m_isStopped)
        StopDownload(response, m_isRetryPending);
}

void DownloadController::StopProgressTimer()
{
    // Null means already stopped, so End can call this again after the last report has done so.
    if (!m_progressTimer)
        return;
    m_progressTimer->stop();
    disconnect(m_progressTimer, nullptr, this, nullptr);
    m_progressTimer->deleteLater();
    m_progressTimer = nullptr;
}

void DownloadController::StopDownload(const NetResponse& response, bool retry)
{
    // Set before the cancels, so an error reported during the loop does not start a second stop.
    m_isStopped = true;
    Log::LogMessage(QString::fromLatin1(Texts::tryStop));
    StopProgressTimer();
    for (FileDownloader* downloader : qAsConst(m_fileDownloaders))
        downloader->CancelDownload(RC_CANCELED);
    if (retry)
    {
        StartRetryDownloadTimer();
        return;
    }
    StopRetryDownloadTimer();
    // Refilled so that a batch its owner resumes later has all its attempts again.
    m_retryAttemptsLeft = static_cast<signed char>(m_retryAttempts);
    emit Finished(response);
}

void DownloadController::StartRetryDownloadTimer()
{
    --m_retryAttemptsLeft;
    StopRetryDownloadTimer();
    Log::LogMessage(QString::fromLatin1(Texts::startRetryTimer), m_timeout,
        static_cast<int>(m_retryAttemptsLeft));
    m_retryTimer = new QTimer(this);
    connect(m_retryTimer, &QTimer::timeout, this, &DownloadController::ResumeDownload);
    m_retryTimer->setSingleShot(true);
    m_retryTimer->start(m_timeout);
}

void DownloadController::StopRetryDownloadTimer()
{
    Log::LogMessage(QString::fromLatin1(Texts::resetRetryTimer));
    // A single-shot timer that has fired is inactive and leaves nothing to cancel, so this may be
    // called with or without a waiting retry.
    if (m_retryTimer && m_retryTimer->isActive())
    {
        m_retryTimer->stop();
        disconnect(m_retryTimer, nullptr, this, nullptr);
        m_retryTimer->deleteLater();
        m_retryTimer = nullptr;
    }
}

} // namespace DownloadManager
} // namespace Core
} // namespace TarvoInstaller
