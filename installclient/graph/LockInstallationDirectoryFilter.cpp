/*
 * Settles the install directory of the nodes reached from the root, parents before children. A
 * node without a usable value takes the path from the database or else resolves the manifest's
 * default, and the result is validated. The node then hands its path and lock to children with the
 * same directory id, so these need no lookup of their own.
 */
#include "installclient/graph/LockInstallationDirectoryFilter.h"

#include "core/CoreException.h"
#include "core/GlobalVariables.h"
#include "installclient/graph/ComponentGraphAlgorithms.h"
#include "installclient/graph/GraphTexts.h"
#include "metavariables/MetaVariablesManager.h"
#include "packagemanagercommon/CacheDatabase.h"

#include <QDir>
#include <QFileInfo>

namespace TarvoInstaller {
namespace InstallClient {

namespace {

QString DirectoryId(ComponentNode* node)
{
    return node->data.GetManifest()->GetInstallationDirectory().GetId();
}

} // namespace

LockInstallationDirectoryFilter::LockInstallationDirectoryFilter(ComponentGraph* graph,
    PackageManagerCommon::DB::CacheDatabase* database)
    : BaseFilter(graph)
    , database(database)
{
    name = QString::fromLatin1(Texts::lockInstallationDirectoryFilterName);
}

void LockInstallationDirectoryFilter::Execute()
{
    if (!HasRoot())
        return;
    Visit(graph->root);
    // The explored flag is stored in the nodes themselves, so without this reset a later walk that
    // tests it would skip them.
    ResetNodesFlags(graph->pool);
}

void LockInstallationDirectoryFilter::Visit(ComponentNode* node)
{
    if (!node || node->explored)
        return;
    node->explored = true;
    const QVariant current = node->data.metaVariables->GetValue(Core::installDirVariableName());
    // On a string, toBool is false for an empty text, "0" and "false", and true otherwise. A path
    // already set, such as "/opt/suite", therefore skips both the lookup and the validation.
    if (!current.isValid() || !current.toBool())
    {
        if (!SetInstallationDirectoryByDataBase(node))
            SetInstallationDirectoryByDefault(node);
        ValidateInstallationDirectory(node);
    }
    if (!node->data.GetManifest())
        return;
    const QString directoryId = DirectoryId(node);
    for (const Edge<ComponentNode>& edge : node->children)
    {
        ComponentNode* child = edge.node;
        // The path is copied before the child is visited, so the visit finds a value and keeps it.
        // A child with another directory id goes through the lookup itself.
        if (child && DirectoryId(child) == directoryId)
        {
            // A lock is only added here: a child that is already locked stays locked under an
            // unlocked parent.
            child->data.installDirectoryLocked =
                child->data.installDirectoryLocked || node->data.installDirectoryLocked;
            child->data.metaVariables->SetVariable(Core::installDirVariableName(),
                QDir::cleanPath(
                    node->data.metaVariables->GetValue(Core::installDirVariableName()).toString()));
        }
        Visit(child);
    }
}

bool LockInstallationDirectoryFilter::SetInstallationDirectoryByDataBase(ComponentNode* node)
{
    const QString id = DirectoryId(node);
    // A path that was found is cached, so nodes that share a directory id share one query. A miss
    // is not cached, and the next node with that id asks again.
    if (!pathCache.contains(id))
    {
        if (!database)
            return false;
        const PackageManagerCommon::DB::InstallDir record = database->GetInstallDir(id);
        // Record id 0 means that the database has no entry for this directory id.
        if (record.GetRecordId() == 0)
            return false;
        pathCache.insert(id, record.Get<QString>(QStringLiteral("path")));
    }
    node->data.installDirectoryLocked = true;
    node->data.metaVariables->SetVariable(Core::installDirVariableName(),
        QDir::cleanPath(pathCache.value(id)));
    return true;
}

void LockInstallationDirectoryFilter::SetInstallationDirectoryByDefault(ComponentNode* node)
{
    const DataModel::UnifiedPackageManifest* manifest = node->data.GetManifest();
    bool ok = true;
    const QString resolved =
        node->data.metaVariables
            ->ResolveAllNames(manifest->GetInstallationDirectory().GetPath().GetCurrent(), ok);
    // Cleaning leaves an empty text empty, so the validation that follows in Visit can still
    // reject it.
    node->data.metaVariables->SetVariable(Core::installDirVariableName(),
        QDir::cleanPath(resolved));
    if (!ok)
        throw Core::CoreException(
            QString::fromLatin1(Texts::defaultDirectoryFailed).arg(manifest->GetObjectId()));
}

// Runs for paths from both sources, so an empty or relative path recorded in the database stops
// the filter just as a bad default does.
void LockInstallationDirectoryFilter::ValidateInstallationDirectory(ComponentNode* node)
{
    const QString value =
        node->data.metaVariables->GetValue(Core::installDirVariableName()).toString();
    if (value.isEmpty() || QFileInfo(value).isRelative())
        throw Core::CoreException(
            QString::fromLatin1(Texts::defaultDirectoryIncorrect).arg(ObjectId(node), value));
}

} // namespace InstallClient
} // namespace TarvoInstaller
