/*
 * Links the nodes of a pool into a graph by following manifest dependencies, and offers the state
 * tests, resets and walk that the other graph operations build on. The walks share the explored
 * flag stored in the nodes, so a walk needs it cleared beforehand and has to clear it afterwards.
 * Both ends of a dependency hold the same DependencyData object, which makes a change to an edge
 * visible from parent and child alike.
 */
#include "installclient/graph/ComponentGraphAlgorithms.h"

#include "core/CoreException.h"
#include "core/Log.h"
#include "installclient/graph/GraphTexts.h"

namespace TarvoInstaller {
namespace InstallClient {

QString ObjectId(ComponentNode* node)
{
    return node->data.GetManifest()->GetObjectId();
}

// Selection is a number, and 1 alone counts as selected; any other value reads as not selected.
bool IsSelected(const ComponentNode* node)
{
    return node->data.selected == 1;
}

bool IsEnabled(const ComponentNode* node)
{
    return node->data.disableState == Enabled;
}

bool IsInstalled(const ComponentNode* node)
{
    return node->data.installationState == DataModel::InstallationState::Installed;
}

void BuildDependenciesFrom(ComponentNode* node, NodesPool* pool)
{
    if (!node)
        throw Core::ArgumentException(QString::fromLatin1(Texts::nullBuildArgument));
    DataModel::UnifiedPackageManifest* manifest = node->data.GetManifest();
    const QString objectId = manifest->GetObjectId();
    if (node->explored)
    {
        Core::Log::LogMessage(QString::fromLatin1(Texts::alreadyProcessed).arg(objectId));
        return;
    }
    // Marked before the recursion so that a cycle ends. With A needing B and B needing A, the
    // second visit to A returns at the test above, yet the edge from B to A exists because edges
    // are added before descending.
    node->explored = true;
    node->data.unlinked = false;
    Core::Log::LogMessage(QString::fromLatin1(Texts::processingDependencies).arg(objectId));
    for (const DataModel::Dependency& dependency : manifest->GetDependencies())
    {
        const QString range = dependency.GetVersion().ToString();
        Core::Log::LogMessage(
            QString::fromLatin1(Texts::dependencyLine).arg(dependency.GetId(), range));
        ComponentNode* child = pool->FindObject(dependency.GetId(), dependency.GetVersion());
        if (child)
        {
            Core::Log::LogMessage(QString::fromLatin1(Texts::dependencyFound).arg(ObjectId(child)));
            // One object serves both directions: the parent's child edge and the child's parent
            // edge point to it, so flags such as active cannot differ between them.
            auto data = std::make_shared<DependencyData>(dependency.GetType(),
                dependency.GetVersion(), dependency.GetVisible());
            node->children.push_back({ child, data });
            child->parents.push_back({ node, data });
            BuildDependenciesFrom(child, pool);
        }
        else if (dependency.GetType() == DataModel::DependencyType::Required)
        {
            throw Core::UnsatisfiedDependencyException(
                QString::fromLatin1(Texts::unsatisfiedRequired)
                    .arg(dependency.GetId(), range, objectId));
        }
        else
        {
            // A dependency that is not Required may be absent; it leaves a warning and no edge,
            // and the loop goes on.
            Core::Log::LogWarning(QString::fromLatin1(Texts::unsatisfiedOptional)
                                      .arg(dependency.GetId(), range, objectId));
        }
    }
    Core::Log::LogMessage(QString::fromLatin1(Texts::processingDependenciesDone).arg(objectId));
}

void BuildDependenciesFrom(ComponentGraph* graph, ComponentNode* node)
{
    BuildDependenciesFrom(node, graph->pool);
    // The flags must be clear for the next walk. It also means that a second build from the same
    // node would append its edges again.
    ResetNodesFlags(graph->pool);
}

bool IsEdgeVisible(const Edge<ComponentNode>& edge)
{
    switch (edge.data->visibility)
    {
    case DataModel::Visibility::Visible:
        return true;
    case DataModel::Visibility::Invisible:
        return false;
    // Any other visibility leaves the decision to the child's own manifest.
    default:
        return edge.node->data.GetManifest()->IsVisible();
    }
}

// One parent edge that shows the node is enough. A node without parents, such as a root nothing
// depends on, is therefore not visible, whatever its manifest says.
bool IsNodeVisible(ComponentNode* node)
{
    if (!node || !node->data.GetManifest())
        return false;
    for (const Edge<ComponentNode>& edge : node->parents)
    {
        if (!edge.data)
            continue;
        if (edge.data->visibility == DataModel::Visibility::Visible
            || (edge.data->visibility != DataModel::Visibility::Invisible
                && node->data.GetManifest()->IsVisible()))
            return true;
    }
    return false;
}

// Besides explored this clears operationStatus, so a planned operation does not survive any walk
// that ends here.
void ResetNodesFlags(NodesPool* pool)
{
    if (!pool)
        return;
    pool->Traverse([](ComponentNode* node) {
        node->explored = false;
        node->data.operationStatus = NoOperation;
    });
}

void ResetGraphState(ComponentGraph* graph)
{
    if (!graph || !graph->root || !graph->pool)
        return;
    graph->pool->Traverse([](ComponentNode* node) {
        node->data.SetDisableState(Enabled, QString(), QString());
        node->data.selected = 0;
        node->data.installDirectoryLocked = false;
        node->data.installationState = DataModel::InstallationState::NotInstalled;
        // Going over the child edges is enough, since the matching parent edges share the same
        // data.
        for (Edge<ComponentNode>& edge : node->children)
        {
            edge.data->active = true;
            edge.data->skipped = false;
        }
    });
    graph->downloadSize = 0;
    graph->installationSize = 0;
    ResetNodesFlags(graph->pool);
}

// Needs explored clear on entry, or marked branches are skipped. If root has children A and B, and
// both have child C, the order is C, A, B, root. Whatever visit writes to operationStatus is gone
// after the final reset.
void PostOrderFromRoot(ComponentGraph* graph, const std::function<void(ComponentNode*)>& visit)
{
    ComponentNode* root = graph->root;
    root->explored = true;
    for (const Edge<ComponentNode>& edge : root->children)
        if (!edge.node->explored)
            DFS(edge.node, visit, ExitCondition(), false);
    visit(root);
    ResetNodesFlags(graph->pool);
}

} // namespace InstallClient
} // namespace TarvoInstaller
