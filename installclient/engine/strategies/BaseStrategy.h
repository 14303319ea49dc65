#pragma once

// What every strategy shares: the locations, the package and graph of the active product, the
// download manager, the cache database, the stop flag and the one sequence creator.

#include "installclient/engine/SequenceCreator.h"
#include "installclient/engine/strategies/IInstallStrategy.h"
#include "installclient/graph/CacheDatabaseFwd.h"

#include <atomic>
#include <memory>

namespace TarvoInstaller {
namespace InstallClient {
namespace InstallerState {

class BaseStrategy : public IInstallStrategy
{
    Q_OBJECT

public:
    BaseStrategy();
    ~BaseStrategy() override;

    void SetDownloadManager(Core::DownloadManager::IDownloadManager* manager) override;
    void SetCacheLocations(const QString& installerCacheLocation,
        const QString& downloadCacheLocation) override;
    void SetPackage(Package* package) override;
    void SetGraph(ComponentGraph* graph) override;

    void SetPackageManagerLocation(const QString& path);
    void SetLogDir(const QString& path);
    void SetInstallerId(const QString& id);
    void SetCacheDatabase(PackageManagerCommon::DB::CacheDatabase* database);

protected:
    QString downloadCacheLocation;
    QString installerCacheLocation;
    QString installerId;
    Core::DownloadManager::IDownloadManager* downloadManager = nullptr;
    Package* package = nullptr;
    ComponentGraph* graph = nullptr;
    std::unique_ptr<SequenceCreator> sequenceCreator;
    std::atomic<bool> stopRequested{ false };
    PackageManagerCommon::DB::CacheDatabase* cacheDatabase = nullptr;
};

} // namespace InstallerState
} // namespace InstallClient
} // namespace TarvoInstaller
