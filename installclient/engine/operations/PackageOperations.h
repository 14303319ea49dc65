#pragma once

// The operations that act on the package as a whole: writing its state manifest from the
// component graph, and fetching the bootstrapper of a download-only run.

#include "datamodel/CheckSum.h"
#include "installclient/engine/operations/IOperation.h"
#include "installclient/graph/GraphNode.h"

#include <QVector>

namespace TarvoInstaller {
namespace Core {
namespace DownloadManager {
class IDownloadManager;
struct NetResponse;
} // namespace DownloadManager
} // namespace Core
namespace InstallClient {

class Package;

namespace Operations {

// Writes the state manifest on Run (writeOnRun) or on Rollback (otherwise), on the global
// thread pool, when the product node is installed.
class UpdatePackageStateOperation : public IOperation
{
    Q_OBJECT

public:
    UpdatePackageStateOperation(const QString& id, const QString& description,
        ComponentNode* rootNode, Package* package, bool writeOnRun);

    void Rollback() override;
    std::unique_ptr<InstallProgressBase> GetProgressInfo() const override;
    QString GetDescription() const override;
    void SetStateManifestPath(const QString& path) { stateManifestPath = path; }

protected:
    void Run() override;

private:
    void Update();

    QString description;
    Package* package;
    ComponentNode* rootNode;
    QString stateManifestPath;
    bool writeOnRun;
};

// Downloads the bootstrapper archive into the download folder, checks it against the
// include's checksums, unpacks it there and deletes it.
class DownloadBootstrapperOperation : public IOperation
{
    Q_OBJECT

public:
    DownloadBootstrapperOperation(const QString& url, const QString& downloadFolder,
        Core::DownloadManager::IDownloadManager* downloadManager,
        const QVector<DataModel::CheckSum>& checkSums);

    std::unique_ptr<InstallProgressBase> GetProgressInfo() const override;
    QString GetDescription() const override;

protected:
    void Run() override;

private:
    void Downloaded(const Core::DownloadManager::NetResponse& response);
    // The reason it failed; empty on success.
    QString Unpack(const QString& archive) const;

    QString bootstrapperUrl;
    QString downloadFolder;
    Core::DownloadManager::IDownloadManager* downloadManager;
    QVector<DataModel::CheckSum> checkSums;
};

} // namespace Operations
} // namespace InstallClient
} // namespace TarvoInstaller
