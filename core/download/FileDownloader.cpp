/*
 * Fetches one file over HTTP as a set of inclusive byte ranges, or as one plain GET when its size
 * is unknown. Execute prepares the temporary file, fills m_chunks and starts a request for each
 * record; the replies then drive OnChunkData and OnChunkFinished from the event loop. A whole
 * range leaves m_chunks, and the last one to leave triggers Complete. Failures pass through
 * CancelDownload, which keeps the unfinished records so that ResumeDownload can request them
 * again. m_hasContentLength must have its final value before Execute, because it selects both the
 * path and the checks.
 */
#include "core/download/FileDownloader.h"

#include "core/FileOperations.h"
#include "core/Log.h"
#include "core/download/DownloadTexts.h"
#include "core/download/URLReplacer.h"

#include <QFile>
#include <QMutexLocker>
#include <QNetworkRequest>
#include <QRegularExpression>

namespace TarvoInstaller {
namespace Core {
namespace DownloadManager {

// What one running chunk request owns: its own handle on the temporary file and what it has
// seen of the answer. It lives as long as the request's connections.
struct FileDownloader::Transfer
{
    QFile file;
    // Set once AnswerMatches has run for this answer, whatever the result.
    bool checked = false;
    // The answer is unusable: no further block is written and OnChunkFinished reports a network
    // error.
    bool rejected = false;
    unsigned long long received = 0;
};

namespace {

QString Tr(const char* text)
{
    return QString::fromLatin1(text);
}

// Both ends are inclusive, as HTTP expects: start 0 and end 3 give "bytes=0-3", which is four
// bytes.
QString RangeText(const ChunkData& chunk)
{
    return QStringLiteral("bytes=%1-%2").arg(chunk.start).arg(chunk.end);
}

} // namespace

// A chunk size of zero or less falls back to the default, since the loop in Execute would never
// advance with zero. The access manager is asked for only when a request is made.
FileDownloader::FileDownloader(const Job& job, unsigned long long fileSize,
    std::function<QNetworkAccessManager&()> getNetworkAccessManager, qint64 chunkSize)
    : m_job(job)
    , m_fileSize(fileSize)
    , m_getNetworkAccessManager(std::move(getNetworkAccessManager))
    , m_chunkSize(chunkSize > 0 ? chunkSize : defaultChunkSize)
{
}

// Running requests are dropped without emitting finished, and the temporary file stays on disk.
FileDownloader::~FileDownloader()
{
    AbortRunning();
}

QString FileDownloader::PartialPath() const
{
    return m_job.filePath + QLatin1String(Texts::partialSuffix);
}

void FileDownloader::Execute()
{
    m_isStopped = false;
    Log::LogMessage(Tr(Texts::startFile).arg(UrlForLog(m_job.url)));
    // Handlers hold pointers to the records, so their replies are cut off before the list is
    // cleared.
    AbortRunning();
    m_chunks.clear();
    if (!PrepareDestination())
        return;
    if (!m_hasContentLength)
    {
        Log::LogMessage(Tr(Texts::plainRequest).arg(UrlForLog(m_job.url)));
        // The open end makes this record cover whatever arrives; OnChunkFinished does not compare
        // its length.
        m_chunks.push_back(ChunkData{ 0, unknownSize, nullptr });
        DownloadChunk(m_chunks.back());
        return;
    }
    // An inclusive range cannot describe zero bytes. PrepareDestination has already created the
    // empty temporary file, so it only has to be moved.
    if (m_fileSize == 0)
    {
        Log::LogMessage(Tr(Texts::emptyFile).arg(m_job.filePath));
        Complete();
        return;
    }
    const auto chunkSize = static_cast<unsigned long long>(m_chunkSize);
    // The last range is cut to the file size. With 10 bytes and chunks of 4 the records are 0-3,
    // 4-7 and 8-9: at offset 8, 8 + 4 exceeds 10, so the length is 2.
    for (unsigned long long offset = 0; offset < m_fileSize; offset += chunkSize)
    {
        const unsigned long long length =
            offset + chunkSize > m_fileSize ? m_fileSize - offset : chunkSize;
        m_chunks.push_back(ChunkData{ offset, offset + length - 1, nullptr });
    }
    // Every range is in flight before control returns to the event loop.
    for (ChunkData& chunk : m_chunks)
        DownloadChunk(chunk);
}

// Creates the temporary file and, when the size is known, gives it its full length, so a failure
// here ends the download before any request is sent. On false, finished has already been emitted
// and the caller must just return.
bool FileDownloader::PrepareDestination()
{
    QFile file;
    const bool ready = IO::CreatePathAndOpenFile(&file, PartialPath(), QIODevice::WriteOnly)
        && (!m_hasContentLength || file.resize(static_cast<qint64>(m_fileSize)));
    file.close();
    if (ready)
        return true;
    Log::LogError(Tr(Texts::resizeError).arg(m_job.filePath));
    FileSystemError(QString());
    return false;
}

// Ends the download with a message for the user. An empty logText means the caller has logged the
// cause itself. CancelDownload emits finished from inside this call, so callers return right after
// it.
void FileDownloader::FileSystemError(const QString& logText)
{
    if (!logText.isEmpty())
        Log::LogError(logText);
    Log::LogUserInterfaceError(Tr(Texts::diskSpaceError).arg(m_job.filePath));
    CancelDownload(RC_FILE_SYSTEM_ERROR);
}

// chunk must be an element of m_chunks, because the reply's handlers keep its address beyond this
// call.
void FileDownloader::DownloadChunk(ChunkData& chunk)
{
    // When one chunk of a loop fails to open the file, the download is stopped and the remaining
    // chunks of that loop end here.
    if (m_isStopped)
    {
        Log::LogMessage(Tr(Texts::chunkSkipped));
        return;
    }
    // The replacement is looked up for each request, while the log names the job's own URL.
    const QString url = URLReplacer::instance().GetReplacedUrl(m_job.url);
    QNetworkRequest request(QUrl(url, QUrl::TolerantMode));
    const QString range = m_hasContentLength ? RangeText(chunk) : QString();
    Log::LogMessage(Tr(Texts::chunkRequest).arg(UrlForLog(m_job.url), range));
    if (m_hasContentLength)
        request.setRawHeader("Range", range.toLatin1());

    auto transfer = std::make_shared<Transfer>();
    transfer->file.setFileName(PartialPath());
    // Ranges share the pre-sized file: read-write keeps its length and the other ranges'
    // bytes. A plain GET starts the file afresh.
    // Unbuffered: every block the reply delivers goes to the file as it is.
    const QIODevice::OpenMode mode =
        (m_hasContentLength ? QIODevice::ReadWrite : QIODevice::WriteOnly) | QIODevice::Unbuffered;
    if (!transfer->file.open(mode) || !transfer->file.seek(static_cast<qint64>(chunk.start)))
    {
        FileSystemError(Tr(Texts::openSeekError).arg(m_job.filePath));
        return;
    }
    QNetworkReply* reply = m_getNetworkAccessManager().get(request);
    chunk.reply = reply;
    ChunkData* record = &chunk;
    connect(reply, &QNetworkReply::readyRead, this,
        [this, record, transfer, reply] { OnChunkData(*record, *transfer, reply); });
    connect(reply, &QNetworkReply::finished, this,
        [this, record, transfer, reply] { OnChunkFinished(*record, *transfer, reply); });
}

// Decides whether the body is exactly the bytes that were asked for. Anything else, written at
// chunk.start, would corrupt the file without an error from the network layer.
bool FileDownloader::AnswerMatches(const ChunkData& chunk, QNetworkReply* reply) const
{
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (!m_hasContentLength)
        return status == 200;
    // A server that ignores Range answers 200 with the whole file: that is this chunk only
    // when the chunk is the whole file.
    if (status == 200)
    {
        bool known = false;
        const qulonglong length =
            reply->header(QNetworkRequest::ContentLengthHeader).toULongLong(&known);
        // A 10-byte file fetched as the single range 0-9 passes with Content-Length 10. Range 0-3
        // of the same file fails, since 3 + 1 is not 10.
        return chunk.start == 0 && chunk.end + 1 == m_fileSize && known && length == m_fileSize;
    }
    if (status != 206)
        return false;
    static const QRegularExpression pattern(QStringLiteral("^bytes\\s+(\\d+)-(\\d+)/(\\d+|\\*)$"));
    const QRegularExpressionMatch match =
        pattern.match(QString::fromLatin1(reply->rawHeader("Content-Range")).trimmed());
    return match.hasMatch() && match.captured(1).toULongLong() == chunk.start
        && match.captured(2).toULongLong() == chunk.end;
}

void FileDownloader::OnChunkData(ChunkData& chunk, Transfer& transfer, QNetworkReply* reply)
{
    if (transfer.rejected)
        return;
    if (!transfer.checked)
    {
        transfer.checked = true;
        if (!AnswerMatches(chunk, reply))
        {
            // Set before abort, which can run OnChunkFinished before it returns.
            transfer.rejected = true;
            Log::LogError(
                Tr(Texts::chunkRejected)
                    .arg(UrlForLog(m_job.url),
                        reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toString(),
                        QString::fromLatin1(reply->rawHeader("Content-Range")), RangeText(chunk)));
            // The finished handler reports the rejection; nothing of this answer is written.
            reply->abort();
            return;
        }
    }
    const QByteArray data = reply->readAll();
    // For the plain GET this wraps around to 0, so the length is compared only when ranges are in
    // use.
    const unsigned long long length = chunk.end - chunk.start + 1;
    // Surplus bytes would run into the next range of the shared file, so the block is refused
    // before it is written.
    if (m_hasContentLength && transfer.received + data.size() > length)
    {
        transfer.rejected = true;
        reply->abort();
        return;
    }
    const qint64 written = transfer.file.write(data);
    if (written != data.size())
    {
        Log::LogError(Tr(Texts::writeError), static_cast<qint64>(data.size()), written);
        FileSystemError(QString());
        return;
    }
    // Counted only after a full write, because OnChunkFinished takes this number as proof that the
    // range is whole.
    transfer.received += static_cast<unsigned long long>(data.size());
    m_downloadedBytes += data.size();
}

// Judges the finished request in order: file errors first, then the network result and the
// answer's headers, then the length. Only a range that passes them all reaches OnChunkDownloaded.
void FileDownloader::OnChunkFinished(ChunkData& chunk, Transfer& transfer, QNetworkReply* reply)
{
    // Picks up bytes that no readyRead has handled yet.
    if (!transfer.rejected && reply->bytesAvailable() > 0)
        OnChunkData(chunk, transfer, reply);
    const bool flushed = transfer.file.flush();
    // Closed before Complete can move the file, since Windows commonly refuses to rename a file
    // that is open.
    transfer.file.close();
    if (chunk.reply == reply)
        chunk.reply = nullptr;
    // The deletion waits for the event loop, so reply can still be read below.
    reply->deleteLater();
    if (!flushed)
    {
        FileSystemError(Tr(Texts::openSeekError).arg(m_job.filePath));
        return;
    }
    // An answer without a body never went through OnChunkData, so its headers are tested here.
    const bool matches = transfer.checked || AnswerMatches(chunk, reply);
    // Range 4-7 needs 7 - 4 + 1 = 4 received bytes.
    const bool whole = !m_hasContentLength || transfer.received == chunk.end - chunk.start + 1;
    if (reply->error() != QNetworkReply::NoError || transfer.rejected || !matches)
    {
        Log::LogError(
            Tr(Texts::chunkHttpError)
                .arg(TextForLog(reply->errorString()),
                    reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toString()));
        CancelDownload(RC_NETWORK_ERROR);
        return;
    }
    if (!whole)
    {
        Log::LogError(Tr(Texts::chunkShort)
                          .arg(UrlForLog(m_job.url))
                          .arg(transfer.received)
                          .arg(chunk.end - chunk.start + 1));
        CancelDownload(RC_NETWORK_ERROR);
        return;
    }
    OnChunkDownloaded(chunk);
}

void FileDownloader::OnChunkDownloaded(ChunkData& chunk)
{
    std::size_t left = 0;
    {
        // chunk is itself an element of the list and is destroyed by remove, so a copy serves for
        // the comparison. Equality looks at start and end only, and chunk must not be used
        // afterwards.
        const ChunkData done{ chunk.start, chunk.end, nullptr };
        QMutexLocker lock(&m_chunksMutex);
        m_chunks.remove(done);
        left = m_chunks.size();
    }
    Log::LogMessage(Tr(Texts::remainingChunks)
                        .arg(UrlForLog(m_job.url), m_job.filePath)
                        .arg(static_cast<qulonglong>(left)));
    if (left == 0)
        Complete();
}

// The temporary file is whole: it replaces the destination.
void FileDownloader::Complete()
{
    // On failure m_isDownloaded is still false, so CancelDownload reports the error. With no
    // records left, a later resume fetches the whole file again.
    if (!IO::MoveFileEntry(PartialPath(), m_job.filePath))
    {
        FileSystemError(Tr(Texts::renameError).arg(PartialPath(), m_job.filePath));
        return;
    }
    // Set before the signal so that its receivers already see IsDownloaded() as true.
    m_isDownloaded = true;
    emit finished(NetResponse{ RC_OK, {} });
}

void FileDownloader::AbortRunning()
{
    for (ChunkData& chunk : m_chunks)
    {
        QNetworkReply* reply = chunk.reply;
        if (!reply)
            continue;
        // Cleared and disconnected before abort, which emits finished and would otherwise enter
        // OnChunkFinished for a request given up on purpose.
        chunk.reply = nullptr;
        // Without its connections the aborted reply reports nothing more to this downloader.
        disconnect(reply, nullptr, this, nullptr);
        reply->abort();
        reply->deleteLater();
    }
}

void FileDownloader::CancelDownload(ResponseCode code)
{
    if (m_isDownloaded)
    {
        Log::LogWarning(Tr(Texts::cancelDownloaded).arg(UrlForLog(m_job.url)));
        return;
    }
    // The stop flag is set and the requests are gone before finished is emitted, so a receiver may
    // call ResumeDownload directly from its handler.
    m_isStopped = true;
    AbortRunning();
    emit finished(NetResponse{ code, {} });
}

void FileDownloader::ResumeDownload()
{
    Log::LogMessage(Tr(Texts::resumeFile).arg(UrlForLog(m_job.url)));
    if (m_isDownloaded)
    {
        Log::LogWarning(Tr(Texts::resumeDownloaded).arg(UrlForLog(m_job.url)));
        emit finished(NetResponse{ RC_OK, {} });
        return;
    }
    // A download that is still running is left alone, and no finished is emitted for this call.
    if (!m_isStopped)
    {
        Log::LogError(Tr(Texts::resumeNotStopped).arg(UrlForLog(m_job.url)));
        return;
    }
    // Must be cleared first, because DownloadChunk skips its work while the flag is set.
    m_isStopped = false;
    // No records means the failure came before the split or during the final move, so the download
    // starts over.
    if (m_chunks.empty())
    {
        Execute();
        return;
    }
    // Only ranges that were not whole are left here. Each is fetched again from its start, while
    // completed ranges keep their bytes in the temporary file.
    for (ChunkData& chunk : m_chunks)
        DownloadChunk(chunk);
}

} // namespace DownloadManager
} // namespace Core
} // namespace TarvoInstaller
