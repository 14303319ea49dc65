#pragma once

// The installer session: owns the manifests, the pools, the package manager, the download
// manager, the worker thread with its five worker objects, the active product and the
// strategy of the mode. Lives on the main thread; see IInstaller for the threading rules.
//
// Declarations are grouped by concern; each concern has its own Installer<Concern>.cpp.

#include "installclient/IInstaller.h"

#include <QFutureWatcher>
#include <QMetaMethod>
#include <QPair>
#include <QThread>

#include <atomic>
#include <memory>
#include <set>

namespace TarvoInstaller {
namespace DataModel {
class InstallerManifest;
class MediaResource;
} // namespace DataModel
namespace Core {
namespace DownloadManager {
class IDownloadManager;
} // namespace DownloadManager
} // namespace Core
namespace InstallClient {
namespace InstallerState {
class BaseStrategy;
} // namespace InstallerState
class ComponentSelector;
class InstallationDirectorySetter;
class PreRequisitesChecker;
class IDEIntegrationSetter;
class ProductUpdateChecker;
class PackageManager;
class SizeFilter;
class IFileReceiver;

class Installer : public IInstaller
{
    Q_OBJECT
public:
    // Loads and verifies the installer manifest; throws Core::CoreException when it cannot.
    Installer(const QString& installerManifestPath, QObject* parent = nullptr);
    ~Installer() override;

    // --- Construction and configuration loading
    Core::ReturnCode LoadConfigurationManifests() override;
    void LoadInstallerCache() override;
    void LoadPackage(const QString& path) override;
    void Reload() override;
    void SetLogDir(const QString& path);
    void SetConsoleMode(bool consoleMode) override;
    QString GetLogFolderPrefix() const override;
    bool GetAdminRightsRequired() const override;

    // --- Active product, mode and product loading
    void SetActiveProduct(Product* product);
    int SetActiveProduct(const QString& id, const QString& version,
        const QString& language) override;
    int SetActiveProduct(const QString& id, const QString& version, const QString& language,
        Core::InstallMode mode) override;
    void SetActiveProductFromModel(ProductUIModel* model, Core::InstallMode mode) override;
    void ClearActiveProduct() override;
    void GetActiveProductFromDownloadConfig(QString& id, QString& version,
        QString& language) override;
    void SetInstallerMode(Core::InstallMode mode) override;
    Core::InstallMode GetInstallMode() override;
    void LoadProductUnifiedPackages() override;

    // --- Running: start, completion and rollback
    void StartRollback() override;

    // --- Usage statistics and consent
    TSIPConsentStatus GetTSIPConsentStatus() const override;
    void SetTSIPConsentStatus(const TSIPConsentStatus& status) override;
    const QString& GetTSIPText() const override;
    const QString& GetTSIPPlainText() const override;

    // --- User logs
    QString GetUserLogFileLocation(const Index& index) const override;

    // --- Self-removal
    SelfRemover GetSelfRemover() override;

    // --- Texts, links, version and product updates
    const QString& GetEULAText() override;
    QString GetEulaFilename() const override;
    bool SaveEulaAs(const QString& path) const override;
    QStringList GetUserInterfaceErrors() const override;
    const QUrl& GetInstallationGuideLink() const override;
    const QUrl& GetGeneralDeveloperForumPage() const override;
    Core::Version GetInstallerVersion() override;
    void StartProductUpdateCheck() override;
    void StopProductUpdateCheck() override;
    bool GetProductUpdateCheckInProgress() override;
    void StartProductUpdateDownload(const Index& index) override;
    ExecutionStatus InstallProductUpdate(QStringList arguments, bool wait) override;
    void StopProductUpdate() override;

    // --- Network
    Proxy* GetProxy() override;
    void SetReplaceUrl(const QString& from, const QString& to) override;
    void CheckInternetConnection(const QString& url) override;
    bool ReturnInternetConnectionCheckResult(const QString& url) override;

    // --- Splash screen
    QString GetSplashScreen() const override;

    // --- Views of products and components
    std::unique_ptr<ProductUIModel> CreateProductModel(Product* product,
        bool withComponents) const override;
    std::unique_ptr<ProductUIModel> GetActiveProductModel() const override;
    QList<ComponentBaseInfo> GetProductsBaseInfo() const override;
    QList<ComponentBaseInfo> GetComponentsBaseInfo() const override;
    QList<std::shared_ptr<ProductUIModel>> GetInstalledProducts() const override;
    QString GetProductLocation(ProductUIModel* model) const override;
    bool IsActiveProductSet() const override;
    bool IsComponentInstalled(ComponentUIModel* model) const override;
    bool IsComponentSelected(ComponentUIModel* model) const override;
    bool IsTopLevelVisibleComponent(ComponentUIModel* model,
        const QVector<DataModel::DependencyType>& types) const override;
    bool IsComponentDisabled(ComponentUIModel* model) const override;
    QString GetComponentDisabledReasonBrief(ComponentUIModel* model) const override;
    QString GetComponentDisabledReasonFull(ComponentUIModel* model) const override;
    QStringList GetUpgradedVersions(const Index& index) const override;

    // --- Prerequisites
    void CheckPrerequisites(DataModel::PreRequisiteSequence sequence) override;
    void CheckPrerequisitesAfterComponentSelection() override;
    void CheckPrerequisitesBeforeInstall() override;
    void CheckPrerequisitesAfterLoading() override;
    const QList<PreRequisiteManager::PreRequisiteResult>& GetCriticalPrerequisites() const override;
    const QList<PreRequisiteManager::PreRequisiteResult>& GetWarningPrerequisites() const override;
    QList<PreRequisiteManager::PreRequisiteResult> GetPrerequisitesForActiveProduct(
        DataModel::PreRequisiteType type) const override;
    QList<PreRequisiteManager::PreRequisiteResult>
    GetPrerequisitesForSequence(DataModel::PreRequisiteSequence sequence,
        DataModel::PreRequisiteType type) const override;

    // --- Installation, download and cache locations
    QString GetActiveProductInstallationLocation() const override;
    QString GetActiveProductDownloadLocation() const override;
    void SetInstallationLocation(const QString& location) override;
    bool IsInstallationDirectoryLocked() const override;
    QString GetDownloadLocation() const override;
    void SetDownloadLocation(const QString& location) override;
    bool IsDownloadCacheLocationLocked() const override;
    QString GetDownloadCacheLocation() const override;
    void SetDownloadCacheLocation() override;
    bool SetDownloadCacheLocation(const QString& location) override;

    // --- Component selection and sizes
    void SelectComponent(const Index& index, const QList<Index>& parents) override;
    void SelectAllComponents() override;
    bool SelectComponentsByList(const QList<QString>& ids, QList<QString>& notFoundIds) override;
    void DeselectComponent(const Index& index) override;
    void TryToDeselectComponent(const Index& index, const QList<Index>& parentsToIgnore) override;
    int64_t GetDownloadTotalSizeEstimationInBytes() const override;
    int64_t GetInstallationSizeInBytes() const override;
    ComponentInclusiveSizes FetchComponentInclusiveSizes() const override;

    // --- IDE integration choices
    void UpdateIDEIntegrationAfterComponentSelection() override;
    QList<IDEType> GetAvailableIDETypes() const override;
    QString GetIDEName(IDEType type) const override;
    QString GetVisualStudioName(const QString& version) const override;
    QString GetVisualStudioBuildToolsName(const QString& version) const override;
    QList<Core::Version> GetCompleteVisualStudioVersions() const override;
    QList<Core::Version> GetIncompleteVisualStudioVersions() const override;
    QList<Core::Version> GetMissingVisualStudioVersions() const override;
    bool IsVisualStudioVersionSelected(const Core::Version& version) const override;
    void SetVisualStudioVersionSelected(const Core::Version& version, bool selected) override;
    QList<Core::Version> GetCompleteVisualStudioBuildToolsVersions() const override;
    bool IsVisualStudioBuildToolsVersionSelected(const Core::Version& version) const override;
    void SetVisualStudioBuildToolsVersionSelected(const Core::Version& version,
        bool selected) override;
    QList<Core::VersionRange> GetSupportedEclipseVersions() const override;
    QString GetEclipsePath() const override;
    void SetEclipsePath(const QString& path) override;
    DataModel::EclipseSource GetEclipseSource() const override;
    void SetEclipseSource(const DataModel::EclipseSource& source) override;
    bool IsEmbeddedEclipseAvailable() const override;
    QList<Core::VersionRange> GetSupportedXCodeVersions() const override;
    QString GetXCodePath() const override;
    void SetXCodePath(const QString& path) override;
    DataModel::XCodeSource GetXCodeSource() const override;
    void SetXCodeSource(const DataModel::XCodeSource& source) override;

public slots:
    void SendStatistics(TarvoInstaller::InstallClient::ExecutionStatus status) override;
    void SaveTSIPConsentStatusFile();
    void OpenUserLogFile() override;
    void CopyRemoveUserLogFiles(TarvoInstaller::InstallClient::ExecutionStatus status) override;
    void ProtectDirectories(TarvoInstaller::InstallClient::ExecutionStatus status);
    void StartInstallation() override;
    void ResumeInstallation() override;

private slots:
    void ProcessSetInstallationLocationResult(QString previousValue, QString requestedValue,
        TarvoInstaller::InstallClient::SetLocationStatus status);
    void ProcessPreRequisitesResults(TarvoInstaller::PreRequisiteManager::ExecutedPrerequisites
                                         prerequisitesResults,
        TarvoInstaller::DataModel::PreRequisiteSequence preRequisiteSequence);
    void UpdateComponentsSize();
    void ResetSizeFilter();
    void ProcessUpdateIDEIntegrationResults();

private:
    // --- Construction and configuration loading (private)
    void CreateWorkers();
    void Initialize();
    Package* CreatePackage(const QString& path);
    void LoadProductsFromPackage(Package* package);
    // The installer manifest's cache location (administrator or per-user value) rendered
    // and joined with the installer id; throws when a name cannot be resolved.
    QString GetInstallerCacheFolder() const;

    // --- Active product, mode and product loading (private)
    bool LoadActiveProductGraph();
    void ApplyDefaultFilters();
    void ApplyDownloadOnlySelection();

    // --- Running: start, completion and rollback (private)
    void StartStrategy();
    // A new strategy of the mode (none for modes without one) replaces the current one.
    void ReplaceStrategy(Core::InstallMode mode);
    void CalculateARPData();

    // --- Usage statistics and consent (private)
    QString GetTSIPConsentFilePath() const;
    void LoadTSIPConsentStatusFile();

    // --- User logs (private)
    void CopyUserLogFile();
    void RemoveUserLogFiles(ExecutionStatus status);

    // --- Views of products and components (private)
    // Appends the visible children of node down to depth, each component once (listed),
    // with its visible direct dependencies.
    void CollectVisibleChildren(ComponentNode* node, QList<std::shared_ptr<ComponentUIModel>>& list,
        std::set<Index>& listed, int depth) const;
    // Builds the product's graph first when it has none.
    void CollectUIVisibleComponents(Product* product,
        QList<std::shared_ptr<ComponentUIModel>>& list, int depth) const;
    void CollectComponentBaseInfoVisibleChildren(ComponentNode* node,
        QList<ComponentBaseInfo>& list, int depth) const;
    // The active graph's node with the model's key; throws InvalidOperationException.
    ComponentNode* getNodeForComponentModel(ComponentUIModel* model) const;

    // --- Prerequisites (private)
    // Whether a worker object receives the request signal; logs the operation when none does.
    bool HasWorker(const QMetaMethod& request, const char* operation) const;
    void ProcessPreRequisitesResultsSync(const PreRequisiteManager::ExecutedPrerequisites&
                                             prerequisitesResults,
        DataModel::PreRequisiteSequence preRequisiteSequence);

    // --- Installation, download and cache locations (private)

    // --- Component selection and sizes (private)
    // The active product's graph; throws InvalidOperationException without one.
    ComponentGraph* RequireActiveGraph() const;
    // Creates the size filter for the active product on first use, else gives it the
    // current download cache location.
    void PrepareSizeFilter(ComponentGraph* graph);

    // --- IDE integration choices (private)
    // The active product's package; throws InvalidOperationException without one.
    Package* RequireActivePackage() const;
    void FetchLatestEclipsePath();

    // --- Members, in the order of their destruction in reverse
    Core::InstallMode installMode = Core::InstallMode::None;
    QThread workerThread;
    std::atomic<bool> workerRequestPending{ false };
    // The product graph build on the global pool; it uses this session, so the session
    // waits for it before its members go.
    QFuture<bool> graphLoading;
    ComponentSelector* componentSelector = nullptr;
    InstallationDirectorySetter* installationDirectorySetter = nullptr;
    PreRequisitesChecker* preRequisitesChecker = nullptr;
    IDEIntegrationSetter* ideIntegrationSetter = nullptr;
    ProductUpdateChecker* productUpdateChecker = nullptr;
    QString installerManifestPath;
    std::unique_ptr<DataModel::InstallerManifest> installerManifest;
    std::shared_ptr<MetaVariables::MetaVariablesManager> metaVariablesManager;
    std::unique_ptr<UnifiedObjectsPool<Package>> packagesPool;
    std::unique_ptr<ProductsPool> productsPool;
    std::unique_ptr<PackageManager> packageManager;
    Product* activeProduct = nullptr;
    std::unique_ptr<InstallerState::BaseStrategy> installStrategy;
    // The strategy has been started once; the next start gets a fresh one of the mode.
    bool installStrategyUsed = false;
    std::unique_ptr<Core::DownloadManager::IDownloadManager> downloadManager;
    std::unique_ptr<Proxy> proxy;
    QString logDir;
    QString downloadLocation;
    QString packagePath;
    QString downloadCacheLocation;
    bool downloadCacheLocationLocked = false;
    std::unique_ptr<SizeFilter> sizeFilter;
    std::unique_ptr<IFileReceiver> fileReceiver;
    QString tsipText;
    QString tsipPlainText;
    QPair<QString, QString> eulaText;
    TSIPConsentStatus tsipConsentStatus = TSIPConsentStatus::Unknown;
    bool tsipConsentStatusUnsaved = false;
    QList<PreRequisiteManager::PreRequisiteResult> criticalPrerequisites;
    QList<PreRequisiteManager::PreRequisiteResult> warningPrerequisites;
    QUrl installationGuideLink;
    QUrl generalDeveloperForumPage;
    QString downloadLocationResult{ QLatin1String("") };

    // --- Members of the views of products and components

    // --- Members of the prerequisites

    // --- Members of the locations

    // --- Members of the component selection and sizes

    // --- Members of the IDE integration choices
};

// True when out received a "file:" URL or a "data:image/png;base64," reference; manager
// null: only embedded data counts.
bool readSplashscreenFromResource(const DataModel::MediaResource& resource, QString& out,
    MetaVariables::MetaVariablesManager* manager);

// Writes the IDE choices of the package to the user log and the main log.
void DumpIDEToUserLogFile(Package* package);

} // namespace InstallClient
} // namespace TarvoInstaller
