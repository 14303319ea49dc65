#pragma once

// What a graph node knows about one component: its manifest (loaded and verified on first
// use), its own variables and the state the filters and the selection read and write.

#include "core/Version.h"
#include "datamodel/Enumerations.h"
#include "datamodel/UnifiedPackageManifest.h"
#include "installclient/package/Index.h"
#include "installclient/package/ManifestIntegrityData.h"
#include "installclient/package/ManifestWrapper.h"
#include "installclient/package/SignedFileSize.h"

#include <QList>
#include <QString>
#include <QVector>

#include <memory>

namespace TarvoInstaller {
namespace MetaVariables {
class MetaVariablesManager;
}
namespace PreRequisiteManager {
class IPreRequisite;
}
namespace InstallClient {

enum DisableState : qint32
{
    Enabled = 0,
    DisabledByPreRequisite = 1,
    DisabledByInstallCondition = 2,
    DisabledByHigherVersionInstalled = 4
};

enum OperationStatus : qint32
{
    NoOperation = 0,
    InstallPlanned = 1,
    RemovePlanned = 2,
    AnyOperationPlanned = 4,
    RepairPlanned = 8
};

inline OperationStatus operator|(OperationStatus a, OperationStatus b)
{
    return static_cast<OperationStatus>(static_cast<qint32>(a) | static_cast<qint32>(b));
}

// An installed component that installing a node replaces.
struct UpgradableComponentData
{
    QString componentId;
    Core::Version componentVersion;
    QString productId;
    Core::Version productVersion;
    QString productLanguage;
    QString packageId;
    Core::Version packageVersion;
    QString installerCachePath;
    QString downloadCachePath;
};

using PreRequisiteChecks = QVector<std::shared_ptr<PreRequisiteManager::IPreRequisite>>;

class ComponentData
{
public:
    ComponentData(const ManifestIntegrityData& integrity, const SignedFileSize& size);
    ComponentData(const ManifestIntegrityData& integrity,
        const std::shared_ptr<MetaVariables::MetaVariablesManager>& parent,
        const SignedFileSize& size);
    ComponentData(const ComponentData&) = delete;
    ComponentData& operator=(const ComponentData&) = delete;
    ~ComponentData();

    // Verified by checksum when the integrity data lists checksums, else by signature;
    // fetched through the file receiver first when there is one. Throws; nothing is cached
    // on failure.
    DataModel::UnifiedPackageManifest* GetManifest();
    // Signature check only, never a download. Logs and rethrows failures.
    DataModel::UnifiedPackageManifest* GetOfflineManifest();
    QString GetManifestFilePath() const { return manifest->GetPath(); }
    QString GetManifestDir() const { return manifest->GetDirectory(); }
    SignedFileSize GetManifestSize() const { return manifest->GetSize(); }
    QString GetPayloadDirPath() const;
    Index GetIndex();

    // An installed component stays enabled whatever is asked.
    void SetDisableState(DisableState state, const QString& title, const QString& description);
    void PushBackLowerInstalledVersion(const Core::Version& version);
    void PushBackHigherInstalledVersion(const Core::Version& version);
    void AppendUpgradableComponent(const UpgradableComponentData& component)
    {
        upgradableComponents.push_back(component);
    }
    void CleanupUpgradableComponents() { upgradableComponents.clear(); }

    std::shared_ptr<MetaVariables::MetaVariablesManager> metaVariables;
    DataModel::InstallationState installationState = DataModel::InstallationState::NotInstalled;
    qint32 selected = 0;
    std::unique_ptr<ManifestWrapper<DataModel::UnifiedPackageManifest>> manifest;
    bool installDirectoryLocked = false;
    DisableState disableState = Enabled;
    QString disableTitle;
    QString disableDescription;
    QList<Core::Version> lowerInstalledVersions;
    QList<Core::Version> higherInstalledVersions;
    QList<UpgradableComponentData> upgradableComponents;
    OperationStatus operationStatus = NoOperation;
    bool unlinked = true;
    qint64 downloadSize = 0;
    qint64 downloadSizeOwnPlusChildren = 0;
    qint64 installationSizeOwn = 0;
    qint64 installationSizeOwnPlusChildren = 0;
    // Checks run after the manifest's own prerequisite and installation-condition records;
    // empty unless a caller adds checks that have no manifest record.
    PreRequisiteChecks preRequisiteChecks;
    PreRequisiteChecks installationConditionChecks;
};

} // namespace InstallClient
} // namespace TarvoInstaller
