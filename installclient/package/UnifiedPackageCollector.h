#pragma once

// Gathers the files every package of an operation sequence needs into the folder where its
// operation expects them, has each distinct file collected and verified once, and reports
// every package Correct or Incorrect as its files' results arrive.

#include "installclient/package/ExecutionStatus.h"
#include "installclient/package/PayloadCollector.h"

#include <QList>
#include <QMultiHash>
#include <QObject>
#include <QString>

#include <list>

namespace TarvoInstaller {
namespace DataModel {
class UnifiedPackageManifest;
}
namespace InstallClient {

struct PackageAssemblyData
{
    QString opId;
    QString sourceDir;
    QString targetDir;
    DataModel::UnifiedPackageManifest* manifest = nullptr;
    bool cacheOnly = false;
};

enum class UnifiedPackageIntegrityStatus : int
{
    Pending = 0,
    Correct = 1,
    Incorrect = 2
};

class UnifiedPackageCollector : public QObject
{
    Q_OBJECT

public:
    explicit UnifiedPackageCollector(Core::DownloadManager::IDownloadManager* downloadManager);
    ~UnifiedPackageCollector() override;

    // A payload name that is absolute or leads out of its folder throws Core::CoreException
    // before anything is collected.
    void Start(const QList<PackageAssemblyData>& packages);
    void Stop();
    void Resume();

    class UnifiedPackageFiles
    {
    public:
        UnifiedPackageFiles(const QString& opId, const QString& objId);
        void AppendRequiredFile(const QString& path);
        UnifiedPackageIntegrityStatus FileChecked(const QString& path, bool ok);
        UnifiedPackageIntegrityStatus GetState() const;

        std::list<QString> requiredFiles;
        std::list<QString> failedFiles;
        QString opId;
        QString objId;
    };

signals:
    void UnifiedPackageProcessed(QString opId, QString objId,
        TarvoInstaller::InstallClient::UnifiedPackageIntegrityStatus integrityStatus);
    void Finished(TarvoInstaller::InstallClient::ExecutionStatus status);
    void DownloadProgress(qulonglong current, qulonglong total, qulonglong speed);
    void FileIntegrityCheckProgress(QString filePath, int progress);
    void ConnectionError();
    void PayloadDownloadFailed(QString url);

private slots:
    void FileChecked(QString path, bool ok);

private:
    void ProcessPayloadsSection(const PackageAssemblyData& data, UnifiedPackageFiles* files);
    void AppendLocalFileForProcessing(const QString& fileName, const PackageAssemblyData& data,
        UnifiedPackageFiles* files);
    void Register(const PayloadData& payload, UnifiedPackageFiles* files);
    void Report(UnifiedPackageFiles* files, UnifiedPackageIntegrityStatus status);

    PayloadCollector payloadCollector;
    int totalFiles = 0;
    int processedFiles = 0;
    QMultiHash<QString, UnifiedPackageFiles*> packagesByFile;
    std::list<UnifiedPackageFiles*> packageFiles;
    std::list<PayloadData> payloads;
    // Set by a lost connection or a failed download until Resume; results still count.
    bool interrupted = false;
    // Set by Stop: later results are dropped.
    bool stopped = false;
};

} // namespace InstallClient
} // namespace TarvoInstaller

Q_DECLARE_METATYPE(TarvoInstaller::InstallClient::UnifiedPackageIntegrityStatus)
