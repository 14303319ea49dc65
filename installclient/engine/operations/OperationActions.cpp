/*
 * Prepares the properties handed to a package-manager run and writes the outcome back into the
 * component graph. The pre-operation actions read the node's manifest to see which integrations
 * apply, then take the matching values from the node's variables. The post-operation actions
 * change the installation state only on Success. The product variant also moves the package folder
 * aside after a removal and can move it back in PostRollback, so the same action object has to
 * live from one call to the other.
 */
#include "installclient/engine/operations/OperationActions.h"

#include "core/CoreException.h"
#include "core/Log.h"
#include "datamodel/Helpers.h"
#include "installclient/engine/CacheFolderRemoval.h"
#include "installclient/engine/EngineTexts.h"
#include "installclient/graph/ComponentData.h"
#include "metavariables/MetaVariablesManager.h"

#include <QDir>
#include <QFileInfo>

namespace TarvoInstaller {
namespace InstallClient {
namespace Operations {

namespace {

using namespace EngineTexts;

// The version parts from which PreInstallAction builds its variable names; the IDE loop and the
// build-tools loop both use this list.
QStringList VisualStudioVersions()
{
    return { VisualStudioPrefix + VisualStudio2017, VisualStudioPrefix + VisualStudio2019 };
}

// The node's manifest, or null (with a log line) when the node, its variables or its
// manifest are unavailable.
DataModel::UnifiedPackageManifest* LoadManifest(ComponentNode* node)
{
    try
    {
        return node->data.GetManifest();
    }
    catch (const Core::CoreException& e)
    {
        Core::Log::LogWarning(ActionManifestUnavailable.arg(e.GetReason()));
        return nullptr;
    }
}

DataModel::UnifiedPackageManifest* ManifestOf(ComponentNode* node)
{
    // Value dereferences metaVariables unchecked, so callers go on to it only after this has
    // returned a manifest.
    if (node == nullptr || !node->data.metaVariables)
        return nullptr;
    return LoadManifest(node);
}

QString Value(ComponentNode* node, const QString& name)
{
    return node->data.metaVariables->GetValue(name, false).toString();
}

// Only a variable equal to SelectedValue is passed on; with any other value the name is left out
// altogether.
void AddSelected(ComponentNode* node, const QString& name, QHash<QString, QString>& properties)
{
    if (Value(node, name) == SelectedValue)
        properties.insert(name, SelectedValue);
}

// A component whose manifest has no ARP id gets neither property; with an id, both are added even
// when their values are empty.
void AddUninstallEntry(ComponentNode* node, const DataModel::UnifiedPackageManifest& manifest,
    QHash<QString, QString>& properties)
{
    if (manifest.GetARP().GetId().isEmpty())
        return;
    properties.insert(ArpSizeVariable, Value(node, ArpSizeVariable));
    properties.insert(InstallerFilePathVariable, Value(node, InstallerFilePathVariable));
}

void SetState(ComponentNode* node, DataModel::InstallationState state)
{
    // The state is set before the manifest is loaded, so an unavailable manifest only leaves the
    // id in the log line empty.
    node->data.installationState = state;
    DataModel::UnifiedPackageManifest* manifest = LoadManifest(node);
    QString const manifestId = manifest != nullptr ? manifest->GetId() : QString();
    Core::Log::LogMessage(
        (state == DataModel::InstallationState::Installed ? NodeInstalled : NodeNotInstalled)
            .arg(manifestId));
}

bool IsProductNode(ComponentNode* node)
{
    DataModel::UnifiedPackageManifest* manifest = node != nullptr ? LoadManifest(node) : nullptr;
    return manifest != nullptr && manifest->GetType() == DataModel::ManifestType::Product;
}

} // namespace

PreInstallAction::PreInstallAction(ComponentNode* node)
    : node(node)
{
}

void PreInstallAction::RetreiveProperties(QHash<QString, QString>& properties)
{
    properties.clear();
    DataModel::UnifiedPackageManifest* manifest = ManifestOf(node);
    if (manifest == nullptr)
        return;
    DataModel::IDEIntegration const ide = manifest->GetIDEIntegration();
    if (!ide.GetVSIDE().GetSupportedVersions().isEmpty())
    {
        // A non-empty supported list makes both versions be looked up, whichever of them the
        // manifest names. A component that supports the IDE and the build tools, with all choices
        // selected, gets 2 + 2 = 4 of these properties.
        for (QString const& version : VisualStudioVersions())
            AddSelected(node, NeedPrefix + version + IntegrationSuffix, properties);
    }
    if (!ide.GetVSIDE().GetSupportedBuildToolsVersions().isEmpty())
    {
        for (QString const& version : VisualStudioVersions())
            AddSelected(node, NeedPrefix + version + BuildToolsSuffix + IntegrationSuffix,
                properties);
    }
    // The path goes along for every source except None, whereas the Xcode version below goes only
    // with a Custom source.
    if (!ide.GetEclipseIDE().GetPackages().isEmpty()
        && DataModel::StringToEclipseSource(Value(node, EclipseSourceVariable))
            != DataModel::EclipseSource::None)
        properties.insert(EclipsePathVariable, Value(node, EclipsePathVariable));
    if (!ide.GetXcodeIDE().GetSupportedVersions().isEmpty()
        && DataModel::StringToXCodeSource(Value(node, XcodeSourceVariable))
            == DataModel::XCodeSource::Custom)
        properties.insert(XcodeVersionVariable, Value(node, XcodeVersionVariable));
    AddUninstallEntry(node, *manifest, properties);
}

PreRemoveAction::PreRemoveAction(ComponentNode* node)
    : node(node)
{
}

void PreRemoveAction::RetreiveProperties(QHash<QString, QString>& properties)
{
    properties.clear();
    DataModel::UnifiedPackageManifest* manifest = ManifestOf(node);
    if (manifest == nullptr)
        return;
    DataModel::IDEIntegration const ide = manifest->GetIDEIntegration();
    if (!ide.GetEclipseIDE().GetPackages().isEmpty())
        properties.insert(EclipsePathVariable, Value(node, EclipsePathVariable));
    if (!ide.GetXcodeIDE().GetSupportedVersions().isEmpty())
        properties.insert(XcodeVersionVariable, Value(node, XcodeVersionVariable));
    AddUninstallEntry(node, *manifest, properties);
}

PostInstallAction::PostInstallAction(ComponentNode* node)
    : node(node)
{
}

void PostInstallAction::PostComplete(OperationCompletionStatus status)
{
    if (node != nullptr && status == OperationCompletionStatus::Success)
        SetState(node, DataModel::InstallationState::Installed);
}

// Only a successful undo clears the state; after a failed one the node keeps the state it had.
void PostInstallAction::PostRollback(OperationCompletionStatus status)
{
    if (node != nullptr && status == OperationCompletionStatus::Success)
        SetState(node, DataModel::InstallationState::NotInstalled);
}

// Overridden to do nothing, because the inherited version would mark the component NotInstalled
// after a successful undo.
void PostRepairAction::PostRollback(OperationCompletionStatus) { }

PostRemoveAction::PostRemoveAction(ComponentNode* node)
    : node(node)
{
}

void PostRemoveAction::PostComplete(OperationCompletionStatus status)
{
    if (node != nullptr && status == OperationCompletionStatus::Success)
        SetState(node, DataModel::InstallationState::NotInstalled);
}

void PostRemoveAction::PostRollback(OperationCompletionStatus) { }

PostProductRemoveAction::PostProductRemoveAction(ComponentNode* node, const QString& cacheFolder,
    const QString& cacheRoot, const QString& manifestName)
    : PostRemoveAction(node)
    , cacheFolder(cacheFolder)
    , cacheRoot(cacheRoot)
    , manifestName(manifestName)
{
}

void PostProductRemoveAction::PostComplete(OperationCompletionStatus status)
{
    // The base call comes first, so the state is recorded even when the clean-up below is skipped
    // or fails.
    PostRemoveAction::PostComplete(status);
    if (status != OperationCompletionStatus::Success || !IsProductNode(node))
        return;
    Core::Log::LogMessage(ProductCacheCleanUp.arg(cacheFolder));
    // The package folder is moved into this temporary folder, which an undo can reverse. If the
    // move fails, removed is reset and PostRollback returns at once.
    removed = std::make_unique<QTemporaryDir>(SetAsideFolderTemplate(cacheRoot));
    if (!removed->isValid())
    {
        // Without a usable temporary folder the package folder is removed directly; removed is
        // then null, so PostRollback has nothing to put back.
        removed.reset();
        RemoveCacheFolder(cacheFolder, cacheRoot, manifestName);
    }
    else if (!MoveCacheFolderAside(cacheFolder, cacheRoot, manifestName, RemovedPath()))
        removed.reset();
}

void PostProductRemoveAction::PostRollback(OperationCompletionStatus)
{
    if (!removed)
        return;
    // A folder that already exists at cacheFolder is not replaced. On either failure removed stays
    // set, so the copy remains until this action is destroyed.
    if (QFileInfo::exists(cacheFolder) || !QDir().rename(RemovedPath(), cacheFolder))
    {
        Core::Log::LogWarning(ProductCacheNotRestored.arg(cacheFolder));
        return;
    }
    Core::Log::LogMessage(ProductCacheRestored.arg(cacheFolder));
    // The package folder has been moved out by now, so this deletes only the temporary folder that
    // held it.
    removed.reset();
}

QString PostProductRemoveAction::RemovedPath() const
{
    // Valid only while removed is set. The folder keeps its own name inside the temporary one: a
    // cacheFolder ending in /a/b gives b below the temporary path.
    return removed->filePath(QFileInfo(cacheFolder).fileName());
}

} // namespace Operations
} // namespace InstallClient
} // namespace TarvoInstaller
