#pragma once

// One product package: its verified package manifest, its own variables (with the IDE
// integration choices and the user log location as settings), its state manifest and the
// package states read from it, its download configuration, the content manifests loaded
// for it and the content a later layer attaches (component nodes and graphs).

#include "core/GlobalVariables.h"
#include "datamodel/LinkResource.h"
#include "datamodel/PackageState.h"
#include "installclient/package/IDEIntegrationData.h"
#include "installclient/package/IPackageContent.h"
#include "installclient/package/Index.h"
#include "installclient/package/ManifestWrapper.h"
#include "installclient/package/UnifiedObjectsPool.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

namespace TarvoInstaller {
namespace DataModel {
class DownloadConfigurationManifest;
class PackageManifest;
class StateManifest;
class UnifiedPackageManifest;
} // namespace DataModel
namespace MetaVariables {
class MetaVariablesManager;
}
namespace InstallClient {

class IFileReceiver;

class Package : public QObject
{
    Q_OBJECT

public:
    // location: the package manifest file. Reads nothing but the two file sizes.
    Package(const QString& location,
        const std::shared_ptr<MetaVariables::MetaVariablesManager>& variables);
    // Then SetStateManifest; an empty path means no state manifest.
    Package(const QString& location, const QString& stateManifestPath,
        const std::shared_ptr<MetaVariables::MetaVariablesManager>& variables = nullptr);
    ~Package() override;

    // These load and verify the package manifest on first use and throw its failures.
    Index GetIndex();
    QVector<std::shared_ptr<DataModel::UnifiedPackageManifest>> GetPackages();
    QString GetObjectId() const;
    DataModel::PackageManifest* GetManifest() const;
    ManifestWrapper<DataModel::PackageManifest>* GetManifestHolder() const
    {
        return m_packageManifest.get();
    }

    // The folder of the package manifest.
    QString GetLocation() const;
    QStringList GetLoadedContentManifests() const { return m_loadedContentManifests; }
    void AddLoadedContentManifest(const QString& path);

    MetaVariables::MetaVariablesManager* GetPackageVariables() const
    {
        return m_packageVariables.get();
    }
    const std::shared_ptr<MetaVariables::MetaVariablesManager>& GetSharedPackageVariables() const
    {
        return m_packageVariables;
    }

    // Not owned; may be null. Holders made or met afterwards use it.
    IFileReceiver* GetFileReceiver() const { return m_fileReceiver; }
    void SetFileReceiver(IFileReceiver* receiver) { m_fileReceiver = receiver; }

    // Never throws a Core::CoreException: a failure is logged and leaves no state manifest.
    void SetStateManifest(const QString& path);
    // Null without a state manifest; may throw the loader's exceptions.
    DataModel::StateManifest* GetStateManifest() const;
    // The path the state manifest was set from; empty without one.
    QString GetStateManifestPath() const;
    const UnifiedObjectsPool<DataModel::PackageState>& GetPackageStates() const
    {
        return m_packageStates;
    }

    void SetDownloadConfig(const QString& path);
    // Null when none is attached or when it cannot be loaded (logged).
    DataModel::DownloadConfigurationManifest* GetDownloadConfig() const;

    QVector<DataModel::LinkResource> GetProductLinks(const QString& id,
        const Core::Version& version, const QString& language) const;

    // The node pool and graphs of a later layer; owned.
    IPackageContent* GetContent() const { return m_content.get(); }
    void SetContent(std::unique_ptr<IPackageContent> content) { m_content = std::move(content); }

    void StoreIDEIntegrationData(const IDEIntegrationData& data);
    const IDEIntegrationData& GetIDEIntegrationData() const { return m_ideIntegrationData; }
    bool SetEclipsePath(const QString& path, QString& reason, bool setUserVisiblePath);
    bool SetXcodePath(const QString& path, QString& reason);
    void SetEclipseSelection(DataModel::EclipseSource source);
    void SetXcodeSelection(DataModel::XCodeSource source);
    void SetUserLogFileLocation(const QString& path);
    // With the embedded Eclipse chosen, its path template resolved through the embedded
    // component's variables; kept unchanged when it does not resolve.
    void ResolveEmbeddedEclipsePath(MetaVariables::MetaVariablesManager* componentVariables);
    QString GetEclipsePath(bool userVisible) const;
    DataModel::EclipseSource GetEclipseSource() const;
    QString GetXcodePath() const;
    DataModel::XCodeSource GetXcodeSource() const;
    QString GetUserLogFileLocation() const;
    // Versions as their year texts ("2017", "2019"), the form the graph's filters use.
    QStringList GetAvailableVisualStudioVersions() const;
    QStringList GetAvailableVisualStudioBuildToolsVersions() const;
    bool IsVisualStudioVersionSelected(const QString& version) const;
    bool IsVisualStudioBuildToolsVersionSelected(const QString& version) const;
    void SetVisualStudioVersionSelected(const QString& version, bool selected);
    void SetVisualStudioBuildToolsVersionSelected(const QString& version, bool selected);
    const QList<Core::VersionRange>& GetSupportedEclipseVersions() const
    {
        return m_ideIntegrationData.GetSupportedEclipseVersions();
    }
    bool IsEmbeddedEclipseAvailable() const
    {
        return m_ideIntegrationData.IsEmbeddedEclipseAvailable();
    }
    const QList<Core::VersionRange>& GetSupportedXcodeVersions() const
    {
        return m_ideIntegrationData.GetSupportedXcodeVersions();
    }
    const QList<Core::Version>& GetIncompleteVisualStudioVersions() const
    {
        return m_ideIntegrationData.GetIncompleteVisualStudioVersions();
    }
    const QList<Core::Version>& GetDisabledVisualStudioVersions() const
    {
        return m_ideIntegrationData.GetDisabledVisualStudioVersions();
    }

signals:
    void ProductDataLoadingStarted();

private:
    QString TextVariable(const QString& name) const;
    void SetSetting(const QString& name, const QString& value);
    QStringList AvailableVersions(bool buildTools) const;

    std::shared_ptr<MetaVariables::MetaVariablesManager> m_packageVariables;
    std::unique_ptr<ManifestWrapper<DataModel::PackageManifest>> m_packageManifest;
    std::unique_ptr<UnsafeManifestWrapper<DataModel::StateManifest>> m_stateManifest;
    std::unique_ptr<UnsafeManifestWrapper<DataModel::DownloadConfigurationManifest>>
        m_downloadConfig;
    IDEIntegrationData m_ideIntegrationData;
    QStringList m_loadedContentManifests;
    UnifiedObjectsPool<DataModel::PackageState> m_packageStates;
    IFileReceiver* m_fileReceiver = nullptr;
    std::unique_ptr<IPackageContent> m_content;
};

// "NEED_VS<version>_INTEGRATION", with "_BuildTools" before the suffix for the Build Tools.
QString VisualStudioIntegrationVariable(const QString& version, bool buildTools);

} // namespace InstallClient
} // namespace TarvoInstaller

Q_DECLARE_METATYPE(TarvoInstaller::InstallClient::Package*)
