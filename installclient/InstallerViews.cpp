// The session's views of its products and of the active product's graph: presentation
// models, listings, and the state of a component asked by its model.

#include "installclient/Installer.h"

#include "core/CoreException.h"
#include "core/Log.h"
#include "datamodel/UnifiedPackageManifest.h"
#include "installclient/ComponentBaseInfo.h"
#include "installclient/ComponentUIModel.h"
#include "installclient/ProductUIModel.h"
#include "installclient/SessionRequestTexts.h"
#include "installclient/graph/ComponentData.h"
#include "installclient/graph/ComponentGraphAlgorithms.h"
#include "installclient/graph/InstalledFilter.h"
#include "installclient/package/Package.h"
#include "installclient/product/PackageManager.h"
#include "installclient/product/Product.h"

#include <QFileInfo>

namespace TarvoInstaller {
namespace InstallClient {

namespace {

// A null value means that the text has no placeholder to fill. An empty but non-null value is
// still inserted, so isNull must not become isEmpty here.
[[noreturn]] void Fail(const char* text, const QString& value = QString())
{
    const QString reason = QString::fromLatin1(text);
    throw Core::InvalidOperationException(value.isNull() ? reason : reason.arg(value));
}

// Needs a node that is not null and has a manifest. The sizes are the node's totals including its
// children, so adding up the models of a parent and its child counts the child twice.
ComponentUIModel::Ptr ModelOf(ComponentNode* node)
{
    auto model = std::make_shared<ComponentUIModel>(node->data.GetIndex(),
        node->data.GetManifest()->GetDisplay());
    model->UpdateSize(node->data.downloadSizeOwnPlusChildren,
        node->data.installationSizeOwnPlusChildren);
    return model;
}

// The icon as the front ends load it: an existing local file, else inline data, else the
// URL text.
QString IconText(const DataModel::MediaResource& icon)
{
    // The name is used as it stands, without resolving variables, so a name that still contains
    // one fails the file check and the inline data is tried next.
    if (!icon.GetFileName().isEmpty() && QFileInfo(icon.GetFileName()).isFile())
        return QUrl::fromLocalFile(icon.GetFileName()).toString();
    const QString data = icon.GetBase64();
    if (!data.isEmpty())
    {
        const QString prefix = QString::fromLatin1(Texts::iconDataPrefix);
        return data.startsWith(prefix) ? data : prefix + data;
    }
    return icon.GetUrl();
}

} // namespace

// Walks depth first and appends to list, with each parent ahead of the children found through it.
// The set listed is shared by the whole walk. A depth of 2 covers the children and grandchildren
// of node, and a negative depth never reaches 0, so it sets no limit.
void Installer::CollectVisibleChildren(ComponentNode* node, QList<ComponentUIModel::Ptr>& list,
    std::set<Index>& listed, int depth) const
{
    if (depth == 0)
        return;
    for (const auto& edge : node->children)
    {
        // A hidden edge cuts off everything below it: visible children of a hidden component are
        // not reached by this way, though another path may still lead to them.
        if (!edge.node || !edge.data || !IsEdgeVisible(edge))
            continue;
        ComponentNode* target = edge.node;
        ComponentUIModel::Ptr model = ModelOf(target);
        // The models added as dependencies are separate objects from those in list and carry no
        // dependencies of their own, so each listed model shows exactly one level below itself.
        for (const auto& below : target->children)
            if (below.node && below.data && IsEdgeVisible(below))
                model->AddDependency(ModelOf(below.node), below.data->type);
        // A component reached by several paths is listed once, at the first. The walk below it
        // continues even so, because a later path may have more depth left. With depth 2 and edges
        // root-A, A-B and root-B, B is listed under A with no depth remaining; only the edge
        // root-B then reaches the children of B.
        if (listed.insert(model->GetIndex()).second)
            list.append(model);
        CollectVisibleChildren(target, list, listed, depth - 1);
    }
}

void Installer::CollectUIVisibleComponents(Product* product, QList<ComponentUIModel::Ptr>& list,
    int depth) const
{
    if (!product)
        return;
    // The graph is built on first use, so even a request that only reads can trigger this work. A
    // result other than 0 means that there is no usable graph, and list stays as it was.
    if (!product->GetGraph() && product->CreateProductGraph() != 0)
        return;
    ComponentGraph* graph = product->GetGraph();
    if (!graph || !graph->root)
        return;
    std::set<Index> listed;
    CollectVisibleChildren(graph->root, list, listed, depth);
}

// Walks like CollectVisibleChildren but keeps no set of what was listed, so a component under two
// visible edges gives two entries.
void Installer::CollectComponentBaseInfoVisibleChildren(ComponentNode* node,
    QList<ComponentBaseInfo>& list, int depth) const
{
    if (depth == 0)
        return;
    for (const auto& edge : node->children)
    {
        if (!edge.node || !edge.data || !IsEdgeVisible(edge))
            continue;
        ComponentBaseInfo info;
        info.index = edge.node->data.GetIndex();
        info.componentName =
            edge.node->data.GetManifest()->GetDisplay().GetCurrentLocalizedResource().GetTitle();
        info.componentInstalled = IsInstalled(edge.node);
        list.append(info);
        CollectComponentBaseInfoVisibleChildren(edge.node, list, depth - 1);
    }
}

// Returns null without a product or a manifest, and callers have to check for it. Asking for
// components may build the product's graph; without them the graph is left alone.
std::unique_ptr<ProductUIModel> Installer::CreateProductModel(Product* product,
    bool withComponents) const
{
    if (!product || !product->GetProductManifest())
        return nullptr;
    DataModel::UnifiedPackageManifest* manifest = product->GetProductManifest();
    // The display and texts are held as copies, so they stay valid when the graph build below
    // replaces the manifest they came from.
    const DataModel::Display display = manifest->GetDisplay();
    const DataModel::LocalizedResource texts = display.GetCurrentLocalizedResource();

    QList<ComponentUIModel::Ptr> components;
    // A depth of 2 lists the top-level components and their direct children.
    if (withComponents)
        CollectUIVisibleComponents(product, components, 2);
    // The graph build may have replaced the product manifest by the root node's own.
    manifest = product->GetProductManifest();

    // A fresh set of variables holds just this product's install folder. The session's own manager
    // is left untouched, so models of several products can exist side by side, each with its own
    // folder.
    MetaVariables::MetaVariablesManager variables;
    variables.SetVariable(Core::installDirVariableName(), product->GetInstallDir());
    // A version written in the localized texts takes precedence; the manifest's own version is
    // used only when that text is empty.
    const QString version =
        texts.GetVersion().isEmpty() ? manifest->GetVersion().ToString() : texts.GetVersion();
    return std::make_unique<ProductUIModel>(product->GetIndex(), texts.GetTitle(), version,
        IconText(display.GetIcon()), texts.GetDescription(), texts.GetLinks(), components,
        variables);
}

// Gives null when no product is active, because CreateProductModel accepts a null product.
std::unique_ptr<ProductUIModel> Installer::GetActiveProductModel() const
{
    return CreateProductModel(activeProduct, true);
}

QList<ComponentBaseInfo> Installer::GetProductsBaseInfo() const
{
    QList<ComponentBaseInfo> list;
    if (!productsPool)
        return list;
    for (const Index& index : productsPool->GetIndexes())
    {
        Product* product = productsPool->FindObject(index);
        if (!product)
            continue;
        ComponentBaseInfo info;
        info.index = index;
        // A product without a manifest is still listed, only with an empty name.
        // CreateProductModel, in contrast, gives no model for it.
        if (product->GetProductManifest())
            info.componentName = product->GetProductManifest()
                                     ->GetDisplay()
                                     .GetCurrentLocalizedResource()
                                     .GetTitle();
        info.componentInstalled = product->GetIsInstalled();
        list.append(info);
    }
    return list;
}

// Lists the direct visible children of the active product's root, after bringing their
// installation states up to date. No active product, a failed graph build and a graph without a
// root all give an empty list.
QList<ComponentBaseInfo> Installer::GetComponentsBaseInfo() const
{
    QList<ComponentBaseInfo> list;
    if (!activeProduct)
        return list;
    if (!activeProduct->GetGraph() && activeProduct->CreateProductGraph() != 0)
        return list;
    ComponentGraph* graph = activeProduct->GetGraph();
    if (!graph || !graph->root)
        return list;
    PackageManagerCommon::DB::CacheDatabase* database =
        packageManager ? packageManager->GetDB() : nullptr;
    DataModel::StateManifest* state =
        activeProduct->GetPackage() ? activeProduct->GetPackage()->GetStateManifest() : nullptr;
    // One of the two sources is enough to run the filter. It has to run before the listing, which
    // asks the same nodes whether they are installed. With neither source the nodes keep the
    // states they already have.
    if (database || state)
    {
        // Taken from the product itself, not from the session's installMode: this is a query, and
        // the answer should not depend on the mode chosen for the next run.
        const Core::InstallMode mode = activeProduct->GetIsInstalled() ? Core::InstallMode::Modify
                                                                       : Core::InstallMode::Install;
        InstalledFilter(graph, mode, database, state).Execute();
    }
    CollectComponentBaseInfoVisibleChildren(graph->root, list, 1);
    return list;
}

// Besides returning the models it writes them to the user log as one block, so each call adds
// another listing there.
QList<std::shared_ptr<ProductUIModel>> Installer::GetInstalledProducts() const
{
    QList<std::shared_ptr<ProductUIModel>> models;
    if (!productsPool)
        return models;
    QStringList lines;
    productsPool->Traverse([&](Product* product) {
        // These returns leave only the lambda: the product is skipped and the traversal goes on to
        // the next.
        if (!product->GetIsInstalled())
            return;
        // Made without components, so that listing the products does not build a graph for each of
        // them.
        std::shared_ptr<ProductUIModel> model = CreateProductModel(product, false);
        if (!model)
            return;
        models.append(model);
        // All four values go into a single arg call, which replaces the placeholders in one pass.
        // With chained calls, a "%2" inside a product name would be taken for a placeholder.
        lines.append(QString::fromLatin1(Texts::installedProductLine)
                         .arg(product->GetId(), model->GetName(), model->GetVersion(),
                             product->GetInstallDir()));
    });
    // Head and tail are added only around real entries, so nothing is logged when no product is
    // installed. Two products make four joined entries.
    if (!lines.isEmpty())
    {
        lines.prepend(QString::fromLatin1(Texts::installedProductsHead));
        lines.append(QString::fromLatin1(Texts::installedProductsTail));
        Core::Log::LogUserMessage(lines.join(QLatin1Char('\n')));
    }
    return models;
}

// A null model, a missing pool and an unknown index are all logged and give a null string. A
// product that is found but has an empty install folder returns that empty string without a log
// line.
QString Installer::GetProductLocation(ProductUIModel* model) const
{
    Product* product =
        model && productsPool ? productsPool->FindObject(model->GetIndex()) : nullptr;
    if (product)
        return product->GetInstallDir();
    Core::Log::LogError(QString::fromLatin1(Texts::noProductInstallDir)
                            .arg(model ? ObjectIdOf(model->GetIndex()) : QString()));
    return QString();
}

bool Installer::IsActiveProductSet() const
{
    return activeProduct != nullptr;
}

// Throws instead of returning null, so the short queries below can use the result unchecked. They
// all pass on its exceptions for a missing graph, a null model and an index outside the graph.
ComponentNode* Installer::getNodeForComponentModel(ComponentUIModel* model) const
{
    if (!activeProduct || !activeProduct->GetGraph())
        Fail(Texts::noActiveProductGraph);
    if (!model)
        Fail(Texts::nullComponentModel);
    // The node is found by the model's index, not by the object itself, so a model made earlier
    // still works as long as the active product's graph contains that index.
    NodesPool* pool = activeProduct->GetGraph()->pool;
    ComponentNode* node = pool ? pool->FindObject(model->GetIndex()) : nullptr;
    if (!node)
        Fail(Texts::nodeNotInGraph, model->StringIndex());
    return node;
}

bool Installer::IsComponentInstalled(ComponentUIModel* model) const
{
    return getNodeForComponentModel(model)->data.installationState
        == DataModel::InstallationState::Installed;
}

bool Installer::IsComponentSelected(ComponentUIModel* model) const
{
    // Only the value 1 counts as selected; every other value reads as not selected.
    return getNodeForComponentModel(model)->data.selected == 1;
}

bool Installer::IsComponentDisabled(ComponentUIModel* model) const
{
    // Anything but Enabled counts as disabled, so a newly added disable state is covered without a
    // change here.
    return getNodeForComponentModel(model)->data.disableState != Enabled;
}

QString Installer::GetComponentDisabledReasonBrief(ComponentUIModel* model) const
{
    return getNodeForComponentModel(model)->data.disableTitle;
}

QString Installer::GetComponentDisabledReasonFull(ComponentUIModel* model) const
{
    return getNodeForComponentModel(model)->data.disableDescription;
}

// True when one edge from the root leads to the model's index, is visible and has one of the given
// types. The same component may hang on the root by several edges, so a hidden one or one of
// another type does not end the search. Empty types always give false for a sound graph.
bool Installer::IsTopLevelVisibleComponent(ComponentUIModel* model,
    const QVector<DataModel::DependencyType>& types) const
{
    if (!activeProduct || !activeProduct->GetGraph())
        Fail(Texts::noActiveProductGraph);
    if (!model)
        Fail(Texts::nullTopLevelModel);
    const QString objectId = model->StringIndex();
    ComponentNode* root = activeProduct->GetGraph()->root;
    if (!root)
        Fail(Texts::nodeNotInGraph, objectId);
    for (const auto& edge : root->children)
    {
        // A broken edge throws only when the loop gets to it. If a match comes earlier in the
        // children, true is returned and the later edges are not looked at.
        if (!edge.node)
            Fail(Texts::nodeNotInGraph, objectId);
        if (!edge.data)
            Fail(Texts::nullDependency);
        const bool visible = IsEdgeVisible(edge);
        if (edge.node->data.GetIndex() == model->GetIndex() && types.contains(edge.data->type)
            && visible)
            return true;
    }
    return false;
}

// Reads the upgradable components stored on the node for index and keeps those with the same id.
// For an index with id A whose node holds A 1.0, A 2.0 and B 1.0, the result is the versions of
// the two A entries, in stored order. The list is empty when nothing matches, while a missing node
// throws.
QStringList Installer::GetUpgradedVersions(const Index& index) const
{
    if (!activeProduct || !activeProduct->GetGraph())
        Fail(Texts::noActiveProductGraph);
    NodesPool* pool = activeProduct->GetGraph()->pool;
    ComponentNode* node = pool ? pool->FindObject(index) : nullptr;
    if (!node)
        Fail(Texts::noNodeForIndex, ObjectIdOf(index));
    QStringList versions;
    for (const UpgradableComponentData& upgraded : node->data.upgradableComponents)
        if (upgraded.componentId == index.id)
            versions.append(upgraded.componentVersion.ToString());
    return versions;
}

} // namespace InstallClient
} // namespace TarvoInstaller
