// The factories of single operations, configured from the planner's fields and the node.

#include "core/CoreException.h"
#include "core/GlobalVariables.h"
#include "core/PathFunctions.h"
#include "datamodel/PackageManifest.h"
#include "installclient/engine/EngineTexts.h"
#include "installclient/engine/SequenceCreator.h"
#include "installclient/graph/ComponentData.h"
#include "installclient/package/Package.h"
#include "metavariables/MetaVariablesManager.h"

#include <QDir>
#include <QFileInfo>

namespace TarvoInstaller {
namespace InstallClient {

using namespace Operations;

namespace {

// Builds single operations, filled from the planner's fields and, for component operations, from a
// graph node. The component factories number the operation with NextId and call Configure for what
// they share; install and download operations then take the rest from SetInstallSettings. The
// counter is not raised here, so the caller must do that before asking for the next component
// operation. Fields such as productManifest and the session ids have to be set beforehand. Each
// factory returns a raw pointer that passes to the caller.
QString InstallDirOf(ComponentNode* node)
{
    return node->data.metaVariables
        ? node->data.metaVariables->GetValue(Core::installDirVariableName(), false).toString()
        : QString();
}

} // namespace

// Operations of one kind are handed the same group object for the whole life of the creator.
// Downloads take the install group.
SequenceCreator::SequenceCreator()
    : installGroup(std::make_shared<quint32>(0))
    , removeGroup(std::make_shared<quint32>(0))
    , repairGroup(std::make_shared<quint32>(0))
{
}

SequenceCreator::~SequenceCreator() = default;

void SequenceCreator::SetCacheLocations(const QString& installerCache, const QString& downloadCache)
{
    installerCacheLocation = installerCache;
    downloadCacheLocation = downloadCache;
}

void SequenceCreator::Configure(UnifiedPackageOperationBase& operation, ComponentNode* node,
    DataModel::UnifiedPackageManifest* manifest, const QString& targetDir) const
{
    QString const ownPath = node->data.GetManifestFilePath();
    // The test is for null, not for empty. With a manifest at C:/src/m.json, a targetDir of
    // D:/dl/comp gives D:/dl/comp/m.json, the place of the file once the package folder is filled.
    QString const path = targetDir.isNull()
        ? ownPath
        : Core::IO::JoinPath(QDir(targetDir).absolutePath(), QFileInfo(ownPath).fileName());
    operation.SetComponentInfo(manifest, path);
    operation.SetObjectId(manifest->GetObjectId());
    operation.SetPackageManagerLocation(packageManagerLocation);
}

void SequenceCreator::SetInstallSettings(UnifiedPackageOperationBase& operation,
    ComponentNode* node, DataModel::UnifiedPackageManifest* manifest) const
{
    operation.SetDownloadCacheLocation(downloadCacheLocation);
    operation.SetInstallerCacheLocation(installerCacheLocation);
    operation.SetInstallerId(installerId);
    operation.SetInstallDir(InstallDirOf(node), manifest->GetInstallationDirectory().GetId());
    if (packageManifest != nullptr)
        operation.SetPackageInfo(packageManifest->GetObjectId(), packageManifest->GetId(),
            packageManifest->GetVersion());
    SetProduct(operation, productManifest);
    operation.SetSessionId(installSessionId);
    operation.SetGroup(installGroup);
}

void SequenceCreator::SetProduct(UnifiedPackageOperationBase& operation,
    const DataModel::UnifiedPackageManifest* product) const
{
    // A missing product is accepted: the operation's product info is then left unset.
    if (product != nullptr)
        operation.SetProductInfo(product->GetId(), product->GetVersion(), product->GetLanguage());
}

InstallOperation* SequenceCreator::CreateInstallOperation(ComponentNode* node,
    const QString& targetDir)
{
    DataModel::UnifiedPackageManifest* manifest = node->data.GetManifest();
    // Held in a unique_ptr until release, so an exception during the configuration does not leak
    // the operation.
    auto operation = std::make_unique<InstallOperation>(NextId(),
        std::make_shared<PreInstallAction>(node), new PostInstallAction(node));
    Configure(*operation, node, manifest, targetDir);
    SetInstallSettings(*operation, node, manifest);
    // True only if both the component and the product are already installed. A component that is
    // present while the product is not gets false.
    operation->SetSkipRollback(
        node->data.installationState == DataModel::InstallationState::Installed
        && productInstalled);
    return operation.release();
}

RemoveOperation* SequenceCreator::CreateRemoveOperation(ComponentNode* node,
    const QString& targetDir, const UpgradableProduct* product)
{
    DataModel::UnifiedPackageManifest* manifest = nullptr;
    // A CoreException from loading is dropped here, so that it ends in the same error as a null
    // manifest below.
    try
    {
        manifest = node->data.GetManifest();
    }
    catch (const Core::CoreException&)
    {
    }
    if (manifest == nullptr)
        throw Core::InvalidOperationException(EngineTexts::RemoveManifestError);
    IPostOperationAction* post = nullptr;
    // Only the older product's own node gets the product action, which is told the old package
    // folder and the current installer cache. Its components, and removals without an older
    // product, get the plain action.
    if (product != nullptr && manifest->GetType() == DataModel::ManifestType::Product)
        post = new PostProductRemoveAction(node, product->installerCachePath,
            installerCacheLocation, Core::packageManifestFileName());
    else
        post = new PostRemoveAction(node);
    auto operation =
        std::make_unique<RemoveOperation>(NextId(), std::make_shared<PreRemoveAction>(node), post);
    Configure(*operation, node, manifest, targetDir);
    const DataModel::UnifiedPackageManifest* owner = productManifest;
    if (product != nullptr)
    {
        // An older component must not be recorded under the new product. Without a usable graph
        // the product info therefore stays unset instead of falling back to productManifest.
        owner = nullptr;
        if (product->graph && product->graph->root != nullptr)
            owner = product->graph->root->data.GetManifest();
    }
    SetProduct(*operation, owner);
    const DataModel::PackageManifest* package = product != nullptr && product->package != nullptr
        ? product->package->GetManifest()
        : nullptr;
    if (package != nullptr)
    {
        // Where the older component came from and went, for an undo that puts it back.
        operation->SetDownloadCacheLocation(product->downloadCachePath);
        // The older package's folder is split in two: C:/cache/pkg1 gives the cache location
        // C:/cache and the package object id pkg1.
        operation->SetInstallerCacheLocation(QFileInfo(product->installerCachePath).path());
        operation->SetInstallerId(installerId);
        operation->SetPackageInfo(QFileInfo(product->installerCachePath).fileName(),
            package->GetId(), package->GetVersion());
        operation->SetInstallDir(InstallDirOf(node), manifest->GetInstallationDirectory().GetId());
    }
    // A removal for an upgrade belongs to the session of its own block, but shares removeGroup
    // with ordinary removals.
    operation->SetSessionId(product != nullptr ? coexistenceSessionId : removeSessionId);
    operation->SetGroup(removeGroup);
    return operation.release();
}

RepairOperation* SequenceCreator::CreateRepairOperation(ComponentNode* node,
    const QString& targetDir)
{
    DataModel::UnifiedPackageManifest* manifest = node->data.GetManifest();
    auto operation = std::make_unique<RepairOperation>(NextId(),
        std::make_shared<PreRepairAction>(node), new PostRepairAction(node));
    Configure(*operation, node, manifest, targetDir);
    // SetInstallSettings is not used for a repair, so no cache locations, package info or install
    // directory are set here.
    SetProduct(*operation, productManifest);
    operation->SetSessionId(repairSessionId);
    operation->SetGroup(repairGroup);
    return operation.release();
}

DownloadOnlyOperation* SequenceCreator::CreateDownloadOperation(ComponentNode* node,
    const QString& targetDir)
{
    DataModel::UnifiedPackageManifest* manifest = node->data.GetManifest();
    // A download has no actions before or after it, yet it carries the install session, install
    // group and cache locations just as an installation does.
    auto operation = std::make_unique<DownloadOnlyOperation>(NextId(), nullptr, nullptr);
    Configure(*operation, node, manifest, targetDir);
    SetInstallSettings(*operation, node, manifest);
    return operation.release();
}

PrepareOperation* SequenceCreator::CreatePrepareOperation(const QString& sessionId,
    const QString& description)
{
    // The id is made from the session id, so session steps use up no operation number. They are
    // set executable at once, which the component factories leave undone.
    auto* operation =
        new PrepareOperation(EngineTexts::PrepareOperationId.arg(sessionId), description);
    operation->SetCanExecute(true);
    operation->SetSessionId(sessionId);
    return operation;
}

CompleteOperation* SequenceCreator::CreateCompleteOperation(const QString& sessionId,
    const QString& description)
{
    auto* operation =
        new CompleteOperation(EngineTexts::CompleteOperationId.arg(sessionId), description);
    operation->SetPackageManagerLocation(packageManagerLocation);
    operation->SetCanExecute(true);
    operation->SetSessionId(sessionId);
    return operation;
}

UpdatePackageStateOperation* SequenceCreator::CreateStateUpdateOperation(const QString& sessionId,
    const QString& description, ComponentNode* root, Package* package, const QString& stateDir,
    bool writeOnRun)
{
    auto* operation = new UpdatePackageStateOperation(EngineTexts::StateOperationId.arg(sessionId),
        description, root, package, writeOnRun);
    operation->SetCanExecute(true);
    // stateDir must be the package's own folder in the installer cache, because the file name is
    // joined directly to it. For an older product this is its installerCachePath.
    operation->SetStateManifestPath(Core::IO::JoinPath(stateDir, Core::stateManifestFileName()));
    return operation;
}

DownloadBootstrapperOperation*
SequenceCreator::CreateDownloadBootstrapperOperation(const QString& url,
    const QString& resultLocation, Core::DownloadManager::IDownloadManager* downloadManager,
    const QVector<DataModel::CheckSum>& checkSums)
{
    auto* operation =
        new DownloadBootstrapperOperation(url, resultLocation, downloadManager, checkSums);
    operation->SetCanExecute(true);
    return operation;
}

} // namespace InstallClient
} // namespace TarvoInstaller
