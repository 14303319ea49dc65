// The planning walks: from a filtered component graph to an ordered operation list.

#include "core/CoreException.h"
#include "core/GlobalVariables.h"
#include "core/Log.h"
#include "core/PathFunctions.h"
#include "installclient/engine/PlanningTexts.h"
#include "installclient/engine/SequenceCreator.h"
#include "installclient/graph/ComponentData.h"
#include "installclient/graph/ComponentGraphAlgorithms.h"
#include "installclient/package/Package.h"

#include <QTextStream>

namespace TarvoInstaller {
namespace InstallClient {

using namespace PlanningTexts;

namespace {

// Turns a component graph into ordered lists of operations for modifying, repairing, removing or
// downloading a product. Each entry point calls Start, walks the graph from the root, adds the
// session steps where there is work, and finishes with Dump. The walks hand each chosen node to
// Append, which creates the operation, records its files in assemblyData and raises
// operationCounter. Two marks on the nodes steer the walks: explored closes a node to further
// visits, and operationStatus tells what has been planned, which children check on their parents
// before they are removed.
void Log(const QString& text)
{
    Core::Log::LogMessage(text);
}

bool Installed(const ComponentNode* node)
{
    return node->data.installationState == DataModel::InstallationState::Installed;
}

// Exactly 1 counts as selected; any other value, not just 0, is treated as unselected.
bool Selected(const ComponentNode* node)
{
    return node->data.selected == 1;
}

bool Disabled(const ComponentNode* node)
{
    return node->data.disableState != Enabled;
}

bool Has(const ComponentNode* node, OperationStatus flag)
{
    return (node->data.operationStatus & flag) != 0;
}

// Logs why an explored or a disabled node is skipped; a disabled one is marked explored.
bool SkipExploredOrDisabled(ComponentNode* node, const QString& objectId)
{
    if (node->explored)
    {
        Log(AlreadyExplored);
        return true;
    }
    if (!Disabled(node))
        return false;
    Log(NodeDisabledNamed.arg(objectId));
    node->explored = true;
    return true;
}

ComponentNode* Child(const Edge<ComponentNode>& edge)
{
    if (edge.node == nullptr)
        throw Core::InvalidOperationException(ChildNull);
    return edge.node;
}

// Puts operation at the front or the back of seq, which then owns it.
void Front(OperationsSequence& seq, Operations::IOperation* operation)
{
    seq.operations.push_front(operation);
}

void Back(OperationsSequence& seq, Operations::IOperation* operation)
{
    seq.operations.push_back(operation);
}

} // namespace

// Must run before any walk: the factories take the product from these fields, and the walks rely
// on reset flags. The null check comes before anything is changed.
void SequenceCreator::Start(ComponentGraph* graph)
{
    if (graph == nullptr || graph->root == nullptr)
        throw Core::InvalidOperationException(ChildNull);
    productManifest = graph->root->data.GetManifest();
    productInstalled = Installed(graph->root);
    ResetNodesFlags(graph->pool);
}

void SequenceCreator::Append(OperationsSequence& seq, ComponentNode* node, Kind kind,
    const UpgradableProduct* product)
{
    DataModel::UnifiedPackageManifest* manifest = node->data.GetManifest();
    QString const objectId = manifest->GetObjectId();
    // A node with a planned operation gets no second one. The request logs a warning and leaves
    // the list and the counter as they are, so a caller cannot assume that something was added.
    if (Has(node, AnyOperationPlanned))
    {
        Core::Log::LogWarning(AlreadyAdded.arg(objectId));
        return;
    }
    QString const cache = kind == Kind::Remove && product != nullptr ? product->downloadCachePath
                                                                     : downloadCacheLocation;
    QString const targetDir = Core::IO::JoinPath(cache, objectId);
    QString const payloadDir = node->data.GetPayloadDirPath();
    // This entry and the operation created below must carry the same number. With the counter at 4
    // both get "4", and the increment at the end gives the next node 5.
    seq.assemblyData.append({ QString::number(operationCounter), payloadDir, targetDir, manifest,
        kind == Kind::Remove });
    Operations::IOperation* operation = nullptr;
    OperationStatus flags = AnyOperationPlanned;
    QString message;
    switch (kind)
    {
    case Kind::Install:
        operation = CreateInstallOperation(node, targetDir);
        flags = flags | InstallPlanned;
        message = InstallAppended;
        break;
    case Kind::Remove:
        Log(PayloadDir.arg(objectId, payloadDir));
        operation = CreateRemoveOperation(node, targetDir, product);
        flags = flags | RemovePlanned;
        message = RemoveAppended;
        break;
    case Kind::Repair:
        operation = CreateRepairOperation(node, targetDir);
        flags = flags | RepairPlanned;
        message = RepairAppended;
        break;
    case Kind::Download:
        operation = CreateDownloadOperation(node, targetDir);
        message = DownloadAppended;
        break;
    }
    Back(seq, operation);
    node->data.operationStatus = node->data.operationStatus | flags;
    Log(message.arg(objectId));
    ++operationCounter;
}

void SequenceCreator::AppendInstallOperation(OperationsSequence& seq, ComponentNode* node)
{
    Append(seq, node, Kind::Install, nullptr);
}

void SequenceCreator::AppendRemoveOperation(OperationsSequence& seq, ComponentNode* node,
    const UpgradableProduct* product)
{
    Append(seq, node, Kind::Remove, product);
}

void SequenceCreator::AppendRepairOperation(OperationsSequence& seq, ComponentNode* node)
{
    Append(seq, node, Kind::Repair, nullptr);
}

void SequenceCreator::AppendDownloadOnlyOperation(OperationsSequence& seq, ComponentNode* node)
{
    Append(seq, node, Kind::Download, nullptr);
}

void SequenceCreator::CreateModifySequence(OperationsSequence& out, ComponentGraph* graph,
    Package* package)
{
    Start(graph);
    OperationsSequence installs;
    OperationsSequence removals;
    // Fills both lists and also loads the older products and deselects the replaced components, so
    // it has to run before AppendCoexistenceBlocks, which needs that result and the ids in
    // installs.
    InstallWalk(installs, removals, graph, graph->root);
    OperationsSequence coexistence;
    AppendCoexistenceBlocks(coexistence, installs);
    QString const stateDir = Core::IO::JoinPath(installerCacheLocation, package->GetObjectId());
    if (!removals.operations.empty())
    {
        Front(removals, CreatePrepareOperation(removeSessionId, PreparingRemoval));
        Back(removals, CreateCompleteOperation(removeSessionId, FinalizingRemoval));
        Front(removals,
            CreateStateUpdateOperation(removeSessionId, UpdatingPackageState, graph->root, package,
                stateDir, false));
        if (installs.operations.empty())
            Back(removals,
                CreateStateUpdateOperation(removeSessionId, UpdatingPackageState, graph->root,
                    package, stateDir, true));
    }
    if (!installs.operations.empty())
    {
        Front(installs, CreatePrepareOperation(installSessionId, PreparingInstallation));
        Back(installs, CreateCompleteOperation(installSessionId, FinalizingInstallation));
        if (removals.operations.empty())
            Front(installs,
                CreateStateUpdateOperation(installSessionId, UpdatingPackageState, graph->root,
                    package, stateDir, false));
        Back(installs,
            CreateStateUpdateOperation(installSessionId, UpdatingPackageState, graph->root, package,
                stateDir, true));
    }
    // The order of these calls fixes the final order: older products first, then this product's
    // removals, then its installs.
    out.Take(coexistence);
    out.Take(removals);
    out.Take(installs);
    Dump(out);
}

// Children are planned before the node itself, so a parent's install follows those of its selected
// children. An unselected node that is installed starts a removal instead, and what lies below it
// is then left to RemoveWithinInstallWalk.
void SequenceCreator::InstallWalk(OperationsSequence& installs, OperationsSequence& removals,
    ComponentGraph* graph, ComponentNode* node)
{
    QString const objectId = ObjectId(node);
    Log(InstallSequenceFor.arg(objectId));
    if (SkipExploredOrDisabled(node, objectId))
        return;
    Log(EnabledLine.arg(objectId));
    if (!Selected(node))
    {
        Log(NotSelected.arg(objectId));
        if (Installed(node))
        {
            Log(InstalledStartRemove.arg(objectId));
            // The parent check is skipped for the node where a removal starts; the nodes below it
            // are checked.
            RemoveWithinInstallWalk(removals, node, true);
        }
        else
        {
            Log(NothingToDo.arg(objectId));
        }
        return;
    }
    Log(SelectedLine.arg(objectId));
    Log(ChildrenLeftToRight);
    std::list<ComponentNode*> reversed;
    for (const Edge<ComponentNode>& edge : node->children)
    {
        ComponentNode* child = Child(edge);
        // An inactive edge only closes this way to the child; another active edge can still lead
        // to it.
        if (!edge.data || !edge.data->active)
            Log(EdgeDisabled.arg(ObjectId(child)));
        else if (Selected(child))
        {
            Log(ChildForInstall.arg(ObjectId(child)));
            InstallWalk(installs, removals, graph, child);
        }
        else
        {
            Log(ChildToReversedList.arg(ObjectId(child)));
            // Unselected children wait until the selected ones are done, and push_front turns
            // their order round. With A and C selected and B and D not, children A, B, C, D are
            // walked as A, C, D, B.
            reversed.push_front(child);
        }
    }
    if (!reversed.empty())
        Log(ChildrenRightToLeft);
    for (ComponentNode* child : reversed)
    {
        Log(ChildForRemove.arg(ObjectId(child)));
        InstallWalk(installs, removals, graph, child);
    }
    Log(ContinueWith.arg(objectId, Installed(node) ? Is : IsNot));
    AppendInstallOperation(installs, node);
    node->explored = true;
    Log(InstallSequenceDone.arg(objectId));
    CheckCoexistence(graph, node);
}

void SequenceCreator::RemoveWithinInstallWalk(OperationsSequence& removals, ComponentNode* node,
    bool skipParentCheck)
{
    Log(RemoveSequenceFor.arg(ObjectId(node)));
    if (node->explored)
    {
        Log(AlreadyExplored);
        return;
    }
    if (Disabled(node) || node->data.GetManifest()->GetPermanent() || !Installed(node))
    {
        Log(Disabled(node)                                 ? NodeDisabled
                : node->data.GetManifest()->GetPermanent() ? Permanent
                                                           : NotInstalled);
        node->explored = true;
        return;
    }
    if (Selected(node))
    {
        // Not marked explored, because InstallWalk skips explored nodes and may still have to plan
        // this one.
        Log(SelectedKept);
        return;
    }
    if (!skipParentCheck)
    {
        // A child shared by A and B, both to be removed, is turned away when reached through A
        // while B is unplanned, and accepted later through B. That is why the return below leaves
        // explored unset.
        for (const Edge<ComponentNode>& edge : node->parents)
        {
            ComponentNode* parent = edge.node;
            if (parent != nullptr && Installed(parent) && !Selected(parent)
                && !Has(parent, RemovePlanned))
            {
                Log(ParentNotScheduled.arg(ObjectId(parent)));
                return;
            }
        }
    }
    // Must come before the loop: the children look on their parent for the flag that this sets.
    AppendRemoveOperation(removals, node, nullptr);
    for (auto it = node->children.rbegin(); it != node->children.rend(); ++it)
    {
        ComponentNode* child = Child(*it);
        if (!it->data || !it->data->active)
            Log(EdgeDisabled.arg(ObjectId(child)));
        else if (!child->explored)
            RemoveWithinInstallWalk(removals, child, false);
    }
    node->explored = true;
}

// No package is passed in, so unlike the modify and repair sequences this one gets no state
// updates, only the prepare and complete steps.
void SequenceCreator::CreateRemoveSequence(OperationsSequence& out, ComponentGraph* graph)
{
    Start(graph);
    RemoveWalk(out, graph->root, true);
    if (!out.operations.empty())
    {
        Front(out, CreatePrepareOperation(removeSessionId, PreparingRemoval));
        Back(out, CreateCompleteOperation(removeSessionId, FinalizingRemoval));
    }
    Dump(out);
}

void SequenceCreator::RemoveWalk(OperationsSequence& out, ComponentNode* node, bool isRoot)
{
    Log(RemoveSequenceFor.arg(ObjectId(node)));
    if (node->explored)
    {
        Log(AlreadyExplored);
        return;
    }
    if (node->data.GetManifest()->GetPermanent())
    {
        Log(Permanent);
        node->explored = true;
        return;
    }
    // Stricter than the check in RemoveWithinInstallWalk: an installed parent without a planned
    // removal blocks the node whether that parent is selected or not.
    for (const Edge<ComponentNode>& edge : node->parents)
    {
        if (edge.node != nullptr && Installed(edge.node) && !Has(edge.node, RemovePlanned))
        {
            Log(ParentNotQueued.arg(ObjectId(edge.node)));
            return;
        }
    }
    if (Installed(node))
    {
        // The root is flagged now so that its children pass the parent check, but its operation is
        // appended after them. RemovePlanned must be a separate bit from AnyOperationPlanned, or
        // Append would refuse the node.
        node->data.operationStatus = node->data.operationStatus | RemovePlanned;
        if (!isRoot)
            AppendRemoveOperation(out, node, nullptr);
    }
    for (auto it = node->children.rbegin(); it != node->children.rend(); ++it)
    {
        ComponentNode* child = Child(*it);
        if (!child->explored)
            RemoveWalk(out, child, false);
    }
    // With a root R and leaf children A and B, all installed, the list is B, A, R. A node that is
    // not installed gets no operation, but its children have still been walked.
    if (isRoot && Installed(node))
        AppendRemoveOperation(out, node, nullptr);
    node->explored = true;
}

void SequenceCreator::CreateRepairSequence(OperationsSequence& out, ComponentGraph* graph,
    Package* package)
{
    Start(graph);
    QString const stateDir = Core::IO::JoinPath(installerCacheLocation, package->GetObjectId());
    OperationsSequence repairs;
    // If the product itself is not installed, no repair is planned, even for components that are.
    if (Installed(graph->root))
        RepairWalk(repairs, graph->root);
    if (!repairs.operations.empty())
    {
        Front(repairs, CreatePrepareOperation(repairSessionId, PreparingRepair));
        Front(repairs,
            CreateStateUpdateOperation(repairSessionId, UpdatingPackageState, graph->root, package,
                stateDir, false));
        Back(repairs, CreateCompleteOperation(repairSessionId, FinalizingRepair));
        Back(repairs,
            CreateStateUpdateOperation(repairSessionId, UpdatingPackageState, graph->root, package,
                stateDir, true));
    }
    out.Take(repairs);
    Dump(out);
}

void SequenceCreator::RepairWalk(OperationsSequence& out, ComponentNode* node)
{
    QString const objectId = ObjectId(node);
    Log(RepairSequenceFor.arg(objectId));
    if (SkipExploredOrDisabled(node, objectId))
        return;
    for (auto it = node->children.rbegin(); it != node->children.rend(); ++it)
    {
        ComponentNode* child = Child(*it);
        if (Disabled(child))
            Log(ChildDisabled.arg(ObjectId(child)));
        else if (!it->data || !it->data->active)
            Log(EdgeDisabled.arg(ObjectId(child)));
        else if (!child->explored)
            RepairWalk(out, child);
    }
    // An installed component is repaired whether or not it is selected; one that is not installed
    // is added only if it is selected.
    if (Installed(node))
        AppendRepairOperation(out, node);
    else if (Selected(node))
    {
        // Append may refuse the node, and then the last entry belongs to another node or the list
        // is empty. The size shows whether back() is the new operation, which keeps its install
        // group and changes only its session.
        std::size_t const before = out.operations.size();
        AppendInstallOperation(out, node);
        // The installations of a repair run join the repair session.
        if (out.operations.size() > before)
            out.operations.back()->SetSessionId(repairSessionId);
    }
    node->explored = true;
}

void SequenceCreator::CreateDownloadSequence(OperationsSequence& out, ComponentGraph* graph,
    Package* package, const QString& resultLocation,
    Core::DownloadManager::IDownloadManager* downloadManager)
{
    Start(graph);
    DataModel::PackageManifest* manifest = package->GetManifest();
    QString url;
    QVector<DataModel::CheckSum> checkSums;
    // The loop does not stop at a match, so with several bootstrapper includes the last one
    // supplies the address and the check sums.
    for (const std::shared_ptr<DataModel::ManifestReference>& include : manifest->GetIncludes())
    {
        if (include->GetType() != DataModel::ManifestType::Bootstrapper)
            continue;
        // An include without payloads is a malformed package, never an index into nothing.
        if (include->GetPayloads().isEmpty())
            throw Core::MalformedPackageException(NoBootstrapper);
        url = include->GetPayloads().first().GetUrl();
        checkSums = include->GetPayloads().first().GetCheckSums();
    }
    if (url.isEmpty())
        throw Core::MalformedPackageException(NoBootstrapper);
    Back(out, CreateDownloadBootstrapperOperation(url, resultLocation, downloadManager, checkSums));
    auto visit = [&](ComponentNode* node) {
        if (Selected(node))
        {
            Log(AddingToDownload.arg(ObjectId(node)));
            AppendDownloadOnlyOperation(out, node);
        }
        else
        {
            Log(NotSelected.arg(ObjectId(node)));
        }
    };
    // Marked by hand so that the traversals below treat the root as done; it is visited after
    // them, which puts its download last.
    graph->root->explored = true;
    for (const Edge<ComponentNode>& edge : graph->root->children)
        if (edge.node != nullptr && !edge.node->explored)
            DFS(edge.node, visit, ExitCondition{}, false);
    visit(graph->root);
    ResetNodesFlags(graph->pool);
    Dump(out);
}

void SequenceCreator::Dump(OperationsSequence& sequence)
{
    QString text;
    // 128 characters per operation is only an estimate that saves reallocations; longer text still
    // fits.
    text.reserve(static_cast<int>(sequence.operations.size()) * 128);
    QTextStream stream(&text);
    stream << OperationsDump << '\n' << Core::dashLineLogSeparator() << '\n';
    // The whole list is written, including operations that were in it before the planning call.
    for (Operations::IOperation* operation : sequence.operations)
        stream << operation->GetDescription() << '\n';
    stream << Core::dashLineLogSeparator() << '\n';
    stream.flush();
    Core::Log::LogUserMessage(text);
}

} // namespace InstallClient
} // namespace TarvoInstaller
