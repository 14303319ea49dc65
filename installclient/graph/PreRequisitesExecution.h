#pragma once

// Runs the prerequisite checks of every component the install mode concerns, children
// before parents and the product last, and lists under each failed id the components that
// declared it.

#include "core/GlobalVariables.h"
#include "datamodel/Enumerations.h"
#include "installclient/graph/GraphNode.h"
#include "prerequisites/PreRequisiteResult.h"

namespace TarvoInstaller {
namespace InstallClient {

PreRequisiteManager::ExecutedPrerequisites ExecutePreRequisites(ComponentGraph* graph,
    ComponentNode* root, const Core::InstallMode& mode,
    const DataModel::PreRequisiteSequence& sequence);

} // namespace InstallClient
} // namespace TarvoInstaller
