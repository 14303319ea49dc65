// Coexistence: installed older products that the planned installation upgrades are loaded
// from the installer cache, the upgraded components deselected in their graphs, and a removal
// block planned for each of them ahead of the new product's own operations.

#include "core/CoreException.h"
#include "core/GlobalVariables.h"
#include "core/Log.h"
#include "core/PathFunctions.h"
#include "installclient/engine/PlanningTexts.h"
#include "installclient/engine/SequenceCreator.h"
#include "installclient/graph/BaseFilter.h"
#include "installclient/graph/ComponentData.h"
#include "installclient/graph/ComponentGraphAlgorithms.h"
#include "installclient/graph/IDEIntegrationDataFilter.h"
#include "installclient/graph/InstalledFilter.h"
#include "installclient/graph/Selection.h"
#include "installclient/package/Package.h"
#include "installclient/product/PackageContent.h"
#include "metavariables/MetaVariablesManager.h"
#include "packagemanagercommon/Session.h"

#include <QFileInfo>
#include <QSet>

namespace TarvoInstaller {
namespace InstallClient {

using namespace PlanningTexts;

namespace {

// Plans the removal of older products that the new installation replaces. CheckCoexistence is
// called from InstallWalk and deselects the replaced components in older graphs, which
// UpgradableProductOf loads when first needed. After that walk, AppendCoexistenceBlocks has
// CreateCoexistenceRemoveSequence and CoexistenceWalk turn each older graph into one removal
// block. Both the older graphs and the list of new installs must be complete by then. Planning a
// block overwrites productManifest and productInstalled, so they are saved before and put back
// afterwards.
bool Installed(const ComponentNode* node)
{
    return node->data.installationState == DataModel::InstallationState::Installed;
}

bool IsProduct(const DataModel::UnifiedPackageManifest* manifest)
{
    return manifest->GetType() == DataModel::ManifestType::Product;
}

} // namespace

// Several records may lead to the same older product. They share one graph, so the deselections
// add up there until the removal is planned.
void SequenceCreator::CheckCoexistence(ComponentGraph* graph, ComponentNode* node)
{
    for (const UpgradableComponentData& record : node->data.upgradableComponents)
    {
        UpgradableProduct* product = UpgradableProductOf(record);
        product->graph->pool->Traverse(record.componentId, record.componentVersion,
            [&](ComponentNode* upgraded) { Deselect(product->graph.get(), graph, upgraded); });
    }
}

UpgradableProduct* SequenceCreator::UpgradableProductOf(const UpgradableComponentData& record)
{
    Core::Log::LogMessage(LoadingPackage.arg(record.packageId, record.packageVersion.ToString()));
    Package* package =
        cachedPackages.FindObject(record.packageId, record.packageVersion, QString());
    if (package == nullptr)
    {
        package = cachedPackages.NewIndexed(Index{ record.packageId, record.packageVersion, {} },
            Core::IO::JoinPath(record.installerCachePath, Core::packageManifestFileName()),
            std::make_shared<MetaVariables::MetaVariablesManager>());
        QString const state =
            Core::IO::JoinPath(record.installerCachePath, Core::stateManifestFileName());
        if (QFileInfo::exists(state))
            package->SetStateManifest(state);
        PackageContent::Of(*package).LoadContent();
    }
    // A record without a product stands for a component on its own; its graph is then requested by
    // the component's id and version, with no language.
    Index const key = record.productId.isNull()
        ? Index{ record.componentId, record.componentVersion, {} }
        : Index{ record.productId, record.productVersion, record.productLanguage };
    Core::Log::LogMessage(LoadingProduct.arg(key.id, key.version.ToString(), record.componentId,
        record.componentVersion.ToString()));
    UpgradableProduct* product = upgradableProducts.NewIndexed(key);
    // A graph that is already there is returned as it is. Building it again would lose the
    // deselections made through earlier records.
    if (product->graph)
        return product;
    std::unique_ptr<ComponentGraph> graph =
        // The product's own language: a product filed with one is not found without it.
        PackageContent::Of(*package).CreateProductGraph(key.id, key.version, key.language);
    if (!graph || graph->root == nullptr)
        throw Core::CoreException(NoUpgradableGraph.arg(key.id, key.version.ToString()));
    product->installerCachePath = record.installerCachePath;
    product->downloadCachePath = record.downloadCachePath;
    product->package = package;
    product->graph = std::move(graph);
    ComponentGraph* older = product->graph.get();
    InstallationDirectoryFilter(older).Execute();
    InstalledFilter(older, Core::Remove, cacheDatabase, package->GetStateManifest()).Execute();
    IDEIntegrationDataFilter(older, Core::Remove, package, { IDEType::Eclipse }).Execute();
    return product;
}

void SequenceCreator::AppendCoexistenceBlocks(OperationsSequence& out,
    const OperationsSequence& installs)
{
    DataModel::UnifiedPackageManifest* const ownProduct = productManifest;
    bool const ownInstalled = productInstalled;
    OperationsSequence coexistence;
    upgradableProducts.Traverse([&](UpgradableProduct* product) {
        // A new id for each product keeps the blocks in separate sessions. CreateRemoveOperation
        // reads this field, so it must be set before the block is planned.
        coexistenceSessionId = PackageManagerCommon::Session::GenerateSessionId();
        CreateCoexistenceRemoveSequence(coexistence, product);
    });
    productManifest = ownProduct;
    productInstalled = ownInstalled;

    // Object ids link the two plans. If the older product removes A and B and the new one installs
    // B, A stays a removal and B becomes an unregister operation.
    QSet<QString> installed;
    for (Operations::IOperation* operation : installs.operations)
        installed.insert(operation->GetObjectId());
    for (Operations::IOperation*& operation : coexistence.operations)
    {
        auto* removal = dynamic_cast<Operations::RemoveOperation*>(operation);
        if (removal == nullptr || !installed.contains(removal->GetObjectId()))
            continue;
        // The new installation puts the same component back: only its rows go.
        operation = new Operations::UnregisterOperation(removal);
        // The loop variable is a reference, so the replacement already sits in the same place in
        // the list. The old object is no longer in it and is freed here, after the new one was
        // built from it.
        delete removal;
    }
    out.Take(coexistence);
}

void SequenceCreator::CreateCoexistenceRemoveSequence(OperationsSequence& seq,
    UpgradableProduct* product)
{
    ComponentNode* root = product->graph->root;
    productManifest = root->data.GetManifest();
    productInstalled = Installed(root);
    ResetNodesFlags(product->graph->pool);
    OperationsSequence local;
    CoexistenceWalk(local, product, root);
    // With nothing to remove there is no block at all, not even the session steps.
    if (local.operations.empty())
        return;
    // Each push_front goes ahead of the one before, so a single removal R ends up as state update,
    // prepare, R, complete, state update. Only the last state update passes true for writeOnRun.
    local.operations.push_front(CreatePrepareOperation(coexistenceSessionId, PreparingRemoval));
    local.operations.push_front(CreateStateUpdateOperation(coexistenceSessionId,
        UpdatingPackageState, root, product->package, product->installerCachePath, false));
    local.operations.push_back(CreateCompleteOperation(coexistenceSessionId, FinalizingRemoval));
    local.operations.push_back(CreateStateUpdateOperation(coexistenceSessionId,
        UpdatingPackageState, root, product->package, product->installerCachePath, true));
    seq.Take(local);
}

// Plans a component before its children but a product after them, and takes children from right to
// left. A selected node is kept, yet its children are still visited, because one of them may be
// deselected.
void SequenceCreator::CoexistenceWalk(OperationsSequence& seq, UpgradableProduct* product,
    ComponentNode* node)
{
    DataModel::UnifiedPackageManifest* manifest = node->data.GetManifest();
    if (manifest == nullptr)
        throw Core::CoreException(CannotLoadManifest);
    bool const productNode = IsProduct(manifest);
    bool const selected = node->data.selected == 1;
    Core::Log::LogMessage(CoexistenceRemoveFor.arg(manifest->GetObjectId(), selected ? Yes : No));
    if (node->explored)
    {
        Core::Log::LogMessage(CoexistenceExplored);
        return;
    }
    if (node->data.disableState != Enabled)
    {
        Core::Log::LogMessage(CoexistenceDisabled);
        node->explored = true;
        return;
    }
    bool const installed = Installed(node);
    if (!installed)
        Core::Log::LogWarning(CoexistenceNotInstalled.arg(manifest->GetObjectId()));
    if (!selected && installed)
    {
        // A node must wait while an installed, unselected parent has no planned removal. With such
        // parents A and B, the visit through A stops here as long as B is unplanned. The node is
        // not marked explored, so the visit through B can still plan it.
        for (const Edge<ComponentNode>& edge : node->parents)
        {
            ComponentNode* parent = edge.node;
            if (parent != nullptr && Installed(parent) && parent->data.selected != 1
                && (parent->data.operationStatus & RemovePlanned) == 0)
            {
                Core::Log::LogMessage(
                    ParentNotScheduled.arg(parent->data.GetManifest()->GetObjectId()));
                return;
            }
        }
        // Set before the children are walked, since they look for this flag on their parents. A
        // product is flagged here too, although its operation is appended only after the loop.
        node->data.operationStatus = node->data.operationStatus | RemovePlanned;
        if (!productNode)
            AppendRemoveOperation(seq, node, product);
    }
    for (auto it = node->children.rbegin(); it != node->children.rend(); ++it)
    {
        if (it->node == nullptr)
            throw Core::InvalidOperationException(ChildNull);
        if (!it->node->explored)
            CoexistenceWalk(seq, product, it->node);
    }
    if (!selected && installed && productNode)
        AppendRemoveOperation(seq, node, product);
    node->explored = true;
}

} // namespace InstallClient
} // namespace TarvoInstaller
