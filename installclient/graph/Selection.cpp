/*
 * Carries a selection change through the component graph by recursion over its edges. Select goes
 * down from a node to its children and settles the node's own state last, once it knows whether
 * the required children made it. Deselect goes both ways: down to children no other selected
 * parent holds, and up to parents that cannot stay without the node. Select needs the explored
 * flags clear at the start, which is why the graph forms end with ResetNodesFlags. The two-graph
 * form first switches off edges that the other graph satisfies, then deselects as usual.
 */
#include "installclient/graph/Selection.h"

#include "core/CoreException.h"
#include "core/Log.h"
#include "installclient/graph/ComponentGraphAlgorithms.h"
#include "installclient/graph/GraphTexts.h"

namespace TarvoInstaller {
namespace InstallClient {

namespace {

void Log(const char* text, const QString& first)
{
    Core::Log::LogMessage(QString::fromLatin1(text).arg(first));
}

void Log(const char* text, const QString& first, const QString& second)
{
    Core::Log::LogMessage(QString::fromLatin1(text).arg(first, second));
}

// Tells whether an active edge still leads to an enabled, selected node other than except. It
// serves both directions: over a child's parents it finds another holder, over a parent's children
// a remaining member.
bool HoldsSelected(const std::list<Edge<ComponentNode>>& edges, const ComponentNode* except)
{
    for (const Edge<ComponentNode>& edge : edges)
        if (edge.node != except && edge.data->active && IsEnabled(edge.node)
            && IsSelected(edge.node))
            return true;
    return false;
}

} // namespace

void Select(ComponentNode* node, bool skip)
{
    const QString objectId = ObjectId(node);
    Log(Texts::selectionOfNode, objectId);
    // Ends the walk on cycles and at dependencies reached by a second path; the node keeps
    // whatever state it has so far.
    if (node->explored)
    {
        Core::Log::LogMessage(QString::fromLatin1(Texts::alreadyExplored));
        return;
    }
    node->explored = true;
    if (!IsEnabled(node))
    {
        Core::Log::LogMessage(QString::fromLatin1(Texts::nodeDisabled));
        return;
    }
    bool failed = false;
    for (const Edge<ComponentNode>& edge : node->children)
    {
        ComponentNode* child = edge.node;
        const DependencyData& data = *edge.data;
        // A skipped edge is ignored even when it is required, whereas an inactive edge or a
        // disabled child fails the node if the dependency is required.
        if (data.skipped)
            continue;
        if (!data.active || !IsEnabled(child))
        {
            failed = failed || data.type == DataModel::DependencyType::Required;
            continue;
        }
        switch (data.type)
        {
        case DataModel::DependencyType::Required:
            Log(Texts::selectRequired, ObjectId(child), objectId);
            Select(child, skip);
            if (!IsSelected(child))
            {
                Core::Log::LogMessage(QString::fromLatin1(Texts::childSelectionFailed));
                failed = true;
            }
            break;
        case DataModel::DependencyType::Recommended:
            // Hidden recommended dependencies are selected even with skip set. Here and for
            // optional ones the outcome is not checked, so their failure does not fail this node.
            if (skip && IsEdgeVisible(edge))
            {
                Log(Texts::recommendedSkipped, ObjectId(child));
                break;
            }
            Log(Texts::selectRecommended, ObjectId(child), objectId);
            Select(child, skip);
            break;
        case DataModel::DependencyType::Optional:
            if (IsEdgeVisible(edge))
            {
                Log(Texts::optionalVisible, ObjectId(child));
                break;
            }
            Log(Texts::selectOptional, ObjectId(child), objectId);
            Select(child, skip);
            break;
        }
    }
    node->data.selected = failed ? 0 : 1;
}

void Select(ComponentGraph* graph, ComponentNode* node, bool skip)
{
    Select(node, skip);
    ResetNodesFlags(graph->pool);
}

void Deselect(ComponentNode* node)
{
    if (!IsSelected(node) || !IsEnabled(node))
        return;
    const QString objectId = ObjectId(node);
    Log(Texts::deselectedNode, objectId);
    // Cleared before the recursion, so that the check at the top stops a walk that comes back to
    // this node through a child's parent edge or a cycle.
    node->data.selected = 0;
    for (const Edge<ComponentNode>& edge : node->children)
    {
        ComponentNode* child = edge.node;
        if (edge.data->active && IsEnabled(child) && IsSelected(child)
            && !HoldsSelected(child->parents, node))
        {
            Log(Texts::deselectChild, ObjectId(child), objectId);
            Deselect(child);
        }
    }
    for (const Edge<ComponentNode>& edge : node->parents)
    {
        ComponentNode* parent = edge.node;
        if (!edge.data->active || !IsEnabled(parent) || !IsSelected(parent))
            continue;
        if (edge.data->type == DataModel::DependencyType::Required)
        {
            Log(Texts::deselectParent, ObjectId(parent), objectId);
            Deselect(parent);
            continue;
        }
        // Over a recommended or optional edge a parent falls only if it is a group or the product
        // and has nothing selected left. With members A and B selected, dropping A keeps the
        // group; dropping B then drops the group too.
        const DataModel::UnifiedPackageManifest* manifest = parent->data.GetManifest();
        if ((manifest->GetGroup() || manifest->GetType() == DataModel::ManifestType::Product)
            && !HoldsSelected(parent->children, node))
        {
            Log(Texts::deselectParentGroup, ObjectId(parent), objectId);
            Deselect(parent);
        }
    }
}

void Deselect(ComponentGraph* graph, ComponentNode* node)
{
    Deselect(node);
    ResetNodesFlags(graph->pool);
}

void Deselect(ComponentGraph* graph, ComponentGraph* otherGraph, ComponentNode* node)
{
    if (!graph || !otherGraph || !node)
        return;
    DataModel::UnifiedPackageManifest* manifest = nullptr;
    try
    {
        manifest = node->data.GetManifest();
    }
    catch (const Core::CoreException&)
    {
    }
    if (!manifest)
    {
        Core::Log::LogWarning(QString::fromLatin1(Texts::coexistenceNoManifest)
                                  .arg(node->data.GetManifestFilePath()));
        return;
    }
    for (const Edge<ComponentNode>& edge : node->parents)
    {
        if (!edge.data || !IsSelected(edge.node))
            continue;
        DependencyData& data = *edge.data;
        if (otherGraph->pool)
            otherGraph->pool->Traverse(manifest->GetId(), data.versionRange,
                [&data](ComponentNode* other) {
                    if (IsEnabled(other) && IsSelected(other))
                    {
                        // Switching the edge off makes the Deselect at the end pass over this
                        // parent, so it stays selected. The change remains on the edge after the
                        // call, and a later Select ignores the dependency.
                        data.active = false;
                        data.skipped = true;
                    }
                });
        if (data.active && !data.skipped && data.type == DataModel::DependencyType::Required)
        {
            QString text;
            try
            {
                const DataModel::UnifiedPackageManifest* parent = edge.node->data.GetManifest();
                text = QString::fromLatin1(Texts::coexistenceUnresolved)
                           .arg(parent->GetId(), parent->GetVersion().ToString(), manifest->GetId(),
                               data.versionRange.ToString());
            }
            catch (const Core::CoreException&)
            {
                text = QString::fromLatin1(Texts::coexistenceUnresolvedShort)
                           .arg(manifest->GetId(), data.versionRange.ToString());
            }
            Core::Log::LogWarning(text);
        }
    }
    Deselect(graph, node);
}

} // namespace InstallClient
} // namespace TarvoInstaller
