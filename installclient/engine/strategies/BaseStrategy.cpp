#include "installclient/engine/strategies/BaseStrategy.h"

#include "installclient/package/Package.h"

namespace TarvoInstaller {
namespace InstallClient {
namespace InstallerState {

BaseStrategy::BaseStrategy()
    : sequenceCreator(std::make_unique<SequenceCreator>())
{
}

BaseStrategy::~BaseStrategy() = default;

void BaseStrategy::SetDownloadManager(Core::DownloadManager::IDownloadManager* manager)
{
    downloadManager = manager;
}

void BaseStrategy::SetCacheLocations(const QString& installerCache, const QString& downloadCache)
{
    installerCacheLocation = installerCache;
    downloadCacheLocation = downloadCache;
    sequenceCreator->SetCacheLocations(installerCache, downloadCache);
}

void BaseStrategy::SetPackage(Package* value)
{
    package = value;
    sequenceCreator->packageManifest = value != nullptr ? value->GetManifest() : nullptr;
}

void BaseStrategy::SetGraph(ComponentGraph* value)
{
    graph = value;
}

void BaseStrategy::SetPackageManagerLocation(const QString& path)
{
    sequenceCreator->packageManagerLocation = path;
}

void BaseStrategy::SetLogDir(const QString& path)
{
    sequenceCreator->logDir = path;
}

void BaseStrategy::SetInstallerId(const QString& id)
{
    installerId = id;
    sequenceCreator->installerId = id;
}

void BaseStrategy::SetCacheDatabase(PackageManagerCommon::DB::CacheDatabase* database)
{
    cacheDatabase = database;
}

} // namespace InstallerState
} // namespace InstallClient
} // namespace TarvoInstaller
