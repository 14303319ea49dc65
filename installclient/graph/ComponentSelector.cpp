/*
 * Carries out selection requests on a component graph and announces the outcome through signals.
 * Each public slot runs its Do method inside RunGuarded; apart from SelectByList, which answers by
 * return value, a slot emits ComponentsSelectionChanged itself when the guard returns false. The
 * real marking is done by the free functions Select and Deselect, called with their namespace
 * because the members of the same name hide them. Around those calls this class decides which
 * parents and whether the root join the selection.
 */
#include "installclient/graph/ComponentSelector.h"

#include "core/Log.h"
#include "datamodel/Manifest.h"
#include "installclient/graph/ComponentGraphAlgorithms.h"
#include "installclient/graph/GraphTexts.h"
#include "installclient/graph/Selection.h"
#include "installclient/graph/WorkerGuard.h"

#include <QSet>

#include <limits>

namespace TarvoInstaller {
namespace InstallClient {

namespace {

// Built from the index alone, so a request can be logged even when no node matches it.
QString ObjectIdOf(const Index& index)
{
    return DataModel::Manifest::GenerateObjectId(index.id, index.version.ToString(),
        index.language);
}

void LogInfo(const char* text, const QString& value)
{
    Core::Log::LogMessage(QString::fromLatin1(text).arg(value));
}

void LogError(const char* text, const QString& value)
{
    Core::Log::LogError(QString::fromLatin1(text).arg(value));
}

// Runs from a default version up to 2147483647 in all four number parts, so a search by id is not
// narrowed to a particular version.
Core::VersionRange WidestRange()
{
    const int top = std::numeric_limits<qint32>::max();
    return Core::VersionRange(Core::Version(),
        Core::Version(top, top, top, top, QString(), QString()), true, true);
}

bool IsBroken(const ComponentGraph* graph)
{
    return !graph || !graph->root || !graph->pool;
}

} // namespace

void ComponentSelector::Select(ComponentGraph* graph, Index nodeToSelect,
    QList<Index> parentsToSelect)
{
    if (!RunGuarded("Select", [&] { DoSelect(graph, nodeToSelect, parentsToSelect); }))
        emit ComponentsSelectionChanged();
}

// A broken graph or an unknown index is logged and ends the request without a signal. A node that
// is already selected changes nothing, but the signal is still sent.
void ComponentSelector::DoSelect(ComponentGraph* graph, const Index& index,
    const QList<Index>& parentsToSelect)
{
    LogInfo(Texts::selectorSelect, ObjectIdOf(index));
    if (IsBroken(graph))
    {
        LogError(Texts::selectorSelectBroken, ObjectIdOf(index));
        return;
    }
    ComponentNode* node = graph->pool->FindObject(index);
    if (!node)
    {
        LogError(Texts::selectorNotFound, ObjectIdOf(index));
        return;
    }
    if (!IsSelected(node))
    {
        InstallClient::Select(graph, node, false);
        // Select may leave the node unselected, so the result is tested before any parent or the
        // root is pulled in.
        if (IsSelected(node))
        {
            SelectParents(graph, node, parentsToSelect, false);
            // SelectParents leaves the root out, which is why it is selected here, after the other
            // parents.
            if (!IsSelected(graph->root))
                InstallClient::Select(graph, graph->root, true);
        }
    }
    emit ComponentsSelectionChanged();
}

// Climbs from a selected node towards the root and selects parents on the way. The walk goes on
// only through selected nodes, so a parent that is disabled or was not chosen, and is not selected
// already, ends that branch.
void ComponentSelector::SelectParents(ComponentGraph* graph, ComponentNode* node,
    const QList<Index>& parentsToSelect, bool selectAllParents)
{
    // Each node is handled once per request, so a dependency cycle ends the walk.
    QSet<ComponentNode*> handled;
    std::function<void(ComponentNode*)> walk = [&](ComponentNode* current) {
        if (!current || !IsSelected(current) || handled.contains(current))
            return;
        handled.insert(current);
        // A copy, so the loop stays valid even if the node's own list changes while Select runs.
        const std::list<Edge<ComponentNode>> parents = current->parents;
        for (const Edge<ComponentNode>& edge : parents)
        {
            ComponentNode* parent = edge.node;
            if (!parent)
                continue;
            // A sole parent is selected without being asked for. With two parents P and Q and only
            // P in parentsToSelect, P is selected and Q is left as it is; selectAllParents would
            // take both.
            if (parent != graph->root && IsEnabled(parent) && !IsSelected(parent)
                && (parents.size() == 1 || selectAllParents
                    || parentsToSelect.contains(parent->data.GetIndex())))
                InstallClient::Select(graph, parent, false);
            walk(parent);
        }
    };
    if (graph && graph->root && node)
        walk(node);
}

void ComponentSelector::SelectAll(ComponentGraph* graph)
{
    if (!RunGuarded("SelectAll", [&] { DoSelectAll(graph); }))
        emit ComponentsSelectionChanged();
}

void ComponentSelector::DoSelectAll(ComponentGraph* graph)
{
    Core::Log::LogMessage(QString::fromLatin1(Texts::selectorSelectAll));
    if (!graph || !graph->root)
    {
        Core::Log::LogError(QString::fromLatin1(Texts::selectorSelectAllBroken));
        return;
    }
    // The visited nodes are kept in a local set instead of explored, because a ResetNodesFlags
    // during a nested graph call would wipe that flag for the whole pool in the middle of the
    // walk.
    QSet<ComponentNode*> handled;
    std::function<void(ComponentNode*)> walk = [&](ComponentNode* node) {
        if (handled.contains(node))
            return;
        handled.insert(node);
        // Selection only grows during this request, so a node already selected stays so.
        if (!IsSelected(node))
            InstallClient::Select(graph, node, false);
        // Children are walked even when the node itself could not be selected, so one refusal does
        // not hide what lies below it.
        for (const Edge<ComponentNode>& edge : node->children)
            walk(edge.node);
    };
    walk(graph->root);
    emit ComponentsSelectionChanged();
}

bool ComponentSelector::SelectByList(ComponentGraph* graph, QList<QString> nodesToSelect,
    QList<QString>& notSelectedComponents)
{
    // Stays false if the guarded call fails before assigning it, so the caller sees a failure as
    // false. No signal is sent on this path.
    bool result = false;
    RunGuarded("SelectByList",
        [&] { result = DoSelectByList(graph, nodesToSelect, notSelectedComponents); });
    return result;
}

bool ComponentSelector::DoSelectByList(ComponentGraph* graph, const QList<QString>& ids,
    QList<QString>& notSelected)
{
    LogInfo(Texts::selectorByList, QStringList(ids).join(QLatin1Char(',')));
    if (!graph || !graph->root)
    {
        Core::Log::LogError(QString::fromLatin1(Texts::selectorByListBroken));
        return false;
    }
    // Tested before the deselection below, so an empty list counts as success and keeps the
    // current selection.
    if (ids.isEmpty())
    {
        Core::Log::LogWarning(QString::fromLatin1(Texts::selectorByListEmpty));
        return true;
    }
    // The root is deselected first so that the list replaces the earlier selection and does not
    // add to it.
    InstallClient::Deselect(graph, graph->root);
    bool missing = false;
    bool anySelected = false;
    for (const QString& id : ids)
    {
        ComponentNode* node = graph->pool->FindObject(id, WidestRange());
        if (!node)
        {
            // An unknown id does not stop the loop. For a, x, b with x unknown, a and b are still
            // processed, notSelected receives x, and the result is false without the root step
            // below.
            notSelected.push_back(id);
            LogInfo(Texts::selectorIdNotFound, id);
            missing = true;
            continue;
        }
        InstallClient::Select(graph, node, false);
        anySelected = anySelected || IsSelected(node);
        // The list names no parents, so every enabled parent on the way up is taken.
        SelectParents(graph, node, {}, true);
    }
    if (missing)
        return false;
    if (anySelected && !IsSelected(graph->root))
        InstallClient::Select(graph, graph->root, true);
    return true;
}

void ComponentSelector::Deselect(ComponentGraph* graph, Index nodeToDeselect)
{
    if (!RunGuarded("Deselect", [&] { DoDeselect(graph, nodeToDeselect); }))
        emit ComponentsSelectionChanged();
}

void ComponentSelector::DoDeselect(ComponentGraph* graph, const Index& index)
{
    LogInfo(Texts::selectorDeselect, ObjectIdOf(index));
    if (!graph || !graph->pool)
    {
        LogError(Texts::selectorDeselectBroken, ObjectIdOf(index));
        return;
    }
    ComponentNode* node = graph->pool->FindObject(index);
    if (!node)
    {
        LogError(Texts::selectorNotFound, ObjectIdOf(index));
        return;
    }
    InstallClient::Deselect(graph, node);
    emit ComponentsSelectionChanged();
}

void ComponentSelector::TryToDeselect(ComponentGraph* graph, Index nodeToDeselect,
    QList<Index> parentsToIgnore)
{
    if (!RunGuarded("TryToDeselect",
            [&] { DoTryToDeselect(graph, nodeToDeselect, parentsToIgnore); }))
        emit ComponentsSelectionChanged();
}

// Deselects at once if no selected ancestor would be affected; otherwise it reports those
// ancestors and changes nothing. Repeating the request with all reported parents in
// parentsToIgnore leaves both lists empty and so goes through.
void ComponentSelector::DoTryToDeselect(ComponentGraph* graph, const Index& index,
    const QList<Index>& parentsToIgnore)
{
    if (!graph || !graph->pool)
        return;
    QList<Index> required;
    QList<Index> others;
    QSet<ComponentNode*> walked;
    std::function<void(ComponentNode*)> walk = [&](ComponentNode* node) {
        if (walked.contains(node))
            return;
        walked.insert(node);
        for (const Edge<ComponentNode>& edge : node->parents)
        {
            ComponentNode* parent = edge.node;
            // An inactive edge cuts the walk, so ancestors reachable through it alone are not
            // reported.
            if (!parent || !parent->data.GetManifest() || !edge.data || !edge.data->active)
                continue;
            const Index parentIndex = parent->data.GetIndex();
            if (IsEnabled(parent) && IsSelected(parent) && IsNodeVisible(parent)
                && !parentsToIgnore.contains(parentIndex)
                && parent->data.GetManifest()->GetType() != DataModel::ManifestType::Product)
            {
                if (edge.data->type == DataModel::DependencyType::Required)
                {
                    if (!required.contains(parentIndex))
                        required.push_back(parentIndex);
                    // Required outranks the other types whatever the order of the edges. Say N has
                    // parents P (optional) and M, and M has P as a required parent: P enters
                    // others first, then moves to required when M is walked.
                    others.removeAll(parentIndex);
                }
                else if (!required.contains(parentIndex) && !others.contains(parentIndex))
                {
                    others.push_back(parentIndex);
                }
            }
            // Runs for unlisted parents too, so a selected ancestor above a hidden or ignored one
            // is still found.
            walk(parent);
        }
    };
    // An unknown index leaves both lists empty and reaches DoDeselect, which logs it as not found.
    if (ComponentNode* node = graph->pool->FindObject(index))
        walk(node);
    if (!required.isEmpty() || !others.isEmpty())
    {
        emit ComponentsDeselectionTried(index, required, others);
        return;
    }
    DoDeselect(graph, index);
}

} // namespace InstallClient
} // namespace TarvoInstaller
