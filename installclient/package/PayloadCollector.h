#pragma once

// Makes a list of payload files present and verified at their destinations. Present files
// (or those with a local copy) are checked on the collector's checksum thread; the missing
// ones, and present ones that failed and have a URL, are downloaded in one batch and
// checked as they arrive. Every payload gets exactly one ChecksumVerified.

#include "core/download/DownloadTypes.h"
#include "datamodel/CheckSum.h"
#include "installclient/package/ExecutionStatus.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QThread>
#include <list>

#include <atomic>

namespace TarvoInstaller {
namespace Core {
namespace DownloadManager {
class IDownloadManager;
class ReplyJobsDownload;
} // namespace DownloadManager
} // namespace Core
namespace InstallClient {

struct PayloadData
{
    QString url;
    QString localSource;
    QString path;
    QString checksum;
    Core::ChecksumAlgorithm algorithm = Core::ChecksumAlgorithm::sha256;
};

// The checks, run on the checksum thread one request at a time.
class ChecksumWorker : public QObject
{
    Q_OBJECT

signals:
    void ChecksumVerified(QString path, bool ok);
    void ExistingFileVerificationCompleted(QString url, QString path, bool ok);
    void Check(PayloadData payload);
    void CheckExisting(PayloadData payload);

public slots:
    void VerifyDownloaded(PayloadData payload);
    void VerifyExisting(PayloadData payload);
};

class PayloadCollector : public QObject
{
    Q_OBJECT

public:
    // downloadManager is not owned.
    explicit PayloadCollector(Core::DownloadManager::IDownloadManager* downloadManager);
    ~PayloadCollector() override;

    void Start(const std::list<PayloadData>& payloads);
    void Stop();
    void Resume();

signals:
    void ChecksumVerified(QString path, bool ok);
    void DownloadProgress(qulonglong current, qulonglong total, qulonglong speed);
    void FileIntegrityCheckProgress(QString filePath, int progress);
    void Done(TarvoInstaller::InstallClient::ExecutionStatus status);
    void DownloadSuppressed(TarvoInstaller::InstallClient::ExecutionStatus status);
    void ConnectionError();
    void PayloadDownloadFailed(QString url);

private slots:
    void DownloadJobDone(const Core::DownloadManager::Job& job,
        Core::DownloadManager::NetResponse response);
    void ExistingFileVerificationCompleted(QString url, QString path, bool ok);
    void ChecksumVerifiedSlot(const QString& path, bool ok);
    void DownloadFinished(Core::DownloadManager::NetResponse response);

private:
    bool IsCancelled(const QString& text) const;
    void StartDownloads(bool afterExistingChecks);

    QThread checksumThread;
    QList<Core::DownloadManager::Job> jobs;
    QString failedUrl;
    int firstFailureCode = 0;
    int existingPending = 0;
    int existingTotal = 0;
    Core::DownloadManager::ReplyJobsDownload* reply = nullptr;
    std::list<PayloadData> payloads;
    QHash<QString, PayloadData*> payloadsByPath;
    QMetaObject::Connection existingCheckConnection;
    Core::DownloadManager::IDownloadManager* downloadManager;
    ChecksumWorker* worker = nullptr;
    quint64 payloadsLeft = 0;
    std::atomic<bool> stopped{ false };
};

} // namespace InstallClient
} // namespace TarvoInstaller

Q_DECLARE_METATYPE(TarvoInstaller::InstallClient::PayloadData)
