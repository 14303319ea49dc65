#pragma once

// A loaded package as the component graph sees it: its variables, its state manifest,
// where it was loaded from, the content manifests loaded for it and its IDE integration
// choices, mirrored into its variables.

#include "installclient/package/IDEIntegrationData.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

namespace TarvoInstaller {
namespace DataModel {
class StateManifest;
}
namespace MetaVariables {
class MetaVariablesManager;
}
namespace InstallClient {

class IFileReceiver;

class Package : public QObject
{
    Q_OBJECT

public:
    // stateManifestPath may be empty: the package then has no state manifest.
    Package(const QString& location, const QString& stateManifestPath, QObject* parent = nullptr);
    ~Package() override;

    std::shared_ptr<MetaVariables::MetaVariablesManager> GetPackageVariables() const
    {
        return variables;
    }
    // Loaded on first use; null when the file does not exist. A failed load is logged and
    // thrown on.
    DataModel::StateManifest* GetStateManifest();
    QString GetLocation() const { return location; }
    QList<QString> GetLoadedContentManifests() const { return contentManifests; }
    void AddLoadedContentManifest(const QString& path);

    // Not owned; may be null.
    IFileReceiver* GetFileReceiver() const { return receiver; }
    void SetFileReceiver(IFileReceiver* value) { receiver = value; }

    void StoreIDEIntegrationData(const IDEIntegrationData& data);
    const IDEIntegrationData& GetIDEIntegrationData() const { return ideData; }
    bool SetEclipsePath(const QString& path, QString& reason, bool setUserVisiblePath);
    bool SetXcodePath(const QString& path, QString& reason);
    void SetEclipseSelection(DataModel::EclipseSource source);
    void SetXcodeSelection(DataModel::XCodeSource source);
    DataModel::EclipseSource GetEclipseSource() const;
    bool IsEmbeddedEclipseAvailable() const { return ideData.IsEmbeddedEclipseAvailable(); }
    QStringList GetAvailableVisualStudioVersions() const;
    QStringList GetAvailableVisualStudioBuildToolsVersions() const;
    void SetVisualStudioVersionSelected(const QString& version, bool selected);
    void SetVisualStudioBuildToolsVersionSelected(const QString& version, bool selected);

private:
    QStringList AvailableVersions(bool buildTools) const;

    QString location;
    QString stateManifestPath;
    std::unique_ptr<DataModel::StateManifest> stateManifest;
    std::shared_ptr<MetaVariables::MetaVariablesManager> variables;
    QList<QString> contentManifests;
    IFileReceiver* receiver = nullptr;
    IDEIntegrationData ideData;
};

// "NEED_VS<version>_INTEGRATION", with "_BuildTools" before the suffix for the Build Tools.
QString VisualStudioIntegrationVariable(const QString& version, bool buildTools);

} // namespace InstallClient
} // namespace TarvoInstaller

Q_DECLARE_METATYPE(TarvoInstaller::InstallClient::Package*)
