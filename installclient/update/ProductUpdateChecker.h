#pragma once

// Finds newer versions of the installed products through their channel and package
// manifests, and downloads and starts the newer bootstrapper of one of them.

#include "core/VersionRange.h"
#include "core/download/DownloadTypes.h"
#include "installclient/package/UnifiedObjectsPool.h"
#include "installclient/update/UpdateTypes.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QStringList>

#include <atomic>

namespace TarvoInstaller {
namespace Core {
namespace DownloadManager {
class IDownloadManager;
class ReplyJobsDownload;
} // namespace DownloadManager
} // namespace Core
namespace InstallClient {

class Product;

// A worker that lives on the session's worker thread: Start, Stop and DownloadUpdate arrive
// there as queued calls; GetCheckForUpdateInProgress and InstallUpdate are called directly
// from the main thread once the download has ended.
class ProductUpdateChecker : public QObject
{
    Q_OBJECT

public:
    // The manager is not owned.
    explicit ProductUpdateChecker(Core::DownloadManager::IDownloadManager* downloadManager);

    bool GetCheckForUpdateInProgress() const { return checkInProgress; }

public slots:
    void Start(UnifiedObjectsPool<Product>* products);
    void Stop();
    void DownloadUpdate(const Index& index);
    // environment: variables added to the bootstrapper's environment (a proxy with its
    // credentials, which never stand on its command line).
    ExecutionStatus InstallUpdate(const QStringList& arguments, bool syncMode,
        const QMap<QString, QString>& environment = {});

signals:
    void CheckForProductUpdateInProgressChanged();
    void StartChannelManifestsDownload();
    void StartChannelManifestsAnalysis();
    void StartPackageManifestsDownload();
    void StartPackageManifestsAnalysis();
    void ProductUpdateCheckFinished(TarvoInstaller::InstallClient::ExecutionStatus status,
        TarvoInstaller::InstallClient::ProductsWithUpdate productsWithUpdate);
    void ConnectionError();
    void ProductUpdateDownloadFinished(TarvoInstaller::InstallClient::ExecutionStatus status);
    void DownloadProgress(qulonglong current, qulonglong total, qulonglong speed);

private slots:
    void ChannelManifestsDownload();
    void ChannelManifestsAnalysis();
    void PackageManifestsDownload();
    void PackageManifestsAnalysis();

private:
    struct Stage;
    static const Stage* ChannelStage();
    static const Stage* PackageStage();

    void SetCheckForUpdateInProgress(bool value);
    bool IsCancelled(const char* message) const;
    // Records data in table and schedules its files unless a verified copy is in place or a
    // job for the same file is already scheduled.
    void AddDownloadJob(QHash<QString, ManifestData>& table, const ManifestData& data);
    void RegisterProduct(Product* product, const QString& channelTemplate);
    void RunDownloadStage(const Stage& stage);
    void OnStageDownloaded(const Stage& stage, const Core::DownloadManager::NetResponse& response);
    void FinishCheck(ExecutionStatus status, const ProductsWithUpdate& result = {});
    void AnalyzeChannel(Product* product);
    void AnalyzePackage(Product* product, ProductsWithUpdate& result);
    void OnUpdateDownloaded(const Index& newer, const ManifestData& archive,
        const QString& archivePath, const Core::DownloadManager::NetResponse& response);
    ExecutionStatus UnpackUpdate(const Index& newer, const QString& archivePath);
    ExecutionStatus FailDownload(const char* message, const QString& argument);
    QPair<QString, QStringList> GetUpdateArguments(const QStringList& arguments) const;

    Core::DownloadManager::IDownloadManager* downloadManager;
    QList<Core::DownloadManager::Job> downloadJobs;
    Core::DownloadManager::ReplyJobsDownload* currentReply = nullptr;
    QHash<QString, ManifestData> channelManifests;
    QHash<Product*, QPair<ManifestData, Core::VersionRange>> productChannels;
    QHash<QString, ManifestData> packageManifests;
    QHash<Product*, ManifestData> productPackageManifests;
    QMap<Index, QPair<Index, ManifestData>> productUpdates;
    QMap<Index, QString> updatePackageManifests;
    UnifiedObjectsPool<Product>* productsPool = nullptr;
    QMetaObject::Connection channelDownloadConnection;
    QMetaObject::Connection packageDownloadConnection;
    QMetaObject::Connection updateDownloadConnection;
    QMetaObject::Connection updateProgressConnection;
    std::atomic<bool> cancelRequested{ false };
    std::atomic<bool> checkInProgress{ false };
    bool updateDownloadInProgress = false;
    Index updateIndex;
    QString updateDirectory;
    // Counts checks, so that a late reply of an earlier check acts on nothing.
    quint64 checkGeneration = 0;
};

} // namespace InstallClient
} // namespace TarvoInstaller
