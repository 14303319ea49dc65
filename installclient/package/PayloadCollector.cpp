/*
 * Sorts payloads into those to check on disk and those to download, and counts them down in
 * payloadsLeft. Start queues the checks to a worker in its own thread; results return to the
 * collector's thread, where failed files with a URL join the download jobs. The downloads start
 * once the last of these checks has reported, or at once when there were none, and arriving files
 * go to the same worker. The counters have no lock, so Start, Stop and Resume belong in the
 * collector's thread. Stop is final, as stopped is never cleared.
 */
#include "installclient/package/PayloadCollector.h"

#include "core/CoreException.h"
#include "core/FileOperations.h"
#include "core/Log.h"
#include "core/download/IDownloadManager.h"
#include "core/stat/SingleRegister.h"
#include "core/stat/StatTexts.h"
#include "core/utils/DataIntegrity.h"
#include "core/utils/SuppressedInternet.h"
#include "installclient/package/CollectorTexts.h"

#include <QFileInfo>

namespace TarvoInstaller {
namespace InstallClient {

namespace {

// Signals queued between threads look their argument types up in Qt's registry by the name written
// in the signal, hence the full name for ExecutionStatus.
const int payloadType = qRegisterMetaType<PayloadData>("PayloadData");
const int statusType =
    qRegisterMetaType<ExecutionStatus>("TarvoInstaller::InstallClient::ExecutionStatus");

// A payload without checksum keeps the project's rule: accepted with a warning line.
bool Verify(const QString& path, const PayloadData& payload)
{
    if (payload.checksum.isEmpty())
        return Core::Utils::VerifyFileChecksum(path, QVector<DataModel::CheckSum>());
    // An exception must not leave a slot into Qt's event loop, so a file whose check throws counts
    // as a failed one.
    try
    {
        return Core::Utils::VerifyFileChecksum(path, payload.algorithm, payload.checksum);
    }
    catch (const Core::CoreException& e)
    {
        Core::Log::LogError(e.GetReason());
        return false;
    }
}

QString Text(const char* text)
{
    return QString::fromLatin1(text);
}

} // namespace

void ChecksumWorker::VerifyExisting(PayloadData payload)
{
    // Stop asks for interruption, and requests still waiting in the queue then end here without a
    // report. The collector ignores reports by then.
    if (QThread::currentThread()->isInterruptionRequested())
    {
        Core::Log::LogMessage(Text(Texts::workerInterrupted));
        return;
    }
    bool ok = false;
    if (QFileInfo::exists(payload.path))
    {
        Core::Log::LogMessage(Text(Texts::workerVerifying).arg(payload.path));
        ok = Verify(payload.path, payload);
    }
    if (!ok)
    {
        Core::Log::LogMessage(Text(Texts::workerCheckLocal).arg(payload.path, payload.localSource));
        if (!payload.localSource.isEmpty() && QFileInfo(payload.localSource).isFile())
        {
            Core::Log::LogMessage(
                Text(Texts::workerLocalFound).arg(payload.localSource, payload.checksum));
            if (Verify(payload.localSource, payload))
            {
                Core::Log::LogMessage(
                    Text(Texts::workerCopying).arg(payload.localSource, payload.path));
                try
                {
                    Core::IO::CopyFileQ(payload.localSource, payload.path, true);
                    ok = true;
                }
                catch (const Core::CoreException& e)
                {
                    Core::Log::LogError(Text(Texts::workerCopyError).arg(e.GetReason()));
                }
            }
        }
    }
    Core::Log::LogMessage(
        Text(Texts::workerVerified)
            .arg(payload.path, ok ? QStringLiteral("yes") : QStringLiteral("no")));
    if (!ok)
        Core::Log::LogUserInterfaceError(Text(Texts::integrityFailed).arg(payload.path));
    // Sent for failures too, because the collector starts the downloads only when each of its
    // requests has been answered.
    emit ExistingFileVerificationCompleted(payload.url, payload.path, ok);
}

void ChecksumWorker::VerifyDownloaded(PayloadData payload)
{
    if (QThread::currentThread()->isInterruptionRequested())
        return;
    if (!QFileInfo::exists(payload.path))
    {
        emit ChecksumVerified(payload.path, false);
        return;
    }
    Core::Log::LogMessage(Text(Texts::workerVerifyingDownloaded).arg(payload.path));
    const bool ok = Verify(payload.path, payload);
    if (!ok)
        Core::Log::LogUserInterfaceError(Text(Texts::integrityFailed).arg(payload.path));
    emit ChecksumVerified(payload.path, ok);
    Core::Log::LogMessage(Text(Texts::workerDownloadedDone)
                              .arg(ok ? QStringLiteral("correct") : QStringLiteral("incorrect")));
}

PayloadCollector::PayloadCollector(Core::DownloadManager::IDownloadManager* downloadManager)
    : downloadManager(downloadManager)
    , worker(new ChecksumWorker)
{
    // The worker has no parent, which moveToThread requires. It is deleted through the thread's
    // finished signal, after its last slot has run.
    worker->moveToThread(&checksumThread);
    connect(&checksumThread, &QThread::finished, worker, &QObject::deleteLater);
    connect(worker, &ChecksumWorker::ChecksumVerified, this,
        &PayloadCollector::ChecksumVerifiedSlot);
    // The worker's own signals lead to its own slots. Emitted from the collector's thread, they
    // are queued to the checksum thread, so a check does not block the caller.
    connect(worker, &ChecksumWorker::Check, worker, &ChecksumWorker::VerifyDownloaded);
    connect(worker, &ChecksumWorker::CheckExisting, worker, &ChecksumWorker::VerifyExisting);
    existingCheckConnection = connect(worker, &ChecksumWorker::ExistingFileVerificationCompleted,
        this, &PayloadCollector::ExistingFileVerificationCompleted);
    checksumThread.start();
}

PayloadCollector::~PayloadCollector()
{
    Core::Log::LogMessage(Text(Texts::collectorDestructor));
    // Destroying a QThread that still runs crashes the program, so the loop is told to quit and
    // then waited for. The worker is deleted as the thread finishes, which leaves the pointer
    // stale.
    checksumThread.quit();
    checksumThread.wait();
    worker = nullptr;
}

bool PayloadCollector::IsCancelled(const QString& text) const
{
    if (stopped)
        Core::Log::LogMessage(text);
    return stopped;
}

// The usage event tells whether a run had to download anything.
static void RecordOnlineFlag(const char* value)
{
    Core::Stat::SingleRegister::Get()->RegField(QString::fromLatin1(
                                                    Core::Stat::Texts::fieldOnlineFlag),
        QString::fromLatin1(value));
}

void PayloadCollector::Start(const std::list<PayloadData>& list)
{
    RecordOnlineFlag(Core::Stat::Texts::offline);
    payloads = list;
    Core::Log::LogMessage(Text(Texts::collectorStarted));
    payloadsLeft = 0;
    if (IsCancelled(Text(Texts::collectorStartCancelled)))
        return;
    if (!worker)
    {
        Core::Log::LogError(Text(Texts::collectorNoWorker));
        emit Done(ExecutionStatus::Fail);
        return;
    }
    for (PayloadData& payload : payloads)
    {
        // The map points into payloads; std::list keeps its elements in place, so the pointers
        // hold as long as the list is unchanged. The path is the key, and a repeated one leaves
        // the later payload in the map.
        payloadsByPath.insert(payload.path, &payload);
        // A payload without URL or path cannot be downloaded, so it takes the check route as well
        // and gets its result, good or bad, from there.
        if (QFileInfo::exists(payload.path) || !payload.localSource.isEmpty()
            || payload.url.isEmpty() || payload.path.isEmpty())
        {
            ++existingPending;
            emit worker->CheckExisting(payload);
        }
        else
        {
            ++payloadsLeft;
            jobs.push_back(Core::DownloadManager::Job(payload.url, payload.path));
            Core::Log::LogMessage(Text(Texts::collectorDownload).arg(payload.url, payload.path));
        }
        if (IsCancelled(Text(Texts::collectorStartCancellation)))
            return;
    }
    // Reports from the worker are queued to this thread and wait until Start returns, so
    // existingTotal is set before the first one divides by it. With two files to check and one to
    // download, payloadsLeft then goes from 1 to 3.
    existingTotal = existingPending;
    payloadsLeft += static_cast<quint64>(existingPending);
    if (payloadsLeft == 0)
    {
        Core::Log::LogWarning(Text(Texts::collectorNothing));
        emit Done(ExecutionStatus::Success);
        return;
    }
    if (existingTotal != 0)
        return;
    StartDownloads(false);
}

void PayloadCollector::StartDownloads(bool afterExistingChecks)
{
    RecordOnlineFlag(Core::Stat::Texts::online);
    if (Core::Utils::IsInternetSuppressed())
    {
        Core::Log::LogUserMessage(Text(Texts::collectorSuppressed));
        Core::Log::LogUserInterfaceError(Text(Texts::collectorSuppressedUser));
        // After existing checks the run is ended by Stop, so Done with Cancel precedes
        // DownloadSuppressed. When called from Start, only DownloadSuppressed is sent.
        if (afterExistingChecks)
            Stop();
        emit DownloadSuppressed(ExecutionStatus::Fail);
        return;
    }
    Core::Log::LogMessage(Text(Texts::collectorStartDownloading));
    reply = downloadManager->GetFilesAsync(jobs);
    connect(reply, &Core::DownloadManager::ReplyJobsDownload::onJobComplete, this,
        &PayloadCollector::DownloadJobDone);
    connect(reply, &Core::DownloadManager::ReplyJobsDownload::onProgress, this,
        &PayloadCollector::DownloadProgress);
    connect(reply, &Core::DownloadManager::ReplyJobsDownload::finished, this,
        &PayloadCollector::DownloadFinished);
}

void PayloadCollector::ExistingFileVerificationCompleted(QString url, QString path, bool ok)
{
    --existingPending;
    Core::Log::LogMessage(Text(Texts::collectorExistingVerified)
                              .arg(path, ok ? QStringLiteral("ok") : QStringLiteral("incorrect")));
    Core::Log::LogMessage(Text(Texts::collectorExistingLeft).arg(existingPending));
    if (IsCancelled(Text(Texts::collectorExistingCancelled)))
        return;
    // The pending count was lowered above, so the first of four files gives (4 - 3) / 4 * 100 = 25
    // and the last gives 100. Integer division would give 0 until the last file.
    const int progress = static_cast<int>(static_cast<double>(existingTotal - existingPending)
        / static_cast<double>(existingTotal) * 100.0);
    emit FileIntegrityCheckProgress(path, progress);
    // A failed file that can be fetched is not final yet: it stays in payloadsLeft and is reported
    // after its download. The bad copy is removed first, and a failed removal is only logged.
    if (!ok && !url.isEmpty() && !path.isEmpty())
    {
        Core::Log::LogMessage(Text(Texts::collectorAddDownload).arg(url, path));
        try
        {
            Core::IO::RemoveFile(path);
        }
        catch (const Core::CoreException& e)
        {
            Core::Log::LogError(e.GetReason());
        }
        jobs.push_back(Core::DownloadManager::Job(url, path));
    }
    else
    {
        ChecksumVerifiedSlot(path, ok);
    }
    if (existingPending != 0)
        return;
    Core::Log::LogMessage(Text(Texts::collectorAllExisting));
    disconnect(existingCheckConnection);
    if (jobs.isEmpty())
    {
        Core::Log::LogMessage(Text(Texts::collectorNothingToDownload));
        emit Done(ExecutionStatus::Success);
        return;
    }
    StartDownloads(true);
}

void PayloadCollector::DownloadJobDone(const Core::DownloadManager::Job& job,
    Core::DownloadManager::NetResponse response)
{
    using Core::DownloadManager::ResponseCode;
    if (IsCancelled(Text(Texts::collectorJobCancelled)))
        return;
    if (response.responseCode != ResponseCode::RC_OK)
    {
        Core::Log::LogError(
            Text(Texts::collectorJobFailed)
                .arg(job.url, Core::DownloadManager::ResponseCodeName(response.responseCode)));
        // The first failure sets the route for those after it until Resume clears it. If it was
        // not a network error, the payload is reported as failed and counted. If it was, nothing
        // is counted and only the first URL is announced, so the run stays open for Resume.
        if (firstFailureCode == 0)
            firstFailureCode = response.responseCode;
        if (firstFailureCode != ResponseCode::RC_NETWORK_ERROR)
        {
            ChecksumVerifiedSlot(job.filePath, false);
        }
        else if (failedUrl.isEmpty())
        {
            failedUrl = job.url;
            Core::Log::LogMessage(Text(Texts::collectorSendFailed).arg(failedUrl));
            emit PayloadDownloadFailed(failedUrl);
        }
        return;
    }
    Core::Log::LogMessage(Text(Texts::collectorJobDone).arg(job.url, job.filePath));
    if (PayloadData* payload = payloadsByPath.value(job.filePath))
        if (worker)
            emit worker->Check(*payload);
}

void PayloadCollector::ChecksumVerifiedSlot(const QString& path, bool ok)
{
    if (IsCancelled(Text(Texts::collectorVerifiedCancelled)))
        return;
    Core::Log::LogMessage(Text(Texts::collectorVerified)
                              .arg(path, ok ? QStringLiteral("ok") : QStringLiteral("invalid")));
    // Each payload may come here once: a second call would bring Done early and then wrap the
    // unsigned count. Success means that the count ran out; a bad file shows only as
    // ChecksumVerified with false.
    --payloadsLeft;
    emit ChecksumVerified(path, ok);
    Core::Log::LogMessage(Text(Texts::collectorLeft).arg(payloadsLeft));
    if (payloadsLeft == 0)
    {
        Core::Log::LogMessage(Text(Texts::collectorAllDone));
        emit Done(ExecutionStatus::Success);
    }
}

void PayloadCollector::DownloadFinished(Core::DownloadManager::NetResponse response)
{
    // Single files were handled in DownloadJobDone, and their checks may still be running, so Done
    // is not sent from here.
    if (response.responseCode == Core::DownloadManager::ResponseCode::RC_NO_CONNECTION_ERROR)
        emit ConnectionError();
}

void PayloadCollector::Stop()
{
    Core::Log::LogMessage(Text(Texts::collectorStop));
    if (stopped)
        return;
    if (reply)
        emit reply->cancelDownload();
    checksumThread.quit();
    checksumThread.requestInterruption();
    emit Done(ExecutionStatus::Cancel);
    stopped = true;
}

void PayloadCollector::Resume()
{
    Core::Log::LogMessage(Text(Texts::collectorResume));
    // Without this reset a later network failure would find failedUrl set, and
    // PayloadDownloadFailed would not be sent again.
    failedUrl.clear();
    firstFailureCode = 0;
    if (!stopped && reply)
        emit reply->resumeDownload();
    else
        Core::Log::LogWarning(Text(Texts::collectorCannotResume));
}

} // namespace InstallClient
} // namespace TarvoInstaller
