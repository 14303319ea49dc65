#pragma once

// One installable product of a package: its manifest, its package, its installed state
// and its component graph, built on demand from the package's nodes.

#include "installclient/graph/GraphNode.h"
#include "installclient/package/Index.h"

#include <QObject>
#include <QString>

#include <memory>

namespace TarvoInstaller {
namespace DataModel {
class UnifiedPackageManifest;
}
namespace InstallClient {

class Package;

class Product : public QObject
{
    Q_OBJECT

public:
    // Neither pointer is owned. Re-emits the package's ProductDataLoadingStarted.
    Product(Package* package, DataModel::UnifiedPackageManifest* manifest);
    ~Product() override;

    Package* GetPackage() const { return m_package; }
    Index GetIndex() const;
    QString GetId() const;
    Core::Version GetVersion() const;
    QString GetLanguage() const;
    bool GetIsInstalled() const { return m_isInstalled; }
    void SetIsInstalled(bool installed) { m_isInstalled = installed; }
    const QString& GetInstallDir() const { return m_installDir; }
    void SetInstallDir(const QString& directory) { m_installDir = directory; }
    qint64 GetInstalledSize() const { return m_installedSize; }
    void SetInstalledSize(const qint64& size) { m_installedSize = size; }
    // The package manifest's entry at first, the root node's own manifest once the graph
    // is built.
    DataModel::UnifiedPackageManifest* GetProductManifest() const { return m_productManifest; }
    ComponentGraph* GetGraph() const { return m_graph.get(); }

    // 0 on success, 1 on failure (logged); content failures are not thrown.
    int LoadContent();
    // Builds the graph once; a graph is kept only when it was built and its root verified.
    int CreateProductGraph();

signals:
    void ProductDataLoadingStarted();

private:
    DataModel::UnifiedPackageManifest* m_productManifest;
    Package* m_package;
    std::unique_ptr<ComponentGraph> m_graph;
    bool m_isInstalled = false;
    QString m_installDir;
    qint64 m_installedSize = 0;
};

} // namespace InstallClient
} // namespace TarvoInstaller
