#pragma once

#include "core/download/IReplyRequest.h"

#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <atomic>
#include <functional>
#include <list>
#include <memory>

namespace TarvoInstaller {
namespace Core {
namespace DownloadManager {

// One byte range of a file; end is inclusive. reply is the GET that fetches it now.
struct ChunkData
{
    unsigned long long start = 0;
    unsigned long long end = 0;
    QNetworkReply* reply = nullptr;

    bool operator==(const ChunkData& other) const
    {
        return start == other.start && end == other.end;
    }
};

// Downloads one file of a batch in parallel ranged GETs into a pre-sized temporary file
// beside the destination, which replaces the destination once every range has arrived. It
// stops at the first failure and reports it once through finished; the controller decides
// whether to resume it.
class FileDownloader : public IReplyRequest
{
    Q_OBJECT
public:
    static constexpr unsigned long long unknownSize = ~0ULL;
    static constexpr qint64 defaultChunkSize = 64LL * 1024 * 1024;

    FileDownloader(const Job& job, unsigned long long fileSize,
        std::function<QNetworkAccessManager&()> getNetworkAccessManager,
        qint64 chunkSize = defaultChunkSize);
    ~FileDownloader() override;

    void Execute();
    void DownloadChunk(ChunkData& chunk);
    void OnChunkDownloaded(ChunkData& chunk);
    void CancelDownload(ResponseCode code);
    void ResumeDownload();
    bool IsDownloaded() const { return m_isDownloaded; }

    // The temporary file the ranges are written into.
    QString PartialPath() const;

    std::atomic<qint64> m_downloadedBytes{ 0 };
    Job m_job;
    unsigned long long m_fileSize;
    // False when the size answer named no length: the file is then fetched with one plain
    // GET instead of ranges.
    bool m_hasContentLength = true;

private:
    struct Transfer;

    void OnChunkData(ChunkData& chunk, Transfer& transfer, QNetworkReply* reply);
    void OnChunkFinished(ChunkData& chunk, Transfer& transfer, QNetworkReply* reply);
    bool AnswerMatches(const ChunkData& chunk, QNetworkReply* reply) const;
    bool PrepareDestination();
    void Complete();
    void FileSystemError(const QString& logText);
    void AbortRunning();

    std::function<QNetworkAccessManager&()> m_getNetworkAccessManager;
    std::atomic<bool> m_isStopped{ false };
    QMutex m_chunksMutex;
    // Records keep their addresses while others are removed: handlers refer to them.
    std::list<ChunkData> m_chunks;
    qint64 m_chunkSize;
    std::atomic<bool> m_isDownloaded{ false };
};

} // namespace DownloadManager
} // namespace Core
} // namespace TarvoInstaller
