#pragma once

// What a package holds of its components: one graph node per component listed by its
// content manifests, shared by the graphs of all its products, and what is built and
// written from those nodes: product graphs with their pre-download files, the state
// manifest, the download configuration and the copy in the installer cache.

#include "core/GlobalVariables.h"
#include "installclient/graph/GraphNode.h"
#include "installclient/package/IPackageContent.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>

namespace TarvoInstaller {
namespace DataModel {
class ContentManifest;
}
namespace InstallClient {

class Package;
class Product;
template <class T> class ManifestWrapper;

class PackageContent : public IPackageContent
{
public:
    explicit PackageContent(Package& package);
    ~PackageContent() override;

    // The content attached to package, attached on first use.
    static PackageContent& Of(Package& package);

    // Walks the content-manifest includes depth-first and registers one node per
    // component; nodes met again are reused. Throws on the first failure, a content
    // manifest that includes itself included.
    void LoadContent();
    // The graph of a product registered by LoadContent, its edges built, dumped and its
    // pre-download files fetched; null when the root is unknown or a fetch fails.
    std::unique_ptr<ComponentGraph> CreateProductGraph(const QString& id,
        const Core::Version& version, const QString& language);

    NodesPool* GetNodePool() const { return m_nodePool.get(); }
    QString GetContentManifestPath(ComponentNode* node) const;

    Core::ReturnCode WriteStateManifest(const QString& path) const;
    // Rewrites the state manifest the package was given, when its file still exists.
    Core::ReturnCode WriteStateManifest() const;
    Core::ReturnCode UpdateStateManifest(const QString& cacheFolder) const;

    Core::ReturnCode WriteDownloadConfigurationManifest(const QString& path,
        ComponentGraph* graph) const;

    // Copies the package into <root>/<object id>; logs for the user and rethrows.
    void CacheTo(const QString& root) const;
    void CopyDataModel(const QString& target) const;

    // The embedded Eclipse path resolved with the embedded component's variables.
    void ResolveEmbeddedEclipsePath();

    void FillProductStatus(Product* product) const;
    void FillProductInstalledSize(Product* product) const;

private:
    template <class Holder> void ContentRecursive(Holder& holder, QStringList& walk);
    void ProcessContentManifest(ManifestWrapper<DataModel::ContentManifest>& holder);

    Package& m_package;
    std::unique_ptr<NodesPool> m_nodePool;
    QMap<ComponentNode*, QString> m_contentManifestPaths;
};

} // namespace InstallClient
} // namespace TarvoInstaller
