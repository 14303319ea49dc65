/*
 * Turns prerequisite results into graph state: Execute runs the checks of one sequence, and a
 * critical failure deselects and then disables the enabled components listed under it. For the
 * installation condition sequence it first notes the components already blocked by a condition,
 * strikes off those that fail again, and lets EnableBack enable the rest and select them where a
 * selected parent wants them. That order matters, because the notes tell old blocks from the ones
 * this run adds.
 */
#include "installclient/graph/PreRequisitesFilter.h"

#include "core/Log.h"
#include "installclient/graph/ComponentGraphAlgorithms.h"
#include "installclient/graph/GraphDump.h"
#include "installclient/graph/GraphTexts.h"
#include "installclient/graph/PreRequisitesExecution.h"
#include "installclient/graph/Selection.h"

namespace TarvoInstaller {
namespace InstallClient {

namespace {

bool IsCondition(DataModel::PreRequisiteSequence sequence)
{
    return sequence == DataModel::PreRequisiteSequence::InstallationCondition;
}

} // namespace

PreRequisitesFilter::PreRequisitesFilter(ComponentGraph* graph, Core::InstallMode mode,
    DataModel::PreRequisiteSequence sequence, PreRequisiteManager::ExecutedPrerequisites* results)
    : BaseFilter(graph)
    , mode(mode)
    , sequence(sequence)
    , results(results)
{
    name = QString::fromLatin1(
        IsCondition(sequence) ? Texts::installConditionFilterName : Texts::preRequisitesFilterName);
}

QList<ComponentNode*> PreRequisitesFilter::CollectBlockedByCondition()
{
    QList<ComponentNode*> collected;
    DFS(
        graph->root,
        [&collected](ComponentNode* node) {
            if (node->data.disableState == DisabledByInstallCondition)
                collected.push_back(node);
        },
        ExitCondition(), false);
    ResetNodesFlags(graph->pool);
    return collected;
}

void PreRequisitesFilter::Execute()
{
    if (!HasRoot())
        return;
    QList<ComponentNode*> collected;
    // Must come before the loop below, which gives newly failing nodes the same state; collected
    // later, they would be enabled straight back.
    if (IsCondition(sequence))
        collected = CollectBlockedByCondition();
    ownResults = ExecutePreRequisites(graph, graph->root, mode, sequence);
    const PreRequisiteManager::ExecutedPrerequisites copy = ownResults;
    for (const PreRequisiteManager::PreRequisiteResult& result : copy)
    {
        // Results of other types stay in ownResults but change no node.
        if (result.preRequisiteId.GetType() != DataModel::PreRequisiteType::Critical)
            continue;
        for (ComponentNode* node : result.componentNodes)
        {
            // A node that is already disabled keeps its state and its first reason. If a condition
            // blocked it earlier and fails again, it leaves the list and so stays blocked; when
            // two failures name one node, the second ends here.
            if (!node || node->data.disableState != Enabled)
            {
                collected.removeAll(node);
                continue;
            }
            // Deselect returns at once for a disabled node, so it has to come before the state
            // change.
            Deselect(graph, node);
            node->data.SetDisableState(IsCondition(sequence) ? DisabledByInstallCondition
                                                             : DisabledByPreRequisite,
                result.title, result.description);
        }
    }
    if (results)
        *results = ownResults;
    if (!collected.isEmpty())
    {
        QSet<ComponentNode*> visited;
        EnableBack(graph->root, collected, visited);
    }
    DumpGraphState(graph, false);
}

void PreRequisitesFilter::EnableBack(ComponentNode* node, QList<ComponentNode*>& collected,
    QSet<ComponentNode*>& visited)
{
    if (!node || visited.contains(node) || !node->data.GetManifest())
        return;
    visited.insert(node);
    if (collected.contains(node))
    {
        Core::Log::LogMessage(QString::fromLatin1(Texts::enableBack).arg(ObjectId(node)));
        collected.removeAll(node);
        node->data.SetDisableState(Enabled, QString(), QString());
        for (const Edge<ComponentNode>& edge : node->parents)
        {
            // One enabled and selected parent is enough, whatever the type of its dependency.
            if (IsEnabled(edge.node) && IsSelected(edge.node))
            {
                Core::Log::LogMessage(QString::fromLatin1(Texts::selectBack).arg(ObjectId(node)));
                Select(graph, node, false);
                break;
            }
        }
    }
    for (const Edge<ComponentNode>& edge : node->children)
        EnableBack(edge.node, collected, visited);
}

} // namespace InstallClient
} // namespace TarvoInstaller
