#pragma once

// How selecting or deselecting one node carries over to its dependencies and to the
// nodes that depend on it.

#include "installclient/graph/GraphNode.h"

namespace TarvoInstaller {
namespace InstallClient {

// node->data.selected is 1 afterwards when the node and all its required dependencies
// could be selected. The one-node form leaves walk flags set.
void Select(ComponentNode* node, bool skipSelectionOfVisibleRecommendedDependencies);
void Select(ComponentGraph* graph, ComponentNode* node,
    bool skipSelectionOfVisibleRecommendedDependencies);
void Deselect(ComponentNode* node);
void Deselect(ComponentGraph* graph, ComponentNode* node);
// Frees node of graph (an installed product's graph) for removal; parents whose
// dependency a selected node of otherGraph satisfies stay selected.
void Deselect(ComponentGraph* graph, ComponentGraph* otherGraph, ComponentNode* node);

} // namespace InstallClient
} // namespace TarvoInstaller
