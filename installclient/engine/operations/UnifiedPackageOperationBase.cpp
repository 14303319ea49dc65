/*
 * Holds the configuration shared by operations on one component and derives display texts and
 * progress from it. The setters fill in package, product, component and folder data, which derived
 * operations read later. Operations given the same counter form a group, whose size is the
 * counter's current value. A replacement operation can take over the whole configuration of
 * another, including its place in the group.
 */
#include "installclient/engine/operations/UnifiedPackageOperationBase.h"

#include "core/Log.h"
#include "installclient/engine/EngineTexts.h"

namespace TarvoInstaller {
namespace InstallClient {
namespace Operations {

UnifiedPackageOperationBase::UnifiedPackageOperationBase(const QString& id,
    std::shared_ptr<IPreOperationAction> preAction, IPostOperationAction* postAction)
    : IOperation(id)
    , preAction(std::move(preAction))
    , postAction(postAction)
{
}

UnifiedPackageOperationBase::~UnifiedPackageOperationBase() = default;

void UnifiedPackageOperationBase::SetPackageInfo(const QString& objectId, const QString& id,
    const Core::Version& version)
{
    packageObjectId = objectId;
    packageId = id;
    packageVersion = version;
}

void UnifiedPackageOperationBase::SetProductInfo(const QString& id, const Core::Version& version,
    const QString& language)
{
    productId = id;
    productVersion = version;
    productLanguage = language;
}

void UnifiedPackageOperationBase::SetComponentInfo(DataModel::UnifiedPackageManifest* manifest,
    const QString& manifestPath)
{
    componentManifest = manifest;
    componentManifestPath = manifestPath;
}

void UnifiedPackageOperationBase::SetInstallDir(const QString& dir, const QString& dirId)
{
    installDir = dir;
    installDirId = dirId;
}

// Operations of one group share a counter that each raises by one on joining. Starting from 0,
// three operations get the indexes 1, 2 and 3, and the counter ends at 3. A null counter leaves
// the operation ungrouped; once a group is set, any further call only logs a warning.
void UnifiedPackageOperationBase::SetGroup(std::shared_ptr<quint32> counter)
{
    if (groupCounter)
    {
        Core::Log::LogWarning(EngineTexts::GroupAlreadySet);
        return;
    }
    if (!counter)
        return;
    groupCounter = std::move(counter);
    groupIndex = ++*groupCounter;
}

// Copies the group index and counter directly instead of calling SetGroup, so number 2 of 3 stays
// 2 of 3 and the total does not grow. The pre-action is shared afterwards, but the post action has
// a single owner and is moved, leaving other without one. A field added to this class must be
// added here too, or a replacement loses it.
void UnifiedPackageOperationBase::TakeOver(UnifiedPackageOperationBase& other)
{
    id = other.id;
    objectId = other.objectId;
    canExecute = other.canExecute;
    skipRollback = other.skipRollback;
    sessionId = other.sessionId;
    packageManagerLocation = other.packageManagerLocation;
    logDirectory = other.logDirectory;
    groupIndex = other.groupIndex;
    groupCounter = other.groupCounter;
    packageObjectId = other.packageObjectId;
    packageId = other.packageId;
    packageVersion = other.packageVersion;
    productId = other.productId;
    productVersion = other.productVersion;
    productLanguage = other.productLanguage;
    componentManifest = other.componentManifest;
    componentManifestPath = other.componentManifestPath;
    downloadCacheLocation = other.downloadCacheLocation;
    installerCacheLocation = other.installerCacheLocation;
    installerId = other.installerId;
    installDir = other.installDir;
    installDirId = other.installDirId;
    properties = other.properties;
    preAction = other.preAction;
    postAction = std::move(other.postAction);
}

QString UnifiedPackageOperationBase::ComponentId() const
{
    return componentManifest != nullptr ? componentManifest->GetId() : QString();
}

QString UnifiedPackageOperationBase::ComponentTitle() const
{
    return componentManifest != nullptr
        ? componentManifest->GetDisplay().GetCurrentLocalizedResource().GetTitle()
        : QString();
}

QString UnifiedPackageOperationBase::ComponentVersion() const
{
    return componentManifest != nullptr ? componentManifest->GetVersion().ToString() : QString();
}

// The total is read when progress is asked for, so operations that join later raise it; ask after
// the whole group has joined.
std::unique_ptr<InstallProgressBase> UnifiedPackageOperationBase::MakeProgress(
    const QString& action) const
{
    if (groupCounter)
        return std::make_unique<ComponentInstallProgress>(action, ComponentTitle(), groupIndex,
            *groupCounter);
    return std::make_unique<InstallProgressBase>(action);
}

} // namespace Operations
} // namespace InstallClient
} // namespace TarvoInstaller
