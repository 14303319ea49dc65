/*
 * Represents one product by forwarding its identity to a manifest and building its component graph
 * on demand through the package's shared content. Building a graph loads the content first, asks
 * for the graph by id, version and language, and then switches the product to the manifest of the
 * graph's root. Failed loads are logged and turned into return codes, so callers have to check the
 * result.
 */
#include "installclient/product/Product.h"

#include "core/CoreException.h"
#include "core/Log.h"
#include "datamodel/UnifiedPackageManifest.h"
#include "installclient/graph/ComponentData.h"
#include "installclient/package/Package.h"
#include "installclient/product/PackageContent.h"
#include "installclient/product/ProductTexts.h"

namespace TarvoInstaller {
namespace InstallClient {

// A null package is accepted: the signal is then not connected, and LoadContent reports the
// missing package as an error.
Product::Product(Package* package, DataModel::UnifiedPackageManifest* manifest)
    : m_productManifest(manifest)
    , m_package(package)
{
    if (m_package)
        connect(m_package, &Package::ProductDataLoadingStarted, this,
            &Product::ProductDataLoadingStarted);
}

Product::~Product() = default;

Index Product::GetIndex() const
{
    return Index{ GetId(), GetVersion(), GetLanguage() };
}

QString Product::GetId() const
{
    return m_productManifest->GetId();
}

Core::Version Product::GetVersion() const
{
    return m_productManifest->GetVersion();
}

QString Product::GetLanguage() const
{
    return m_productManifest->GetLanguage();
}

int Product::LoadContent()
{
    if (!m_package)
    {
        Core::Log::LogError(QString::fromLatin1(Texts::productNoPackage)
                                .arg(GetId(), GetVersion().ToString(), GetLanguage()));
        return Core::ReturnCode::Error;
    }
    try
    {
        PackageContent::Of(*m_package).LoadContent();
        return Core::ReturnCode::Success;
    }
    catch (const Core::CoreException& e)
    {
        Core::Log::LogError(
            QString::fromLatin1(Texts::productLoadFailed)
                .arg(GetId(), GetVersion().ToString(), GetLanguage(), e.GetReason()));
        return Core::ReturnCode::Error;
    }
}

int Product::CreateProductGraph()
{
    // Content is loaded before the check for an existing graph, so a load failure returns an error
    // even when a graph was built earlier.
    if (LoadContent() != Core::ReturnCode::Success)
    {
        Core::Log::LogError(QString::fromLatin1(Texts::productNoContent)
                                .arg(GetId(), GetVersion().ToString(), GetLanguage()));
        return Core::ReturnCode::Error;
    }
    if (m_graph)
        return Core::ReturnCode::Success;
    std::unique_ptr<ComponentGraph> graph =
        PackageContent::Of(*m_package).CreateProductGraph(GetId(), GetVersion(), GetLanguage());
    if (!graph)
    {
        Core::Log::LogError(QString::fromLatin1(Texts::productGraphFailed)
                                .arg(GetId(), GetVersion().ToString(), GetLanguage()));
        return Core::ReturnCode::Error;
    }
    // A graph without a root is kept and counts as success, so callers of GetGraph must be ready
    // for a null root. The product manifest stays the one it had.
    if (!graph->root)
    {
        Core::Log::LogWarning(QString::fromLatin1(Texts::productNullRoot));
        m_graph = std::move(graph);
        return Core::ReturnCode::Success;
    }
    // The root's own manifest is verified before the graph is kept, so that a failed check
    // is reported again by every later build instead of turning into a success.
    m_productManifest = graph->root->data.GetManifest();
    // An exception from GetManifest is not caught here and leaves m_graph null, so the next call
    // builds again. Once the manifest is switched, GetId, GetVersion and GetLanguage answer from
    // the root's manifest.
    m_graph = std::move(graph);
    return Core::ReturnCode::Success;
}

} // namespace InstallClient
} // namespace TarvoInstaller
