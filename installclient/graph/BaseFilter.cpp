/*
 * Implements three graph steps, each of which does nothing if the graph or its root is missing.
 * Default selection and reset hand their work to the graph functions and dump the resulting state.
 * The directory step walks down from the root itself, marking nodes as explored and clearing the
 * flags at the end.
 */
#include "installclient/graph/BaseFilter.h"

#include "installclient/graph/ComponentGraphAlgorithms.h"
#include "installclient/graph/GraphDump.h"
#include "installclient/graph/GraphTexts.h"
#include "installclient/graph/Selection.h"

namespace TarvoInstaller {
namespace InstallClient {

BaseFilter::BaseFilter(ComponentGraph* graph)
    : name(QString::fromLatin1(Texts::baseFilterName))
    , graph(graph)
{
}

BaseFilter::~BaseFilter() = default;

DefaultSelectionFilter::DefaultSelectionFilter(ComponentGraph* graph)
    : BaseFilter(graph)
{
    name = QString::fromLatin1(Texts::defaultSelectionFilterName);
}

void DefaultSelectionFilter::Execute()
{
    if (!HasRoot())
        return;
    Select(graph, graph->root, false);
    DumpGraphState(graph, false);
}

ResetFilter::ResetFilter(ComponentGraph* graph)
    : BaseFilter(graph)
{
    name = QString::fromLatin1(Texts::resetFilterName);
}

void ResetFilter::Execute()
{
    if (!HasRoot())
        return;
    ResetGraphState(graph);
    DumpGraphState(graph, false);
}

InstallationDirectoryFilter::InstallationDirectoryFilter(ComponentGraph* graph)
    : BaseFilter(graph)
{
    name = QString::fromLatin1(Texts::installationDirectoryFilterName);
}

void InstallationDirectoryFilter::Execute()
{
    if (!HasRoot())
        return;
    Visit(graph->root);
    // Visit leaves its explored marks behind; if they stayed, a second run would return at the
    // root.
    ResetNodesFlags(graph->pool);
}

// Settles a child's record before descending into it, so a directory passes down several levels:
// if A has one and B below it and C below B have none, both end up with A's.
void InstallationDirectoryFilter::Visit(ComponentNode* node)
{
    if (!node || node->explored)
        return;
    // Marked before the children are visited, which ends cycles and visits a shared component's
    // children once.
    node->explored = true;
    DataModel::UnifiedPackageManifest* manifest = node->data.GetManifest();
    // Nothing can be inherited from a node without a manifest, so its children are not visited
    // through it.
    if (!manifest)
        return;
    for (const Edge<ComponentNode>& edge : node->children)
    {
        ComponentNode* child = edge.node;
        DataModel::UnifiedPackageManifest* childManifest =
            child ? child->data.GetManifest() : nullptr;
        if (childManifest)
        {
            // This is a copy, so a changed id takes effect only once the record is set back. A
            // record that already has an id is left as it is, even with an empty path.
            DataModel::InstallationDirectory directory = childManifest->GetInstallationDirectory();
            if (directory.GetId().isEmpty() && directory.GetPath().GetCurrent().isEmpty())
            {
                childManifest->SetInstallationDirectory(manifest->GetInstallationDirectory());
            }
            else if (directory.GetId().isEmpty())
            {
                // The URL-safe alphabet without padding keeps '+', '/' and '=' out of the id:
                // object id "a" gives "YQ", not "YQ==".
                directory.SetId(QString::fromLatin1(childManifest->GetObjectId().toUtf8().toBase64(
                    QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)));
                childManifest->SetInstallationDirectory(directory);
            }
        }
        Visit(child);
    }
}

} // namespace InstallClient
} // namespace TarvoInstaller
