/*
 * Brings files to disk and vouches for their checksums. ReceiveFile handles one file and
 * ReceiveFiles a batch; both skip files that already pass, hand the rest to the download manager
 * and verify what arrived. A mismatch turns a successful response into RC_CHECKSUM_MISMATCH_ERROR
 * before ProcessResponse translates the response into a signal and the returned bool.
 */
#include "core/download/FileReceiver.h"

#include "core/Log.h"
#include "core/download/DownloadTexts.h"
#include "core/download/URLReplacer.h"
#include "core/utils/DataIntegrity.h"

#include <QFile>
#include <QFileInfo>

namespace TarvoInstaller {
namespace Core {
namespace DownloadManager {

namespace {

QString Tr(const char* text)
{
    return QString::fromLatin1(text);
}

bool PresentAndGood(const QString& path, const QVector<DataModel::CheckSum>& checkSums)
{
    return QFileInfo::exists(path) && Utils::VerifyFileChecksum(path, checkSums);
}

// A downloaded file is accepted only when it matches; otherwise it is removed.
bool VerifiedDownload(const QString& path, const QVector<DataModel::CheckSum>& checkSums)
{
    if (Utils::VerifyFileChecksum(path, checkSums))
        return true;
    Log::LogError(Tr(Texts::downloadedChecksum).arg(path));
    QFile::remove(path);
    return false;
}

} // namespace

FileReceiver::FileReceiver(IDownloadManager* downloadManager)
    : m_downloadManager(downloadManager)
{
}

// Emits no signal when the present file is good or the URL is empty; the return value alone tells
// the result then.
bool FileReceiver::ReceiveFile(const QString& path, const QString& url,
    const QVector<DataModel::CheckSum>& checkSums)
{
    Log::LogMessage(Tr(Texts::receiveFile).arg(UrlForLog(url), path));
    if (QFileInfo::exists(path))
    {
        if (Utils::VerifyFileChecksum(path, checkSums))
            return true;
        Log::LogMessage(Tr(Texts::checksumIncorrect).arg(path));
    }
    if (url.isEmpty())
    {
        Log::LogError(Tr(Texts::urlMissing));
        return false;
    }
    emit DownloadStarted(url);
    Log::LogMessage(Tr(Texts::startDownloading).arg(UrlForLog(url), path));
    NetResponse response = m_downloadManager->GetFile(Job(url, path), true);
    if (response.responseCode == RC_OK && !VerifiedDownload(path, checkSums))
        response.responseCode = RC_CHECKSUM_MISMATCH_ERROR;
    return ProcessResponse(response, url);
}

bool FileReceiver::ReceiveFiles(const std::list<FileReceiveInfo>& files)
{
    QList<Job> jobs;
    // Points into the caller's list, which stays alive because GetFiles blocks.
    std::list<const FileReceiveInfo*> fetched;
    for (const FileReceiveInfo& file : files)
    {
        if (PresentAndGood(file.path, file.checkSums))
            continue;
        jobs.append(Job(file.url, file.path));
        fetched.push_back(&file);
    }
    if (jobs.isEmpty())
    {
        Log::LogMessage(Tr(Texts::allOffline));
        return true;
    }
    NetResponse response = m_downloadManager->GetFiles(jobs);
    // When the batch fails as a whole, its files are neither verified nor removed here.
    if (response.responseCode == RC_OK)
    {
        bool verified = true;
        // VerifiedDownload stands left of && so that it runs for each file even after a mismatch;
        // the other order would leave later bad files on disk.
        for (const FileReceiveInfo* file : fetched)
            verified = VerifiedDownload(file->path, file->checkSums) && verified;
        if (!verified)
            response.responseCode = RC_CHECKSUM_MISMATCH_ERROR;
    }
    // A batch has no single URL, so its signals carry an empty one.
    return ProcessResponse(response, QString());
}

bool FileReceiver::ProcessResponse(const NetResponse& response, const QString& url)
{
    if (response.responseCode != RC_OK)
    {
        Log::LogMessage(Tr(Texts::downloadError).arg(static_cast<int>(response.responseCode)));
        emit DownloadError(url, response.responseCode);
        return false;
    }
    Log::LogMessage(Tr(Texts::downloaded));
    emit Downloaded(url);
    return true;
}

} // namespace DownloadManager
} // namespace Core
} // namespace TarvoInstaller
