#pragma once

// The common base of the operations that act on one component.

#include "core/Version.h"
#include "datamodel/UnifiedPackageManifest.h"
#include "installclient/engine/operations/IOperation.h"
#include "installclient/engine/operations/OperationActions.h"

#include <QHash>
#include <QString>

#include <memory>

namespace TarvoInstaller {
namespace InstallClient {
namespace Operations {

class UnifiedPackageOperationBase : public IOperation
{
public:
    // Takes ownership of postAction; both actions may be null.
    UnifiedPackageOperationBase(const QString& id, std::shared_ptr<IPreOperationAction> preAction,
        IPostOperationAction* postAction);
    ~UnifiedPackageOperationBase() override;

    void SetPackageInfo(const QString& packageObjectId, const QString& packageId,
        const Core::Version& packageVersion);
    void SetProductInfo(const QString& productId, const Core::Version& productVersion,
        const QString& productLanguage);
    // The manifest is not owned and must outlive the operation.
    void SetComponentInfo(DataModel::UnifiedPackageManifest* manifest, const QString& manifestPath);
    void SetDownloadCacheLocation(const QString& location) { downloadCacheLocation = location; }
    void SetInstallerCacheLocation(const QString& location) { installerCacheLocation = location; }
    void SetInstallerId(const QString& id) { installerId = id; }
    void SetInstallDir(const QString& dir, const QString& dirId);
    // Joins the counter once: the index is the counter's value after the increase.
    void SetGroup(std::shared_ptr<quint32> counter);
    const QHash<QString, QString>& GetProperties() const { return properties; }

protected:
    // Takes over everything other was configured with, its post action included.
    void TakeOver(UnifiedPackageOperationBase& other);
    // The id of the component manifest, its title in the current language and its version;
    // empty texts without a manifest.
    QString ComponentId() const;
    QString ComponentTitle() const;
    QString ComponentVersion() const;
    // A ComponentInstallProgress with the group position, or the action word alone.
    std::unique_ptr<InstallProgressBase> MakeProgress(const QString& action) const;

    quint32 groupIndex = 0;
    std::shared_ptr<quint32> groupCounter;
    QString packageObjectId;
    QString packageId;
    Core::Version packageVersion;
    QString productId;
    Core::Version productVersion;
    QString productLanguage;
    DataModel::UnifiedPackageManifest* componentManifest = nullptr;
    QString componentManifestPath;
    QString downloadCacheLocation;
    QString installerCacheLocation;
    QString installerId;
    QString installDir;
    QString installDirId;
    QHash<QString, QString> properties;
    std::shared_ptr<IPreOperationAction> preAction;
    std::unique_ptr<IPostOperationAction> postAction;
};

} // namespace Operations
} // namespace InstallClient
} // namespace TarvoInstaller
