#include "installclient/graph/PreRequisitesExecution.h"

#include "installclient/graph/ComponentGraphAlgorithms.h"
#include "metavariables/MetaVariablesManager.h"
#include "prerequisites/PreRequisiteProcessor.h"

namespace TarvoInstaller {
namespace InstallClient {

namespace {

using PreRequisiteManager::ExecutedPrerequisites;
using Sequence = DataModel::PreRequisiteSequence;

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

ExecutedPrerequisites RunChecks(ComponentNode* node, Core::InstallMode mode, Sequence sequence,
    const ExecutedPrerequisites& collected)
{
    using PreRequisiteManager::PreRequisiteProcessor;
    MetaVariables::MetaVariablesManager& manager = *node->data.metaVariables;
    const auto manifest = node->data.GetManifest();
    const bool condition = sequence == Sequence::InstallationCondition;
    // The manifest's own records first, then the checks the node holds besides them.
    ExecutedPrerequisites results = condition
        ? PreRequisiteProcessor::ExecutePreRequisites(manifest->GetInstallationCondition(), manager,
            mode, collected)
        : PreRequisiteProcessor::ExecutePreRequisites(manifest->GetPreRequisites(), manager, mode,
            sequence, collected);
    const PreRequisiteChecks& checks =
        condition ? node->data.installationConditionChecks : node->data.preRequisiteChecks;
    for (const auto& check : checks)
        if (check)
            PreRequisiteManager::Unite(results,
                PreRequisiteManager::ProcessPreRequisite(*check, manager, mode, sequence,
                    collected));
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
            if (!collected.contains(id))
                collected.insert(id, results.value(id));
            collected[id].PushBackComponentNode(node);
        }
    };
    ComponentGraph walked = *graph;
    walked.root = root;
    PostOrderFromRoot(&walked, visit);
    return collected;
}

} // namespace InstallClient
} // namespace TarvoInstaller
