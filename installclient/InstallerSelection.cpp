// Component selection through the selector worker, and the sizes of the selection.

#include "installclient/Installer.h"

#include "core/CoreException.h"
#include "core/Log.h"
#include "core/PathFunctions.h"
#include "datamodel/InstallerManifest.h"
#include "datamodel/PackageManagerManifest.h"
#include "installclient/SessionRequestTexts.h"
#include "installclient/graph/ComponentGraphAlgorithms.h"
#include "installclient/graph/ComponentSelector.h"
#include "installclient/graph/SizeFilter.h"
#include "installclient/package/Package.h"
#include "installclient/product/PackageManager.h"
#include "installclient/product/Product.h"

namespace TarvoInstaller {
namespace InstallClient {

namespace {

// The explored mark lets a node shared by several parents be entered once and stops the recursion
// on a cycle. With root over A and B, both over C, the order is C, A, B, root. The marks must be
// clear before the first call. The sizes are read ready-made from the nodes and not summed here.
void StoreInclusiveSizes(ComponentNode* node, ComponentInclusiveSizes& sizes)
{
    node->explored = true;
    for (const auto& edge : node->children)
        if (edge.node && !edge.node->explored)
            StoreInclusiveSizes(edge.node, sizes);
    sizes.insert(node->data.GetIndex(),
        qMakePair<int64_t, int64_t>(node->data.downloadSizeOwnPlusChildren,
            node->data.installationSizeOwnPlusChildren));
}

} // namespace

// Returns a graph that is never null, or throws, so callers use the result unchecked. The pointer
// comes from the active product.
ComponentGraph* Installer::RequireActiveGraph() const
{
    if (!activeProduct || !activeProduct->GetGraph())
        throw Core::InvalidOperationException(QString::fromLatin1(Texts::noActiveProductGraph));
    return activeProduct->GetGraph();
}

// Only asks for the selection: the work is done by whoever receives the signal. The graph is
// looked up before the emit, so without an active product the call throws and no request goes out.
void Installer::SelectComponent(const Index& index, const QList<Index>& parents)
{
    emit RequestComponentSelection(RequireActiveGraph(), index, parents);
}

void Installer::SelectAllComponents()
{
    emit RequestAllComponentsSelection(RequireActiveGraph());
}

// Unlike its neighbours this calls the selector directly, because the caller needs the result and
// the ids that were not found when it returns.
bool Installer::SelectComponentsByList(const QList<QString>& ids, QList<QString>& notFoundIds)
{
    return componentSelector->SelectByList(RequireActiveGraph(), ids, notFoundIds);
}

void Installer::DeselectComponent(const Index& index)
{
    emit RequestComponentDeselection(RequireActiveGraph(), index);
}

void Installer::TryToDeselectComponent(const Index& index, const QList<Index>& parentsToIgnore)
{
    emit TryComponentDeselection(RequireActiveGraph(), index, parentsToIgnore);
}

// Reads the total kept in the graph and computes nothing. Without a graph it logs an error and
// returns 0 instead of throwing.
int64_t Installer::GetDownloadTotalSizeEstimationInBytes() const
{
    if (activeProduct && activeProduct->GetGraph())
        return activeProduct->GetGraph()->downloadSize;
    Core::Log::LogError(QString::fromLatin1(Texts::noGraphDownloadSize));
    return 0;
}

int64_t Installer::GetInstallationSizeInBytes() const
{
    if (activeProduct && activeProduct->GetGraph())
        return activeProduct->GetGraph()->installationSize;
    Core::Log::LogError(QString::fromLatin1(Texts::noGraphInstallationSize));
    return 0;
}

ComponentInclusiveSizes Installer::FetchComponentInclusiveSizes() const
{
    ComponentGraph* graph = RequireActiveGraph();
    ComponentInclusiveSizes sizes;
    if (!graph->root)
        return sizes;
    // Post-order, so each entry is stored after the nodes below it; the root comes last.
    StoreInclusiveSizes(graph->root, sizes);
    // The walk leaves its marks on the nodes. If they stayed, the next call would skip the marked
    // children and return little more than the root.
    ResetNodesFlags(graph->pool);
    return sizes;
}

// The filter is built once and then reused; a later call only refreshes its download cache path.
// The graph, the package data and the other two caches stay as they were at creation, so
// ResetSizeFilter has to run before a different graph can take effect.
void Installer::PrepareSizeFilter(ComponentGraph* graph)
{
    if (sizeFilter)
    {
        sizeFilter->SetDownloadCache(GetDownloadCacheLocation());
        return;
    }
    Package* package = activeProduct ? activeProduct->GetPackage() : nullptr;
    QString packagesCache;
    if (packageManager && packageManager->GetManifest() && metaVariablesManager)
    {
        bool ok = false;
        packagesCache = metaVariablesManager->ResolveAllNames(
            packageManager->GetManifest()->GetUnifiedPackagesCacheLocation().GetCurrent(), ok);
        // The path is logged first and then cleared, so the filter gets an empty path and not one
        // with names left unresolved. The installer cache below is treated the same way.
        if (!ok)
        {
            Core::Log::LogError(
                QString::fromLatin1(Texts::unresolvedPackagesCache).arg(packagesCache));
            packagesCache.clear();
        }
    }
    QString installerCache;
    if (installerManifest && metaVariablesManager)
    {
        bool ok = false;
        const QString location =
            metaVariablesManager
                ->ResolveAllNames(installerManifest->GetInstallerCacheLocation().GetCurrent(), ok);
        installerCache = Core::IO::JoinPath(location, installerManifest->GetId(),
            package ? package->GetObjectId() : QString());
        if (!ok)
        {
            Core::Log::LogError(
                QString::fromLatin1(Texts::unresolvedInstallerCache).arg(installerCache));
            installerCache.clear();
        }
    }
    // A missing package is passed on as an empty location and an empty list of manifests.
    sizeFilter = std::make_unique<SizeFilter>(graph, installerCache, packagesCache,
        GetDownloadCacheLocation(), package ? package->GetLocation() : QString(),
        package ? package->GetLoadedContentManifests() : QList<QString>());
}

void Installer::UpdateComponentsSize()
{
    // A queued answer may arrive after the product went away: nothing may leave the slot.
    try
    {
        ComponentGraph* graph = RequireActiveGraph();
        // After this call sizeFilter is set, either reused or newly built, so the next line can
        // use it unchecked. The signal is emitted only if the calculation did not throw.
        PrepareSizeFilter(graph);
        sizeFilter->Execute();
        emit ComponentsSizeChanged();
    }
    catch (const Core::CoreException& e)
    {
        Core::Log::LogError(e.GetReason());
    }
    catch (const std::exception& e)
    {
        Core::Log::LogError(QString::fromLocal8Bit(e.what()));
    }
}

// Drops the filter with the graph and paths it was built for; the next PrepareSizeFilter creates a
// new one from the current state.
void Installer::ResetSizeFilter()
{
    sizeFilter.reset();
}

} // namespace InstallClient
} // namespace TarvoInstaller
