#pragma once

// Turns a filtered component graph into an operation list. The strategies assign the
// locations, session ids and the package before planning.

#include "datamodel/PackageManifest.h"
#include "installclient/engine/OperationsSequence.h"
#include "installclient/engine/operations/ComponentOperations.h"
#include "installclient/engine/operations/PackageOperations.h"
#include "installclient/engine/operations/SessionOperations.h"
#include "installclient/graph/CacheDatabaseFwd.h"
#include "installclient/graph/GraphNode.h"

#include <memory>

namespace TarvoInstaller {
namespace InstallClient {

// An installed older product that the planned installation upgrades.
struct UpgradableProduct
{
    std::unique_ptr<ComponentGraph> graph;
    QString installerCachePath;
    QString downloadCachePath;
    Package* package = nullptr;
};

class SequenceCreator
{
public:
    SequenceCreator();
    SequenceCreator(const SequenceCreator&) = delete;
    SequenceCreator& operator=(const SequenceCreator&) = delete;

    void SetCacheLocations(const QString& installerCache, const QString& downloadCache);
    void SetCacheDb(PackageManagerCommon::DB::CacheDatabase* database) { cacheDatabase = database; }

    // Each takes the next operation number as its id. targetDir: the package folder the
    // collector fills; a null text means the node's own manifest file is used.
    Operations::InstallOperation* CreateInstallOperation(ComponentNode* node,
        const QString& targetDir);
    // product: the older product whose component is removed, else null. Throws
    // Core::InvalidOperationException when the node's manifest cannot be loaded.
    Operations::RemoveOperation* CreateRemoveOperation(ComponentNode* node,
        const QString& targetDir, const UpgradableProduct* product);
    Operations::RepairOperation* CreateRepairOperation(ComponentNode* node,
        const QString& targetDir);
    Operations::DownloadOnlyOperation* CreateDownloadOperation(ComponentNode* node,
        const QString& targetDir);

    Operations::PrepareOperation* CreatePrepareOperation(const QString& sessionId,
        const QString& description);
    Operations::CompleteOperation* CreateCompleteOperation(const QString& sessionId,
        const QString& description);
    Operations::UpdatePackageStateOperation* CreateStateUpdateOperation(const QString& sessionId,
        const QString& description, ComponentNode* root, Package* package, const QString& stateDir,
        bool writeOnRun);
    Operations::DownloadBootstrapperOperation*
    CreateDownloadBootstrapperOperation(const QString& url, const QString& resultLocation,
        Core::DownloadManager::IDownloadManager* downloadManager,
        const QVector<DataModel::CheckSum>& checkSums);

    // The planning entry points append to out; failures are thrown.
    void CreateModifySequence(OperationsSequence& out, ComponentGraph* graph, Package* package);
    void CreateRepairSequence(OperationsSequence& out, ComponentGraph* graph, Package* package);
    void CreateRemoveSequence(OperationsSequence& out, ComponentGraph* graph);
    void CreateDownloadSequence(OperationsSequence& out, ComponentGraph* graph, Package* package,
        const QString& resultLocation, Core::DownloadManager::IDownloadManager* downloadManager);
    // Logs the descriptions of the operations, to the user log and then the main log.
    static void Dump(OperationsSequence& sequence);

    void AppendInstallOperation(OperationsSequence& seq, ComponentNode* node);
    void AppendRemoveOperation(OperationsSequence& seq, ComponentNode* node,
        const UpgradableProduct* product);
    void AppendRepairOperation(OperationsSequence& seq, ComponentNode* node);
    void AppendDownloadOnlyOperation(OperationsSequence& seq, ComponentNode* node);

    QString installerId;
    QString installSessionId;
    QString repairSessionId;
    QString removeSessionId;
    QString coexistenceSessionId;
    QString packageManagerLocation;
    // Kept for the session's folder of package-manager logs; the operations take theirs from
    // the log itself.
    QString logDir;
    DataModel::UnifiedPackageManifest* productManifest = nullptr;
    DataModel::PackageManifest* packageManifest = nullptr;
    bool productInstalled = false;

private:
    enum class Kind
    {
        Install,
        Remove,
        Repair,
        Download
    };
    void Append(OperationsSequence& seq, ComponentNode* node, Kind kind,
        const UpgradableProduct* product);
    void Start(ComponentGraph* graph);
    void InstallWalk(OperationsSequence& installs, OperationsSequence& removals,
        ComponentGraph* graph, ComponentNode* node);
    void RemoveWithinInstallWalk(OperationsSequence& removals, ComponentNode* node,
        bool skipParentCheck);
    void RemoveWalk(OperationsSequence& out, ComponentNode* node, bool isRoot);
    void RepairWalk(OperationsSequence& out, ComponentNode* node);
    // The common first steps of the component factories: manifest path and object id.
    void Configure(Operations::UnifiedPackageOperationBase& operation, ComponentNode* node,
        DataModel::UnifiedPackageManifest* manifest, const QString& targetDir) const;
    void SetInstallSettings(Operations::UnifiedPackageOperationBase& operation, ComponentNode* node,
        DataModel::UnifiedPackageManifest* manifest) const;
    void SetProduct(Operations::UnifiedPackageOperationBase& operation,
        const DataModel::UnifiedPackageManifest* product) const;
    QString NextId() const { return QString::number(operationCounter); }

    QString installerCacheLocation;
    QString downloadCacheLocation;
    PackageManagerCommon::DB::CacheDatabase* cacheDatabase = nullptr;
    std::shared_ptr<quint32> installGroup;
    std::shared_ptr<quint32> removeGroup;
    std::shared_ptr<quint32> repairGroup;

public:
    // Raised by one after each planned component operation; never reset.
    quint32 operationCounter = 0;
};

} // namespace InstallClient
} // namespace TarvoInstaller
