/*
 * Declares the abstract QObject that stands between the user interfaces and the install session:
 * pure virtual calls going in, Qt signals coming out. Queries return their answer directly, while
 * many changes return nothing and have signals instead, such as RequestComponentSelection, which
 * carries the component graph and the arguments, and ComponentsSelectionChanged. Code that drives
 * it therefore connects to the result signals before it calls an operation and reads the state
 * afterwards through the getters. Graphs, pools and packages cross in signals as raw pointers, so
 * whoever emits them keeps them alive until the receivers are done.
 */
#pragma once

// The one interface through which every front end drives the installer session. All
// operations are called on the main thread; every signal reaches the front ends there.
// Request signals are received by the session's worker objects on its worker thread.

#include "core/GlobalVariables.h"
#include "core/Version.h"
#include "core/VersionRange.h"
#include "datamodel/Display.h"
#include "datamodel/Enumerations.h"
#include "installclient/engine/InstallProgressInfo.h"
#include "installclient/engine/StatusNames.h"
#include "installclient/graph/GraphNode.h"
#include "installclient/graph/InstallationDirectorySetter.h"
#include "installclient/package/ExecutionStatus.h"
#include "installclient/package/IDEIntegrationData.h"
#include "installclient/package/Index.h"
#include "installclient/package/UnifiedObjectsPool.h"
#include "metavariables/MetaVariablesManager.h"
#include "prerequisites/PreRequisiteResult.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVector>

#include <cstdint>
#include <memory>

namespace TarvoInstaller {
namespace InstallClient {

// Declaring these names is enough for the signatures below, but a caller that receives one by
// value or in a smart pointer, for example from GetSelfRemover or CreateProductModel, has to
// include its full definition.
class Package;
class Product;
class ProductUIModel;
class ComponentUIModel;
struct ComponentBaseInfo;
class Proxy;
class SelfRemover;

using ProductsPool = UnifiedObjectsPool<Product>;
// Download and installation bytes of a component with its dependencies.
using ComponentInclusiveSizes = QMap<Index, QPair<int64_t, int64_t>>;

class IInstaller : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual std::unique_ptr<ProductUIModel> CreateProductModel(Product* product,
        bool withComponents) const = 0;
    virtual Core::ReturnCode LoadConfigurationManifests() = 0;
    virtual void LoadInstallerCache() = 0;
    virtual void LoadProductUnifiedPackages() = 0;
    virtual void StartProductUpdateCheck() = 0;
    virtual void StopProductUpdateCheck() = 0;
    virtual bool GetProductUpdateCheckInProgress() = 0;
    virtual void StartProductUpdateDownload(const Index& index) = 0;
    virtual ExecutionStatus InstallProductUpdate(QStringList arguments, bool wait) = 0;
    virtual void StopProductUpdate() = 0;
    virtual int64_t GetDownloadTotalSizeEstimationInBytes() const = 0;
    virtual int64_t GetInstallationSizeInBytes() const = 0;
    // The texts returned by reference must sit in storage that outlives the call, so an
    // implementation cannot build them as a local and return that.
    virtual const QString& GetTSIPText() const = 0;
    virtual const QString& GetTSIPPlainText() const = 0;
    virtual const QString& GetEULAText() = 0;
    virtual QStringList GetUserInterfaceErrors() const = 0;
    virtual const QUrl& GetInstallationGuideLink() const = 0;
    virtual const QUrl& GetGeneralDeveloperForumPage() const = 0;
    virtual QString GetSplashScreen() const = 0;
    virtual std::unique_ptr<ProductUIModel> GetActiveProductModel() const = 0;
    virtual void SetActiveProductFromModel(ProductUIModel* model, Core::InstallMode mode) = 0;
    // Written as an overload and not as a default mode: a default argument of a virtual method
    // follows the static type of the pointer, whereas an override decides for itself which mode a
    // call without one gets.
    virtual int SetActiveProduct(const QString& id, const QString& version,
        const QString& language) = 0;
    virtual int SetActiveProduct(const QString& id, const QString& version, const QString& language,
        Core::InstallMode mode) = 0;
    virtual void ClearActiveProduct() = 0;
    // The id, version and language come back through the references, with no success flag. Pass in
    // empty strings to be able to tell afterwards whether anything was filled in.
    virtual void GetActiveProductFromDownloadConfig(QString& id, QString& version,
        QString& language) = 0;
    virtual QString GetActiveProductInstallationLocation() const = 0;
    virtual QString GetActiveProductDownloadLocation() const = 0;
    // Gives no result. InstallationLocationProcessed carries a status with the previous and the
    // requested value, so its receiver can put the old path back on screen after a refusal.
    virtual void SetInstallationLocation(const QString& location) = 0;
    virtual bool IsInstallationDirectoryLocked() const = 0;
    // The same index and parents appear in RequestComponentSelection, which is handled on the
    // worker thread. Do not count on the new selection when the call returns;
    // ComponentsSelectionChanged is the signal to wait for.
    virtual void SelectComponent(const Index& index, const QList<Index>& parents) = 0;
    virtual void SelectAllComponents() = 0;
    virtual bool SelectComponentsByList(const QList<QString>& ids, QList<QString>& notFoundIds) = 0;
    virtual void DeselectComponent(const Index& index) = 0;
    // Differs from DeselectComponent in the parents to ignore, and its outcome has a signal of its
    // own: ComponentsDeselectionTried lists the required parents apart from the recommended and
    // optional ones, so a front end can treat the two groups differently.
    virtual void TryToDeselectComponent(const Index& index,
        const QList<Index>& parentsToIgnore) = 0;
    virtual QString GetDownloadLocation() const = 0;
    virtual void SetDownloadLocation(const QString& location) = 0;
    virtual bool IsDownloadCacheLocationLocked() const = 0;
    virtual QString GetDownloadCacheLocation() const = 0;
    virtual void SetDownloadCacheLocation() = 0;
    virtual bool SetDownloadCacheLocation(const QString& location) = 0;
    virtual TSIPConsentStatus GetTSIPConsentStatus() const = 0;
    virtual void SetTSIPConsentStatus(const TSIPConsentStatus& status) = 0;
    virtual QList<ComponentBaseInfo> GetProductsBaseInfo() const = 0;
    virtual QList<ComponentBaseInfo> GetComponentsBaseInfo() const = 0;
    virtual QString GetLogFolderPrefix() const = 0;
    virtual bool GetAdminRightsRequired() const = 0;
    virtual Proxy* GetProxy() = 0;
    virtual void SetReplaceUrl(const QString& from, const QString& to) = 0;
    virtual void CheckPrerequisites(DataModel::PreRequisiteSequence sequence) = 0;
    virtual void CheckPrerequisitesAfterComponentSelection() = 0;
    virtual void CheckPrerequisitesBeforeInstall() = 0;
    virtual void CheckPrerequisitesAfterLoading() = 0;
    virtual void StartRollback() = 0;
    // The answer comes as connectionOk or connectionFailed. Neither names the url, so with two
    // checks under way a receiver cannot tell which one finished.
    virtual void CheckInternetConnection(const QString& url) = 0;
    virtual bool ReturnInternetConnectionCheckResult(const QString& url) = 0;
    virtual Core::InstallMode GetInstallMode() = 0;
    virtual SelfRemover GetSelfRemover() = 0;
    virtual Core::Version GetInstallerVersion() = 0;
    virtual const QList<PreRequisiteManager::PreRequisiteResult>&
    GetCriticalPrerequisites() const = 0;
    virtual const QList<PreRequisiteManager::PreRequisiteResult>&
    GetWarningPrerequisites() const = 0;
    // These two queries return lists by value, so a caller's copy stays as it was; the two above
    // return references, whose contents can change when the installer's own lists do.
    virtual QList<PreRequisiteManager::PreRequisiteResult> GetPrerequisitesForActiveProduct(
        DataModel::PreRequisiteType type) const = 0;
    virtual QList<PreRequisiteManager::PreRequisiteResult>
    GetPrerequisitesForSequence(DataModel::PreRequisiteSequence sequence,
        DataModel::PreRequisiteType type) const = 0;
    virtual QList<std::shared_ptr<ProductUIModel>> GetInstalledProducts() const = 0;
    virtual QString GetProductLocation(ProductUIModel* model) const = 0;
    virtual bool IsActiveProductSet() const = 0;
    virtual QString GetUserLogFileLocation(const Index& index) const = 0;
    virtual bool IsComponentInstalled(ComponentUIModel* model) const = 0;
    virtual bool IsComponentSelected(ComponentUIModel* model) const = 0;
    virtual bool IsTopLevelVisibleComponent(ComponentUIModel* model,
        const QVector<DataModel::DependencyType>& types) const = 0;
    virtual bool IsComponentDisabled(ComponentUIModel* model) const = 0;
    virtual QString GetComponentDisabledReasonBrief(ComponentUIModel* model) const = 0;
    virtual QString GetComponentDisabledReasonFull(ComponentUIModel* model) const = 0;
    // In each pair, first is the download size and second the installation size, the order
    // ComponentUIModel::UpdateSize takes, so a pair of 100 and 300 goes in as UpdateSize(100,
    // 300).
    virtual ComponentInclusiveSizes FetchComponentInclusiveSizes() const = 0;
    virtual QStringList GetUpgradedVersions(const Index& index) const = 0;
    virtual void SetConsoleMode(bool consoleMode) = 0;
    virtual void SetInstallerMode(Core::InstallMode mode) = 0;
    // Throws Core::CoreException when the folder holds no valid package.
    virtual void LoadPackage(const QString& path) = 0;
    virtual void Reload() = 0;
    virtual bool SaveEulaAs(const QString& path) const = 0;
    virtual QString GetEulaFilename() const = 0;
    virtual void UpdateIDEIntegrationAfterComponentSelection() = 0;
    virtual QList<IDEType> GetAvailableIDETypes() const = 0;
    virtual QString GetIDEName(IDEType type) const = 0;
    virtual QString GetVisualStudioName(const QString& version) const = 0;
    virtual QString GetVisualStudioBuildToolsName(const QString& version) const = 0;
    virtual QList<Core::Version> GetCompleteVisualStudioVersions() const = 0;
    virtual QList<Core::Version> GetIncompleteVisualStudioVersions() const = 0;
    virtual QList<Core::Version> GetMissingVisualStudioVersions() const = 0;
    virtual bool IsVisualStudioVersionSelected(const Core::Version& version) const = 0;
    // One call both selects and clears: the flag is the new state, not a toggle, so repeating a
    // call with the same arguments asks for the same state.
    virtual void SetVisualStudioVersionSelected(const Core::Version& version, bool selected) = 0;
    virtual QList<Core::Version> GetCompleteVisualStudioBuildToolsVersions() const = 0;
    virtual bool IsVisualStudioBuildToolsVersionSelected(const Core::Version& version) const = 0;
    virtual void SetVisualStudioBuildToolsVersionSelected(const Core::Version& version,
        bool selected) = 0;
    virtual QList<Core::VersionRange> GetSupportedEclipseVersions() const = 0;
    virtual QString GetEclipsePath() const = 0;
    // A bad path cannot be reported as a result: eclipsePathRejected carries the message, so
    // connect to it before calling.
    virtual void SetEclipsePath(const QString& path) = 0;
    virtual DataModel::EclipseSource GetEclipseSource() const = 0;
    virtual void SetEclipseSource(const DataModel::EclipseSource& source) = 0;
    virtual bool IsEmbeddedEclipseAvailable() const = 0;
    virtual QList<Core::VersionRange> GetSupportedXCodeVersions() const = 0;
    virtual QString GetXCodePath() const = 0;
    virtual void SetXCodePath(const QString& path) = 0;
    virtual DataModel::XCodeSource GetXCodeSource() const = 0;
    virtual void SetXCodeSource(const DataModel::XCodeSource& source) = 0;

public slots:
    // Slots and signals spell their parameter types with the full namespace. Qt matches
    // string-based connections and queued argument types by name, so a shortened type here would
    // no longer match installationCompleted.
    virtual void SendStatistics(TarvoInstaller::InstallClient::ExecutionStatus status) = 0;
    virtual void OpenUserLogFile() = 0;
    virtual void CopyRemoveUserLogFiles(TarvoInstaller::InstallClient::ExecutionStatus status) = 0;
    virtual void StartInstallation() = 0;
    virtual void ResumeInstallation() = 0;

signals:
    void LoadProductUnifiedPackagesComplete(bool result);
    void currentProductChanged();
    // A queued connection copies the pointer and not the graph, so the graph must stay alive until
    // the worker has handled the request. installDirValue is copied.
    void InstallationDirectorySetRequested(TarvoInstaller::InstallClient::ComponentGraph* graph,
        QString installDirValue);
    void InstallationLocationProcessed(TarvoInstaller::InstallClient::SetLocationStatus status,
        QString previousValue, QString requestedValue);
    void InstallationLocationChanged();
    void DownloadLocationProcessed(TarvoInstaller::InstallClient::SetLocationStatus status,
        QString requestedValue);
    void DownloadLocationChanged();
    void tsipConsentStatusChanged();
    void installModeChanged();
    void CheckForProductUpdateInProgressChanged();
    void PreRequisitesCheckAfterComponentSelection(
        TarvoInstaller::MetaVariables::MetaVariablesManager* metaVariablesManager,
        TarvoInstaller::InstallClient::ComponentGraph* componentGraph,
        TarvoInstaller::Core::InstallMode installMode);
    // directorySizes travels as a value and is a snapshot for the receiver, while the variables
    // manager and the graph are shared with the sender and must not be changed by both threads at
    // once.
    void PreRequisitesCheckBeforeInstall(TarvoInstaller::MetaVariables::MetaVariablesManager*
                                             metaVariablesManager,
        TarvoInstaller::InstallClient::ComponentGraph* componentGraph,
        TarvoInstaller::Core::InstallMode installMode, QHash<QString, int64_t> directorySizes);
    // Names only the sequence; the results are fetched afterwards with
    // GetPrerequisitesForSequence.
    void PrerequisitesChecked(TarvoInstaller::DataModel::PreRequisiteSequence sequence);
    void DownloadProgress(qulonglong current, qulonglong total, qulonglong speed);
    void FileIntegrityCheckProgress(QString filePath, int progress);
    void StatisticsSendingCalled();
    void connectionOk();
    void connectionFailed();
    void PayloadDownloadFailed(QString url);
    void ReadyToStartInstallation(QStringList operations);
    // The shared_ptr keeps the progress object alive while the event is still queued, even if the
    // sender has dropped its own.
    void installOperationStarted(
        std::shared_ptr<TarvoInstaller::InstallClient::IInstallProgressInfo> progressInfo,
        bool disableRollback);
    void installationCompleted(TarvoInstaller::InstallClient::ExecutionStatus status);
    void rollbackUnavailable();
    void installedProductsChanged();
    void RequestComponentSelection(TarvoInstaller::InstallClient::ComponentGraph* graph,
        TarvoInstaller::InstallClient::Index nodeToSelect,
        QList<TarvoInstaller::InstallClient::Index> parentsToSelect);
    void RequestAllComponentsSelection(TarvoInstaller::InstallClient::ComponentGraph* graph);
    void RequestComponentDeselection(TarvoInstaller::InstallClient::ComponentGraph* graph,
        TarvoInstaller::InstallClient::Index nodeToDeselect);
    void TryComponentDeselection(TarvoInstaller::InstallClient::ComponentGraph* graph,
        TarvoInstaller::InstallClient::Index nodeToDeselect,
        QList<TarvoInstaller::InstallClient::Index> parentsToIgnore);
    void ComponentsSelectionChanged();
    void ComponentsDeselectionTried(TarvoInstaller::InstallClient::Index component,
        QList<TarvoInstaller::InstallClient::Index> requiredParents,
        QList<TarvoInstaller::InstallClient::Index> recommendedAndOptionalParents);
    void ComponentsSizeChanged();
    void StartCheckOfProductUpdate(TarvoInstaller::InstallClient::ProductsPool* productsPool);
    void StopCheckOfProductUpdate();
    void StartOfProductUpdateDownload(TarvoInstaller::InstallClient::Index index);
    void StopOfProductUpdateDownload();
    void StartOfProductUpdateInstallation();
    // The unnamed map pairs each product index with its display texts. QMap sorts by key, so Index
    // needs a less-than operator.
    void CheckOfProductUpdateFinished(TarvoInstaller::InstallClient::ExecutionStatus status,
        QMap<TarvoInstaller::InstallClient::Index, TarvoInstaller::DataModel::Display>);
    void ProductUpdateFinished(TarvoInstaller::InstallClient::ExecutionStatus status);
    void
    SetIDEIntegrationAfterComponentSelection(TarvoInstaller::InstallClient::ComponentGraph* graph,
        TarvoInstaller::Core::InstallMode installMode,
        TarvoInstaller::InstallClient::Package* package);
    void ideIntegrationUpdated();
    void eclipsePathChanged();
    void eclipsePathProcessed();
    void eclipsePathRejected(QString message);
    void xcodePathChanged();
    void xcodePathRejected(QString message);
    void eclipseSourceChanged();
    void xcodeSourceChanged();
    void selectedVisualStudioVersionsChanged();
    void selectedVisualStudioBuildToolsVersionsChanged();
    // Declared const so that const methods can emit it: a signal is an ordinary member function to
    // the compiler.
    void ProductDataLoadingStarted() const;
};

} // namespace InstallClient
} // namespace TarvoInstaller

// Has to stand outside every namespace and name the type in full. It lets the pool pointer of
// StartCheckOfProductUpdate be stored in a QVariant and carried by a queued connection.
Q_DECLARE_METATYPE(TarvoInstaller::InstallClient::ProductsPool*)
