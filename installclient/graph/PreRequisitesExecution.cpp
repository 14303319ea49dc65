/*
 * Runs the prerequisite checks of the nodes under a given root and gathers one result per id.
 * TakesPart picks the nodes for the mode and sequence, RunChecks runs a picked node's checks, and
 * the walk merges the results, so later nodes' checks are given those of earlier nodes.
 */
#include "installclient/graph/PreRequisitesExecution.h"

#include "installclient/graph/ComponentGraphAlgorithms.h"
#include "metavariables/MetaVariablesManager.h"
#include "prerequisites/PreRequisiteProcessor.h"

namespace TarvoInstaller {
namespace InstallClient {

namespace {

using PreRequisiteManager::ExecutedPrerequisites;
using Sequence = DataModel::PreRequisiteSequence;

// In Install and Modify a node counts when its state is about to change. For example, a selected
// and installed node in Modify is left out, except for the InstallationCondition sequence, where
// the last rule takes it in. That rule also admits nodes disabled by their condition, which would
// otherwise not have it evaluated again.
bool TakesPart(const ComponentNode* node, Core::InstallMode mode, Sequence sequence)
{
    const bool selected = IsSelected(node);
    const bool installed = IsInstalled(node);
    const bool installOrModify =
        mode == Core::InstallMode::Install || mode == Core::InstallMode::Modify;
    if (installOrModify && selected != installed)
        return true;
    if ((mode == Core::InstallMode::Remove || mode == Core::InstallMode::Repair) && installed)
        return true;
    return sequence == Sequence::InstallationCondition
        && (installOrModify || mode == Core::InstallMode::Repair)
        && (selected || node->data.disableState == DisabledByInstallCondition);
}

// The collected set holds results of nodes visited earlier; a check is not given those of other
// checks on its own node.
ExecutedPrerequisites RunChecks(ComponentNode* node, Core::InstallMode mode, Sequence sequence,
    const ExecutedPrerequisites& collected)
{
    const PreRequisiteChecks& checks = sequence == Sequence::InstallationCondition
        ? node->data.installationConditionChecks
        : node->data.preRequisiteChecks;
    ExecutedPrerequisites results;
    for (const auto& check : checks)
        if (check)
            PreRequisiteManager::Unite(results,
                PreRequisiteManager::ProcessPreRequisite(*check, *node->data.metaVariables, mode,
                    sequence, collected));
    return results;
}

} // namespace

ExecutedPrerequisites ExecutePreRequisites(ComponentGraph* graph, ComponentNode* root,
    const Core::InstallMode& mode, const DataModel::PreRequisiteSequence& sequence)
{
    ExecutedPrerequisites collected;
    const auto visit = [&](ComponentNode* node) {
        if (!node || !node->data.GetManifest() || !TakesPart(node, mode, sequence))
            return;
        node->data.metaVariables->ClearUpdatableValues();
        const ExecutedPrerequisites results = RunChecks(node, mode, sequence, collected);
        for (const QString& id : PreRequisiteManager::UniqueIds(results))
        {
            // If two nodes both yield id "x", the first node's result is kept and both nodes are
            // attached to it.
            if (!collected.contains(id))
                collected.insert(id, results.value(id));
            collected[id].PushBackComponentNode(node);
        }
    };
    // The root is replaced in a copy, so the caller's graph keeps its own.
    ComponentGraph walked = *graph;
    walked.root = root;
    PostOrderFromRoot(&walked, visit);
    return collected;
}

} // namespace InstallClient
} // namespace TarvoInstaller
