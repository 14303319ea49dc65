/*
 * Works out which components are already installed, starting at the product root and following
 * active edges. Execute first copies the state manifest into a lookup keyed by id, version and
 * language. Visit then asks the database about a node and falls back to that lookup only when the
 * database gives no match. An installed node that is not yet selected is selected before its
 * children are visited.
 */
#include "installclient/graph/InstalledFilter.h"

#include "core/CoreException.h"
#include "core/Log.h"
#include "datamodel/ManifestType.h"
#include "datamodel/StateManifest.h"
#include "installclient/graph/ComponentGraphAlgorithms.h"
#include "installclient/graph/GraphDump.h"
#include "installclient/graph/GraphTexts.h"
#include "installclient/graph/Selection.h"
#include "metavariables/MetaVariablesManager.h"
#include "packagemanagercommon/CacheDatabase.h"

#include <QDir>
#include <QSet>

namespace TarvoInstaller {
namespace InstallClient {

// An empty directory changes only the state: the lock and the install directory variable stay as
// they were. With a directory the node is locked, so InstallationDirectorySetter passes it over
// when the product's folder is changed.
void SetInstalledState(ComponentNode* node, const QString& directory)
{
    Core::Log::LogMessage(QString::fromLatin1(Texts::setInstalledState).arg(ObjectId(node)));
    node->data.installationState = DataModel::InstallationState::Installed;
    if (directory.isEmpty())
        return;
    node->data.installDirectoryLocked = true;
    node->data.metaVariables->SetVariable(Core::installDirVariableName(),
        QDir::cleanPath(directory));
}

InstalledFilter::InstalledFilter(ComponentGraph* graph, Core::InstallMode mode,
    PackageManagerCommon::DB::CacheDatabase* database, DataModel::StateManifest* stateManifest)
    : BaseFilter(graph)
    , mode(mode)
    , stateManifest(stateManifest)
    , database(database)
{
    name = QString::fromLatin1(Texts::installedFilterName);
}

void InstalledFilter::Execute()
{
    Core::Log::LogMessage(QString::fromLatin1(Texts::applyingInstalledFilter));
    if (!HasRoot())
        return;
    const DataModel::UnifiedPackageManifest* root = graph->root->data.GetManifest();
    if (!root)
        return;
    if (root->GetType() != DataModel::ManifestType::Product)
        throw Core::CoreException(
            QString::fromLatin1(Texts::rootTypeWrong)
                .arg(root->GetObjectId(),
                    DataModel::ManifestTypeMapper::ToString(DataModel::ManifestType::Product),
                    DataModel::ManifestTypeMapper::ToString(root->GetType())));
    // In these three modes the database lookup names this product as the parent; in other modes
    // the parent is left blank.
    const bool restrictParent = mode == Core::InstallMode::Modify
        || mode == Core::InstallMode::Repair || mode == Core::InstallMode::Remove;
    // If two entries share id, version and language, the later one replaces the earlier.
    if (stateManifest)
        for (const DataModel::PackageState& state : stateManifest->GetPackages())
            packageStates[state.GetId()][state.GetVersion()][state.GetLanguage()] =
                std::make_pair(state.GetInstallationState(), state.GetInstallationDirectory());
    // Each node once: a cycle of active edges would otherwise never end.
    QSet<ComponentNode*> visited;
    Visit(graph->root, restrictParent, visited);
    DumpGraphState(graph, false);
}

// A node without a manifest ends its branch: its children are not reached through it.
void InstalledFilter::Visit(ComponentNode* node, bool restrictParent, QSet<ComponentNode*>& visited)
{
    if (visited.contains(node))
        return;
    visited.insert(node);
    if (!node->data.GetManifest())
        return;
    // A node that is already installed keeps its state and directory, and neither source is asked.
    // A database match, even one with an empty path, keeps the state manifest from being
    // consulted.
    if (!IsInstalled(node) && !CheckDatabase(node, restrictParent))
        CheckStateManifest(node);
    if (IsInstalled(node) && !IsSelected(node))
        Select(graph, node, restrictParent);
    // The edges are tested after the selection step, so their active flags are read as Select left
    // them.
    for (const Edge<ComponentNode>& edge : node->children)
        if (edge.data->active)
            Visit(edge.node, restrictParent, visited);
}

// Stops at the first row that matches. A false result, also given when there is no database, sends
// the caller on to the state manifest.
bool InstalledFilter::CheckDatabase(ComponentNode* node, bool restrictParent)
{
    if (!database)
        return false;
    const DataModel::UnifiedPackageManifest* manifest = node->data.GetManifest();
    Core::Log::LogMessage(QString::fromLatin1(Texts::checkState).arg(manifest->GetObjectId()));
    QString parentId;
    QString parentVersion;
    QString parentLanguage;
    // The root has no parent to name, so its three values stay empty even in a restricted mode.
    if (restrictParent && node != graph->root)
    {
        const DataModel::UnifiedPackageManifest* root = graph->root->data.GetManifest();
        parentId = root->GetId();
        parentVersion = root->GetVersion().ToString();
        parentLanguage = root->GetLanguage();
    }
    const QString directoryId = manifest->GetInstallationDirectory().GetId();
    const auto rows =
        database->GetComponentStates(manifest->GetId(), manifest->GetVersion().ToString(),
            manifest->GetLanguage(), parentId, parentVersion, parentLanguage);
    for (const PackageManagerCommon::DB::ComponentState& row : rows)
    {
        const QString type = std::get<0>(row).Get<QString>(QStringLiteral("type"));
        // The query takes neither type nor directory id, so both are compared here. A row with the
        // right id, version and language but directory id "tools", where the manifest has "main",
        // is skipped.
        if (DataModel::ManifestTypeMapper::FromString(type) != manifest->GetType()
            || std::get<2>(row).GetId() != directoryId)
            continue;
        SetInstalledState(node, std::get<2>(row).GetPath());
        return true;
    }
    return false;
}

// Looks up with find at each level, because operator[] would add empty entries for unknown
// packages. A known id with a different version ends at the second lookup, and an entry in a state
// other than Installed leaves the node untouched.
void InstalledFilter::CheckStateManifest(ComponentNode* node)
{
    const DataModel::UnifiedPackageManifest* manifest = node->data.GetManifest();
    const auto byId = packageStates.find(manifest->GetId());
    if (byId == packageStates.end())
        return;
    const auto byVersion = byId->second.find(manifest->GetVersion());
    if (byVersion == byId->second.end())
        return;
    const auto byLanguage = byVersion->second.find(manifest->GetLanguage());
    if (byLanguage == byVersion->second.end()
        || byLanguage->second.first != DataModel::InstallationState::Installed)
        return;
    SetInstalledState(node, byLanguage->second.second);
}

} // namespace InstallClient
} // namespace TarvoInstaller
