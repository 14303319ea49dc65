#pragma once

// Building a graph's edges from the manifests, the visibility test, the two resets and the
// depth-first walk the other graph operations use.

#include "installclient/graph/ComponentData.h"
#include "installclient/graph/GraphNode.h"

#include <functional>
#include <type_traits>

namespace TarvoInstaller {
namespace InstallClient {

// Creates the edges of node and of every node it reaches; leaves explored set on them.
// Throws Core::ArgumentException for a null node and Core::UnsatisfiedDependencyException
// for a missing required dependency.
void BuildDependenciesFrom(ComponentNode* node, NodesPool* pool);
// The same from the graph's pool, then every walk flag cleared.
void BuildDependenciesFrom(ComponentGraph* graph, ComponentNode* node);

bool IsNodeVisible(ComponentNode* node);
// Whether an edge offers its child to the user as a choice of its own.
bool IsEdgeVisible(const Edge<ComponentNode>& edge);
void ResetNodesFlags(NodesPool* pool);
void ResetGraphState(ComponentGraph* graph);

// The object id of a node's manifest (loads the manifest).
QString ObjectId(ComponentNode* node);
bool IsSelected(const ComponentNode* node);
bool IsEnabled(const ComponentNode* node);
bool IsInstalled(const ComponentNode* node);

// Never stops a walk.
struct ExitCondition
{ };

template <class Exit>
void DFS(ComponentNode* node, const std::function<void(ComponentNode*)>& visit, const Exit& exit,
    bool preOrder)
{
    node->explored = true;
    if constexpr (!std::is_same<Exit, ExitCondition>::value)
    {
        if (exit())
            return;
    }
    if (preOrder)
        visit(node);
    for (const Edge<ComponentNode>& edge : node->children)
        if (!edge.node->explored)
            DFS(edge.node, visit, exit, preOrder);
    if (!preOrder)
        visit(node);
}

// Every node below root, children before parents, then root itself; flags cleared after.
void PostOrderFromRoot(ComponentGraph* graph, const std::function<void(ComponentNode*)>& visit);

} // namespace InstallClient
} // namespace TarvoInstaller
