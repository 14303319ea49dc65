/*
 * Issues single requests, single-file downloads and batches, and reports their outcome through
 * handle objects that the caller connects to and owns. A single request runs on an access manager
 * of the calling thread, with the reply's signals queued to the handle. A batch gets a controller
 * on a new thread; signals between handle, controller and thread carry progress, cancelling and
 * the final clean-up. The blocking calls wrap the asynchronous ones in a local event loop and
 * delete the handle afterwards. Retry count and batch settings are passed on when a controller is
 * made, so later changes affect only later batches.
 */
#include "core/download/DownloadManager.h"

#include "core/Log.h"
#include "core/download/DownloadTexts.h"
#include "core/download/ReplyRequest.h"
#include "core/download/URLReplacer.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QNetworkRequest>
#include <QThread>

namespace TarvoInstaller {
namespace Core {
namespace DownloadManager {

namespace {

QNetworkRequest RequestFor(const QString& url)
{
    return QNetworkRequest(QUrl(url, QUrl::TolerantMode));
}

// A job that cannot be downloaded: no URL or no destination.
bool Refused(const Job& job)
{
    if (!job.url.isEmpty() && !job.filePath.isEmpty())
        return false;
    Log::LogError(QString::fromLatin1(Texts::jobRefused).arg(UrlForLog(job.url), job.filePath));
    return true;
}

} // namespace

// The proxy choice made here applies to the whole application, not just to this object.
DownloadManager::DownloadManager()
{
    SetUseSystemProxy(true);
}

DownloadManager::~DownloadManager() = default;

// Picks the manager by comparing threads. A manager made for another thread has no parent, because
// the thread storage owns it and deletes it when that thread ends.
QNetworkAccessManager& DownloadManager::AccessManagerOfThread()
{
    if (QThread::currentThread() == m_networkAccessManager.thread())
        return m_networkAccessManager;
    if (!m_threadAccessManagers.hasLocalData())
    {
        m_threadAccessManagers.setLocalData(
            new NetworkAccessManager(m_networkAccessManager.IsInternetSuppressed(), nullptr));
    }
    return *m_threadAccessManagers.localData();
}

// Uses a temporary controller without jobs on the calling thread, so the call blocks until the
// check is over and no batch thread is started.
bool DownloadManager::CheckInternetConnection(const QString& url)
{
    DownloadController controller(QList<Job>(), static_cast<unsigned char>(m_downloadRetryAttempts),
        m_batchSettings);
    return controller.CheckInternetConnection(url);
}

IReplyRequest* DownloadManager::PostRequest(const QString& url, const QByteArray& data,
    const QMap<QByteArray, QByteArray>& headers)
{
    auto* handle = new ReplyRequest;
    QNetworkRequest request = RequestFor(URLReplacer::instance().GetReplacedUrl(url));
    for (auto it = headers.cbegin(); it != headers.cend(); ++it)
        request.setRawHeader(it.key(), it.value());
    QNetworkReply* reply = AccessManagerOfThread().post(request, data);
    // Queued, so the handle hears of the end only from the event loop, after the caller has
    // received it and could connect.
    connect(reply, &QNetworkReply::finished, handle, &ReplyRequest::HTTPRequestFinished,
        Qt::QueuedConnection);
    return handle;
}

IReplyRequest* DownloadManager::PostRequest(const QString& url, const QString& data,
    const QMap<QByteArray, QByteArray>& headers)
{
    return PostRequest(url, data.toUtf8(), headers);
}

IReplyRequest* DownloadManager::GetRequest(const QString& url,
    const QMap<QString, QString>& headers)
{
    auto* handle = new ReplyRequest;
    QNetworkRequest request = RequestFor(url);
    // Raw headers are bytes, so both names and values are converted to UTF-8.
    for (auto it = headers.cbegin(); it != headers.cend(); ++it)
        request.setRawHeader(it.key().toUtf8(), it.value().toUtf8());
    QNetworkReply* reply = AccessManagerOfThread().get(request);
    connect(reply, &QNetworkReply::finished, handle, &ReplyRequest::HTTPRequestFinished,
        Qt::QueuedConnection);
    return handle;
}

// Downloads one file straight to its destination. Failures are reported through the handle too;
// the result is never null.
IReplyRequest* DownloadManager::GetFileAsync(const Job& job, bool overwrite)
{
    auto* handle = new ReplyRequestFile;
    // The order matters: the destination is opened only after the path is known to be non-empty
    // and, without overwrite, not to exist yet. An existing file is thus left untouched when
    // overwrite is false.
    const bool usable = !job.filePath.isEmpty() && (overwrite || !QFileInfo::exists(job.filePath))
        && handle->OpenDestination(job.filePath);
    if (!usable)
    {
        Log::LogUserInterfaceError(QString::fromLatin1(Texts::diskSpaceError)
                                       .arg(QFileInfo(job.filePath).absoluteFilePath()));
        emit handle->finishedInternalQueued(NetResponse{ RC_FILE_SYSTEM_ERROR, {} });
        return handle;
    }
    const QNetworkRequest request = RequestFor(URLReplacer::instance().GetReplacedUrl(job.url));
    Log::LogMessage(QString::fromLatin1(Texts::getFileAsyncRequest).arg(UrlForLog(job.url)));
    QNetworkReply* reply = AccessManagerOfThread().get(request);
    // The handle must know its reply before the queued slots below can run.
    handle->SetReply(reply);
    connect(reply, &QNetworkReply::errorOccurred, handle, &ReplyRequestFile::downloadFailed,
        Qt::QueuedConnection);
    connect(reply, &QNetworkReply::readyRead, handle, &ReplyRequestFile::downloadFileReadyRead,
        Qt::QueuedConnection);
    connect(reply, &QNetworkReply::finished, handle, &ReplyRequestFile::downloadFileFinished,
        Qt::QueuedConnection);
    return handle;
}

ReplyJobsDownload* DownloadManager::GetFilesAsync(const QList<Job>& jobs)
{
    return StartBatch(jobs, nullptr);
}

// Builds the controller, its thread and the wiring between them. A single refused job refuses the
// whole batch with RC_ERROR, while an empty list reports RC_OK; neither case starts a thread.
ReplyJobsDownload* DownloadManager::StartBatch(const QList<Job>& jobs, QPointer<QThread>* batch)
{
    Log::LogMessage(QString::fromLatin1(Texts::getFilesAsync));
    auto* handle = new ReplyJobsDownload;
    bool refused = false;
    // Refused stands on the left so that it runs for every job and each bad one is logged; the
    // other way round, the first would end the logging.
    for (const Job& job : jobs)
        refused = Refused(job) || refused;
    if (refused || jobs.isEmpty())
    {
        // Reported after the caller has connected to the handle; nothing to fetch is done.
        const NetResponse response{ refused ? RC_ERROR : RC_OK, {} };
        QMetaObject::invokeMethod(
            handle, [handle, response] { emit handle->finished(response); }, Qt::QueuedConnection);
        return handle;
    }
    auto* controller = new DownloadController(jobs,
        static_cast<unsigned char>(m_downloadRetryAttempts), m_batchSettings);
    auto* thread = new QThread;
    // Once moved, the controller runs its slots in the batch's thread, since these connections
    // choose the thread when the signal is emitted.
    controller->moveToThread(thread);
    connect(thread, &QThread::started, controller, &DownloadController::StartDownload);
    connect(handle, &ReplyJobsDownload::cancelDownload, controller,
        &DownloadController::ExternalCancel);
    connect(handle, &ReplyJobsDownload::resumeDownload, controller,
        &DownloadController::ResumeDownload);
    connect(handle, &QObject::destroyed, controller, &DownloadController::HandleDropped);
    connect(controller, &DownloadController::OnProgress, handle, &ReplyJobsDownload::onProgress);
    connect(controller, &DownloadController::Finished, handle, &ReplyJobsDownload::finished);
    connect(controller, &DownloadController::FileDownloadComplete, handle,
        &ReplyJobsDownload::onJobComplete);
    // Direct: the thread object lives in the caller's thread, which may run no event loop
    // once GetFiles has returned (a worker of a pool); quit is safe from any thread.
    connect(controller, &DownloadController::DownloadComplete, thread, &QThread::quit,
        Qt::DirectConnection);
    // The thread may already have been told to quit; Qt still carries out deferred deletions of a
    // thread's objects as it finishes.
    connect(controller, &DownloadController::DownloadComplete, controller, &QObject::deleteLater);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    // Set before the start, while the thread object surely exists. The QPointer becomes null when
    // that object is deleted.
    if (batch)
        *batch = thread;
    thread->start(QThread::InheritPriority);
    return handle;
}

// Blocks in a local event loop until the batch reports its outcome; events of the calling thread
// are handled meanwhile.
NetResponse DownloadManager::GetFiles(const QList<Job>& jobs)
{
    NetResponse result;
    QEventLoop loop;
    QPointer<QThread> batch;
    ReplyJobsDownload* handle = StartBatch(jobs, &batch);
    connect(handle, &ReplyJobsDownload::finished, &loop, [&result, &loop](NetResponse response) {
        result = response;
        loop.quit();
    });
    loop.exec();
    // Dropping the handle ends a batch that failed, so no idle thread stays behind; the call
    // returns only once the batch's thread has ended, so none outlives it (or the process).
    delete handle;
    // Null if no thread was started. The thread object is deleted through this thread's event
    // loop, so that cannot happen between the test and the wait.
    if (batch)
        batch->wait();
    return result;
}

// The handler only stores the result and quits the loop. The handle is deleted after exec returns,
// not in the handler, where it would still be emitting its signal.
NetResponse DownloadManager::GetFile(const Job& job, bool overwrite)
{
    NetResponse result;
    QEventLoop loop;
    IReplyRequest* handle = GetFileAsync(job, overwrite);
    connect(
        handle, &IReplyRequest::finished, &loop,
        [&result, &loop](const NetResponse& response) {
            result = response;
            loop.quit();
        },
        Qt::DirectConnection);
    loop.exec();
    delete handle;
    return result;
}

// The replacements belong to a shared instance, so they apply to every manager in the process.
void DownloadManager::SetReplaceUrl(const QString& from, const QString& to)
{
    URLReplacer::instance().m_replacements.insert(from, to);
}

// 0 and 10 are accepted; -1 or 11 leaves the earlier value. The stored count is never negative, so
// the casts to unsigned char keep its value.
void DownloadManager::SetDownloadRetryAttempts(signed char attempts)
{
    if (attempts >= 0 && attempts <= m_maxDownloadRetryAttempts)
        m_downloadRetryAttempts = attempts;
}

ResponseCode DownloadManager::GetResponseCode(QNetworkReply::NetworkError)
{
    return RC_ERROR;
}

} // namespace DownloadManager
} // namespace Core
} // namespace TarvoInstaller
