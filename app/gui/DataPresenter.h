/*
 * Puts one installer session in front of QML through properties with notify signals, invokable
 * methods and item models held as members. A page's action enters through an invokable or a
 * property setter and is passed on to the raw installer pointer; its effects can come back through
 * the private slots, which emit signals so that bindings read again. Component rows sent by pages
 * are resolved in topLevelComponents, while installer keys are resolved in componentsModel. One of
 * the ConfigurePageSequence methods has to build the page sequence before OnComponentSelectionMade
 * runs, because that path reads the next page from stepsModel to choose the prerequisite checks.
 */
#pragma once

// The one object, installerData, through which the QML pages reach the installer session:
// the session's state as properties and models, its signals turned into QML signals, and
// every user action of the pages as an invokable. It never owns the installer and never
// throws: a failing installer call is logged and answered with an empty value.

#include "app/gui/ComponentsLevelFilterModel.h"
#include "app/gui/ComponentsModel.h"
#include "app/gui/ComponentsSelectionFilterModel.h"
#include "app/gui/InstalledProductsFilterModel.h"
#include "app/gui/InstalledProductsModel.h"
#include "app/gui/InstallerPage.h"
#include "app/gui/StepsFilterModel.h"
#include "app/gui/StepsModel.h"
#include "app/gui/UrlOpener.h"
#include "core/GlobalVariables.h"
#include "core/VersionRange.h"
#include "datamodel/Display.h"
#include "datamodel/Enumerations.h"
#include "installclient/ComponentUIModel.h"
#include "installclient/ProductUIModel.h"
#include "installclient/Proxy.h"
#include "installclient/engine/InstallProgressInfo.h"
#include "installclient/engine/StatusNames.h"
#include "installclient/graph/InstallationDirectorySetter.h"
#include "installclient/package/ExecutionStatus.h"
#include "installclient/package/Index.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QVector>

#include <memory>

namespace TarvoInstaller {
namespace InstallClient {

// A forward declaration is enough while this header only stores and passes the pointer; a source
// file that calls the installer must include installclient/IInstaller.h itself.
class IInstaller;

namespace UI {

// Types in the properties, signals and invokables are written with their full namespaces because
// moc records them as text, and QML looks them up under that text. Several properties share one
// notify signal: a single currentProductChanged makes bindings re-read InstallDirLocked,
// EULAProvided, CurrentProduct and both models of the current product's components. Emit such a
// signal only after all the state behind it is updated, or a binding picks up a mix of old and
// new. Properties marked CONSTANT are not re-read by bindings, so their getters must keep giving
// the same answer.
class DataPresenter : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool EulaAccepted MEMBER EulaAccepted NOTIFY eulaAcceptedChanged)
    Q_PROPERTY(QString InstallationLocation READ GetInstallationLocation WRITE
            SetInstallationLocation NOTIFY installationLocationChanged)
    Q_PROPERTY(QString DownloadLocation READ GetDownloadLocation WRITE SetDownloadLocation NOTIFY
            downloadLocationChanged)
    Q_PROPERTY(bool EclipseSupport READ IsEclipseSupported CONSTANT)
    Q_PROPERTY(bool XCodeSupport READ IsXCodeSupported CONSTANT)
    Q_PROPERTY(QString SupportedEclipseVersions READ GetSupportedEclipseVersions CONSTANT)
    Q_PROPERTY(QString SupportedXcodeVersions READ GetSupportedXcodeVersions CONSTANT)
    Q_PROPERTY(
        QString EclipsePath READ GetEclipsePath WRITE SetEclipsePath NOTIFY eclipsePathChanged)
    Q_PROPERTY(QString XCodePath READ GetXCodePath WRITE SetXCodePath NOTIFY xcodePathChanged)
    Q_PROPERTY(TarvoInstaller::DataModel::EclipseSource EclipseSource READ GetEclipseSource WRITE
            SetEclipseSource NOTIFY eclipseSourceChanged)
    Q_PROPERTY(TarvoInstaller::DataModel::XCodeSource XCodeSource READ GetXCodeSource WRITE
            SetXCodeSource NOTIFY xcodeSourceChanged)
    Q_PROPERTY(int TSIPConsentStatus READ GetTSIPConsentStatusValue WRITE SetTSIPConsentStatusValue
            NOTIFY tsipConsentStatusChanged)
    Q_PROPERTY(QString InstallationSize READ GetInstallationSize NOTIFY installationSizeChanged)
    Q_PROPERTY(QString DownloadTotalSize READ GetDownloadTotalSize NOTIFY downloadSizeChanged)
    Q_PROPERTY(bool ZeroDownloadTotalSize READ IsZeroDownloadTotalSize NOTIFY downloadSizeChanged)
    Q_PROPERTY(TarvoInstaller::InstallClient::ProxyConfiguration ProxyMode READ GetProxyMode WRITE
            SetProxyMode NOTIFY proxyModeChanged)
    Q_PROPERTY(QUrl InstallationGuideLink READ GetInstallationGuideLink CONSTANT)
    Q_PROPERTY(QUrl GeneralDeveloperForumPage READ GetGeneralDeveloperForumPage CONSTANT)
    Q_PROPERTY(QUrl FAQsLink READ GetFAQsLink CONSTANT)
    Q_PROPERTY(TarvoInstaller::Core::InstallMode CurrentMode READ GetCurrentMode WRITE
            SetCurrentMode NOTIFY installModeChanged)
    Q_PROPERTY(bool ValidComponentsSelection READ IsValidComponentSelection NOTIFY
            componentsSelectionChanged)
    Q_PROPERTY(bool ValidIDESelection READ IsValidIDESelection NOTIFY ideSelectionChanged)
    Q_PROPERTY(QString CustomEclipseError READ GetCustomEclipseError NOTIFY ideSelectionChanged)
    Q_PROPERTY(QString CustomXcodeError READ GetCustomXcodeError NOTIFY ideSelectionChanged)
    Q_PROPERTY(bool InstallDirLocked READ IsInstallDirLocked NOTIFY currentProductChanged)
    Q_PROPERTY(
        int CurrentOperationIndex READ GetCurrentOperationIndex NOTIFY currentOperationIndexChanged)
    Q_PROPERTY(bool LinuxDialogOpen MEMBER LinuxDialogOpen NOTIFY linuxDialogOpenChanged)
    Q_PROPERTY(bool ProductUpdatesCheckInProgress READ IsProductUpdatesCheckInProgress WRITE
            SetProductUpdatesCheck NOTIFY productUpdatesCheckStatusChanged)
    Q_PROPERTY(bool InstallActionInProgress READ IsInstallActionInProgress WRITE
            SetInstallActionInProgress NOTIFY installActionInProgressChanged)
    Q_PROPERTY(bool RollbackAvailable READ IsRollbackAvailable WRITE SetRollbackAvailable NOTIFY
            rollbackAvailableChanged)
    Q_PROPERTY(bool EULAProvided READ IsEULAProvided NOTIFY currentProductChanged)
    Q_PROPERTY(bool IsRecommendedInstallation MEMBER IsRecommendedInstallation NOTIFY
            isRecommendedInstallationChanged)
    Q_PROPERTY(TarvoInstaller::InstallClient::ProductUIModel* CurrentProduct READ GetCurrentProduct
            NOTIFY currentProductChanged)
    Q_PROPERTY(TarvoInstaller::InstallClient::UI::ComponentsSelectionFilterModel* SelectedComponents
            READ GetSelectedComponents NOTIFY installationSummaryModelChanged)
    Q_PROPERTY(TarvoInstaller::InstallClient::UI::ComponentsModel* CurrentProductComponents READ
            GetCurrentProductComponents NOTIFY currentProductChanged)
    Q_PROPERTY(TarvoInstaller::InstallClient::UI::ComponentsLevelFilterModel*
            CurrentProductTopLevelComponents READ GetCurrentProductTopLevelComponents NOTIFY
                currentProductChanged)
    Q_PROPERTY(
        QStringList CriticalPrerequisites READ GetCriticalPrerequisites NOTIFY prerequisitesChanged)
    Q_PROPERTY(
        QStringList WarningPrerequisites READ GetWarningPrerequisites NOTIFY prerequisitesChanged)
    Q_PROPERTY(TarvoInstaller::InstallClient::UI::InstalledProductsFilterModel* InstalledProducts
            READ GetInstalledProducts NOTIFY installedProductsChanged)
    Q_PROPERTY(TarvoInstaller::InstallClient::UI::StepsFilterModel* WizardSteps READ GetSteps NOTIFY
            wizardStepsChanged)

public:
    // The ordered prerequisite checks of the wizard: one moment asked at a time, the
    // installer's answer awaited, the failed checks collected as messages.
    class PrerequisitesController
    {
    public:
        // Keeps the raw pointer without owning it, so the installer must outlive the controller.
        // It is explicit so that an IInstaller pointer is not silently converted into a
        // controller.
        explicit PrerequisitesController(IInstaller* installer);

        void Reset(const QList<DataModel::PreRequisiteSequence>& checklist);
        void Restart();
        void Advance();
        bool IsFinished() const;
        bool IsCurrent(DataModel::PreRequisiteSequence sequence) const;
        void CheckCurrent();
        void AppendMessages(DataModel::PreRequisiteSequence sequence);
        bool AreAfterLoadingPrerequisitesPresent() const { return afterLoadingPresent; }
        // Hands out a reference to the live list, as does the getter below; copy it if it must
        // survive a later change. The presenter's getters of the same names return copies instead,
        // which is the form the QML properties use.
        const QStringList& GetCriticalPrerequisites() const { return critical; }
        const QStringList& GetWarningPrerequisites() const { return warnings; }
        bool IsInstallationAllowed() const;

    private:
        QList<DataModel::PreRequisiteSequence> checklist;
        // Starts at 0, which is the first entry of a filled checklist but already past the end of
        // the empty one a new controller holds.
        int current = 0;
        IInstaller* installer;
        QStringList critical;
        QStringList warnings;
        bool afterLoadingPresent = false;
    };

    // Plain value holder for the manual proxy settings. The strings start empty and the port at 0,
    // so a reader can meet a half-filled set while the four values are still being entered one by
    // one.
    struct ProxyParameters
    {
        QString server;
        int port = 0;
        QString login;
        QString password;
    };

    // The installer must be non-null and must outlive the presenter: the component methods call
    // through the pointer without testing it, and prerequisitesController depends on an installer
    // too. The parent, if given, owns the presenter in the usual QObject way.
    DataPresenter(IInstaller* installer, QObject* parent = nullptr);
    ~DataPresenter() override;
    // QML holds the addresses of the member models, so a copy would have models of its own that no
    // page is watching.
    DataPresenter(const DataPresenter&) = delete;
    DataPresenter& operator=(const DataPresenter&) = delete;

    // Locations
    QString GetInstallationLocation() const;
    QString GetDownloadLocation() const;
    // IDE integration
    bool IsEclipseSupported() const;
    bool IsXCodeSupported() const;
    QString GetSupportedEclipseVersions() const;
    QString GetSupportedXcodeVersions() const;
    QString GetEclipsePath() const;
    QString GetXCodePath() const;
    DataModel::EclipseSource GetEclipseSource() const;
    DataModel::XCodeSource GetXCodeSource() const;
    bool IsValidIDESelection() const;
    QString GetCustomEclipseError() const { return CustomEclipseError; }
    QString GetCustomXcodeError() const { return CustomXcodeError; }
    // Consent
    InstallClient::TSIPConsentStatus GetTSIPConsentStatus() const;
    // The property is typed int, so the enum is cast here on the way out, and
    // SetTSIPConsentStatusValue takes an int on the way in. C++ code and invokable calls can use
    // the enum forms instead.
    int GetTSIPConsentStatusValue() const { return static_cast<int>(GetTSIPConsentStatus()); }
    void SetTSIPConsentStatusValue(int status);
    // Sizes and links
    QString GetInstallationSize() const;
    QString GetDownloadTotalSize() const;
    bool IsZeroDownloadTotalSize() const;
    ProxyConfiguration GetProxyMode() const { return ProxyMode; }
    // A reference to the presenter's own struct, so later changes to the proxy fields show through
    // it.
    const ProxyParameters& GetProxyParameters() const { return proxyParameters; }
    QUrl GetInstallationGuideLink() const;
    QUrl GetGeneralDeveloperForumPage() const;
    // Answers with the forum page, so the FAQsLink and GeneralDeveloperForumPage properties hold
    // the same URL.
    QUrl GetFAQsLink() const { return GetGeneralDeveloperForumPage(); }
    // Run state
    Core::InstallMode GetCurrentMode() const;
    bool IsValidComponentSelection() const;
    bool IsInstallDirLocked() const;
    bool IsProductUpdatesCheckInProgress() const;
    void SetProductUpdatesCheck(bool inProgress);
    bool IsInstallActionInProgress() const { return InstallActionInProgress; }
    void SetInstallActionInProgress(bool inProgress);
    bool IsRollbackAvailable() const { return RollbackAvailable; }
    void SetRollbackAvailable(bool available);
    bool IsEULAProvided() const;
    // Models
    ProductUIModel* GetCurrentProduct() const { return currentProduct.get(); }
    // Returns the address of a member, as do the other model getters except GetCurrentProduct. The
    // pointer therefore stays the same for the presenter's whole life and is not null; what
    // changes is the content of the model behind it. Callers must not delete it.
    ComponentsSelectionFilterModel* GetSelectedComponents() { return &selectedComponents; }
    ComponentsModel* GetCurrentProductComponents() { return &componentsModel; }
    ComponentsLevelFilterModel* GetCurrentProductTopLevelComponents()
    {
        return &topLevelComponents;
    }
    QStringList GetCriticalPrerequisites() const;
    QStringList GetWarningPrerequisites() const;
    InstalledProductsFilterModel* GetInstalledProducts() { return &installedProductsFilter; }
    StepsFilterModel* GetSteps() { return &stepsFilter; }
    // The page sequence behind the step window.
    const StepsModel& GetStepsModel() const { return stepsModel; }

    // Fixed at 1.0, so a length multiplied by it is unchanged: 24 * 1.0 = 24.
    Q_INVOKABLE double GetScaleFactor() const { return 1.0; }
    // A method and not a property, so there is no notify signal: a binding that calls it is not
    // evaluated again because of this value.
    Q_INVOKABLE bool IsOfflineMode() const { return offlineMode; }
    Q_INVOKABLE bool IsMostRecentlyInstalled(
        TarvoInstaller::InstallClient::ProductUIModel* product) const;
    Q_INVOKABLE bool HasInfoLink(TarvoInstaller::InstallClient::ProductUIModel* product) const;
    Q_INVOKABLE QUrl GetInfoLink(TarvoInstaller::InstallClient::ProductUIModel* product) const;
    Q_INVOKABLE bool OpenExternalUrl(QUrl url) const;
    // The integers are rows of topLevelComponents, not of componentsModel. They are translated to
    // installer keys before the installer is called, and a row without a component is logged and
    // dropped.
    Q_INVOKABLE void
    TryDeselectComponentByData(TarvoInstaller::InstallClient::ComponentUIModel* component,
        QList<int> ignoredParentIndecies);
    Q_INVOKABLE void TryDeselectComponentByIndexInProduct(int componentIndex);
    // Accepts the list that notifyAboutDependencies delivers, including null entries, which are
    // logged and skipped.
    Q_INVOKABLE void DeselectComponents(
        const QList<TarvoInstaller::InstallClient::ComponentUIModel*>& componentsToRemove);
    Q_INVOKABLE void
    SelectComponentByData(TarvoInstaller::InstallClient::ComponentUIModel* component,
        QList<int> parentsToAlsoSelect);
    Q_INVOKABLE void SelectComponentByIndexInProduct(int componentIndex);
    Q_INVOKABLE bool IsComponentSelected(
        TarvoInstaller::InstallClient::ComponentUIModel* component) const;
    Q_INVOKABLE bool IsComponentInstalled(int componentIndex) const;
    // Overloaded on row and on component pointer, like GetComponentDisabledReasonBrief. In C++ a
    // literal 0 picks the row version, because an exact int match beats the conversion to a null
    // pointer; nullptr picks the pointer version and gives false.
    Q_INVOKABLE bool IsComponentDisabled(int componentIndex) const;
    Q_INVOKABLE bool IsComponentDisabled(
        TarvoInstaller::InstallClient::ComponentUIModel* component) const;
    Q_INVOKABLE QString GetComponentDisabledReasonBrief(
        TarvoInstaller::InstallClient::ComponentUIModel* component) const;
    Q_INVOKABLE QString GetComponentDisabledReasonBrief(int componentIndex) const;
    Q_INVOKABLE QString GetComponentDisabledReasonFull(int componentIndex) const;
    Q_INVOKABLE void OpenUserLog(TarvoInstaller::InstallClient::ProductUIModel* product) const;
    Q_INVOKABLE QStringList GetUserErrors() const;
    Q_INVOKABLE void OpenInstallLocation(
        TarvoInstaller::InstallClient::ProductUIModel* product) const;
    Q_INVOKABLE QString GetInstallLocation(
        TarvoInstaller::InstallClient::ProductUIModel* product) const;
    Q_INVOKABLE QStringList GetIDEIntegrationList() const;
    Q_INVOKABLE bool IsIDEIntegrationAvailable() const;
    Q_INVOKABLE QStringList GetCompleteVisualStudioVersions() const;
    Q_INVOKABLE QStringList GetIncompleteVisualStudioVersions() const;
    Q_INVOKABLE QStringList GetMissingVisualStudioVersions() const;
    Q_INVOKABLE QStringList GetCompleteVisualStudioBuildToolsVersions() const;
    Q_INVOKABLE QString GetVisualStudioName(const QString& version) const;
    Q_INVOKABLE QString GetVisualStudioBuildToolsName(const QString& version) const;
    Q_INVOKABLE bool IsEmbeddedEclipseAvailable() const;
    Q_INVOKABLE bool IsVisualStudioVersionSelected(const QString& version) const;
    Q_INVOKABLE bool IsVisualStudioBuildToolsVersionSelected(const QString& version) const;
    Q_INVOKABLE int GetCurrentOperationIndex() const;
    Q_INVOKABLE bool DoPrerequisitesAllowInstallation() const;
    // Each of the three ConfigurePageSequence calls builds the steps for its own entry point and
    // takes the IDE page into account through isIDEPageVisible. They differ in the recommended
    // flag: the dashboard clears it, the welcome page sets it to the opposite of isCustomInstall,
    // and startup leaves it alone.
    Q_INVOKABLE void ConfigurePageSequenceFromDashboard(TarvoInstaller::Core::InstallMode mode);
    Q_INVOKABLE void ConfigurePageSequenceFromStartup(TarvoInstaller::Core::InstallMode mode);
    Q_INVOKABLE void ConfigurePageSequenceFromWelcome(TarvoInstaller::Core::InstallMode mode,
        bool isCustomInstall);
    // Accepts a null product: the installer is still told about it together with the mode, but no
    // packages are loaded.
    Q_INVOKABLE void StartProductAction(TarvoInstaller::InstallClient::ProductUIModel* product,
        TarvoInstaller::Core::InstallMode mode);
    Q_INVOKABLE QUrl GetFileDialogDefaultFolder() const;
    Q_INVOKABLE QString GetEULAText() const;
    Q_INVOKABLE QString GetTSIPText() const;
    Q_INVOKABLE void DownloadProductUpdate(
        TarvoInstaller::InstallClient::ProductUIModel* currentProduct);
    Q_INVOKABLE void CancelDownloadProductUpdate();
    // False when the newer installer could not be started; the window then stays open.
    Q_INVOKABLE bool RestartWithUpdate();
    Q_INVOKABLE void ClearIDEErrors();
    // This setter and those for the locations, IDE paths, IDE sources and proxy mode are both the
    // WRITE accessor of a property and invokable. Assigning the property and calling the method
    // therefore run the same code.
    Q_INVOKABLE void SetCurrentMode(TarvoInstaller::Core::InstallMode mode);
    Q_INVOKABLE void SetInstallationLocation(const QString& value);
    Q_INVOKABLE void SetDownloadLocation(const QString& value);
    Q_INVOKABLE void SetEclipsePath(const QString& value);
    Q_INVOKABLE void SetXCodePath(const QString& value);
    Q_INVOKABLE void SetEclipseSource(TarvoInstaller::DataModel::EclipseSource value);
    Q_INVOKABLE void SetXCodeSource(TarvoInstaller::DataModel::XCodeSource value);
    Q_INVOKABLE void SetVisualStudioVersionSelected(const QString& version, bool selected);
    Q_INVOKABLE void SetVisualStudioBuildToolsVersionSelected(const QString& version,
        bool selected);
    Q_INVOKABLE void SetTSIPConsentStatus(TarvoInstaller::InstallClient::TSIPConsentStatus status);
    Q_INVOKABLE void SetProxyServer(const QString& value);
    Q_INVOKABLE void SetProxyPort(const int& value);
    Q_INVOKABLE void SetProxyLogin(const QString& value);
    Q_INVOKABLE void SetProxyPassword(const QString& value);
    Q_INVOKABLE void SetProxyMode(TarvoInstaller::InstallClient::ProxyConfiguration mode);
    Q_INVOKABLE void SetProxyFromUI();
    Q_INVOKABLE void RecheckPrerequisites();
    Q_INVOKABLE void CheckPrerequisitesAfterComponentSelection();
    Q_INVOKABLE void CheckPrerequisitesBeforeInstall();
    Q_INVOKABLE void StartInstallation();
    Q_INVOKABLE void ResumeInstallation();
    Q_INVOKABLE void StartRollback();
    Q_INVOKABLE void CheckInternetConnection();
    Q_INVOKABLE void ReloadInstaller();
    Q_INVOKABLE bool SaveEulaAs(const QString& filePath);
    Q_INVOKABLE QString GetEulaFileExtension() const;
    Q_INVOKABLE QString GetEulaFilename() const;
    Q_INVOKABLE void OnMainWindowClosing();
    // Can return before the prerequisite checks have started. When the package has IDE
    // integrations, the checks wait for the installer's ideIntegrationUpdated signal; otherwise
    // they are started within this call.
    Q_INVOKABLE void OnComponentSelectionMade();
    Q_INVOKABLE QStringList GetUpgradedComponentVersions(
        TarvoInstaller::InstallClient::ComponentUIModel* component) const;
    // Only sets a flag and emits nothing, so a binding on IsActionFromDashboard does not notice
    // the change; read it at the moment it is needed.
    Q_INVOKABLE void SetActionFromDashboard() { actionFromDashboard = true; }
    Q_INVOKABLE bool IsActionFromDashboard() const { return actionFromDashboard; }
    Q_INVOKABLE QString GetInstallerVersion() const;

signals:
    void installationSummaryModelChanged();
    // No property uses this signal, nor the two for selected Visual Studio and Build Tools
    // versions, because those versions are reached through invokables. A page has to handle the
    // signal and call the invokable again to refresh.
    void detectedVisualStudioVersionsChanged();
    void currentProductChanged();
    void eulaAcceptedChanged();
    void installationLocationChanged();
    void downloadLocationChanged();
    void eclipsePathChanged();
    void xcodePathChanged();
    void selectedVisualStudioVersionsChanged();
    void selectedVisualStudioBuildToolsVersionsChanged();
    void prerequisitesChanged();
    void tsipConsentStatusChanged();
    void installedProductsChanged();
    void installModeChanged();
    void wizardStepsChanged();
    void installationSizeChanged();
    void downloadSizeChanged();
    void proxyModeChanged();
    void eclipseSourceChanged();
    void xcodeSourceChanged();
    void ideSelectionChanged();
    // Carries a status, which SetInstallationLocation cannot return because it is void. The signal
    // for the download location has the same form but no previous value.
    void installationLocationProcessed(TarvoInstaller::InstallClient::SetLocationStatus status,
        QString previousValue, QString requestedValue);
    void downloadLocationProcessed(TarvoInstaller::InstallClient::SetLocationStatus status,
        QString requestedValue);
    void prerequisitesCheckSucceeded();
    void prerequisitesCheckFailed(bool afterLoadingPrerequisitesIncluded);
    void connectionOk();
    void connectionFailed();
    void fileDownloadFailed(const QString& url);
    void installationProgressChanged(double percentage);
    void installOperationMessageChanged(QString message);
    void integrityCheckProgressChanged(QString filePath, int progress);
    void downloadProgressChanged(QString current, QString total, QString speed, double progress);
    void installActionCompleted(TarvoInstaller::InstallClient::ProductUIModel* product,
        TarvoInstaller::Core::InstallMode action,
        TarvoInstaller::InstallClient::ExecutionStatus status);
    void costlyActionStarted();
    // The list holds component pointers, not indices: first the clicked component, then its
    // required dependents. An entry is null when the key was not found in componentsModel.
    // Recommended and optional dependents appear only by name in the last argument and are not in
    // the removal list.
    void notifyAboutDependencies(QList<TarvoInstaller::InstallClient::ComponentUIModel*>
                                     indeciesToRemove,
        const QStringList& requiredDependents, const QStringList& recommendedDependents);
    void componentsSelectionChanged();
    // Not the notify signal of any property. It follows a size refresh in onComponentsDataChanged,
    // so whoever displays component sizes has to connect to it explicitly.
    void componentsSizesChanged();
    void currentOperationIndexChanged();
    void linuxDialogOpenChanged();
    void productUpdatesCheckStatusChanged();
    void installActionInProgressChanged();
    void rollbackAvailableChanged();
    void isRecommendedInstallationChanged();

private slots:
    void initializeCurrentProduct();
    void initializeComponentModels();
    void initializePrerequisites();
    void initializeInstalledProducts();
    // Receives only the status, whereas installActionCompleted also carries the product and the
    // mode; those two have to come from the presenter's side.
    void onInstallActionCompleted(TarvoInstaller::InstallClient::ExecutionStatus status);
    void onPrerequisitesChecked(TarvoInstaller::DataModel::PreRequisiteSequence sequence);
    void onProductLoaded(bool productLoadingResult);
    void onProxyChanged();
    void
    onComponentsDeselectionWarning(const TarvoInstaller::InstallClient::Index& clickedComponent,
        const QList<TarvoInstaller::InstallClient::Index>& requiredParents,
        const QList<TarvoInstaller::InstallClient::Index>& recommendedAndOptionalParents);
    void onComponentsDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
        const QVector<int>& roles);
    // The shared_ptr is taken by value, so the progress object stays alive for the whole call even
    // if the sender drops its own reference meanwhile.
    void onInstallOperationStarted(
        std::shared_ptr<TarvoInstaller::InstallClient::IInstallProgressInfo> progressInfo,
        bool disableRollback);
    void onDownloadProgressChanged(qulonglong current, qulonglong total, qulonglong speed);
    void onFileIntegrityCheckProgressChanged(QString filePath, int progress);
    void onStatisticsSent();
    // Serves both as the slot for the installer's signal and as a direct call from
    // OnComponentSelectionMade, so it must work without a sender and without a live connection.
    void onIdeIntegrationUpdated();
    void onProductUpdatesChecked(TarvoInstaller::InstallClient::ExecutionStatus status,
        QMap<TarvoInstaller::InstallClient::Index, TarvoInstaller::DataModel::Display> updatesInfo);
    void setRollbackUnavailable();
    void clearEclipsePathError();
    void clearXcodePathError();

private:
    void connectToInstallerSignals();
    void initializeFromInstaller();
    void ReplaceCurrentProduct();
    void RunChecklist(const QList<DataModel::PreRequisiteSequence>& checklist, bool costly);
    bool isIDEPageVisible() const;
    // Builds and returns the text of the current sequence; writing it to the log is left to the
    // caller.
    QString logPageSequence() const;
    ComponentUIModel* TopLevelComponent(int componentIndex) const;
    QList<Index> TopLevelIndexes(const QList<int>& rows, ComponentUIModel* component) const;
    void OpenLocalFile(const QString& path) const;
    QList<Core::VersionRange> SupportedEclipse() const;
    QList<Core::VersionRange> SupportedXcode() const;

    // Not owned. The pointee is not const, so the const methods of this class can still call
    // installer methods that change the session.
    IInstaller* installer;
    // Exposed as a MEMBER property, like LinuxDialogOpen and IsRecommendedInstallation: a write
    // from QML emits the notify signal by itself when the value changes, but an assignment in C++
    // does not and must be followed by an explicit emit.
    bool EulaAccepted = false;
    // Has no default value, unlike the other flags here, so the constructor has to initialise it;
    // reading it before that would be undefined.
    bool offlineMode;
    // Owns the object that GetCurrentProduct hands out as a raw pointer. It is null until a
    // product is set, and replacing it destroys the previous object, so a pointer must not be kept
    // across currentProductChanged.
    std::unique_ptr<ProductUIModel> currentProduct;
    ProxyConfiguration ProxyMode = SystemProxy;
    ProxyParameters proxyParameters;
    // Declared ahead of the two component filter models, so it is constructed before them and
    // destroyed after them. Keep this order, and the same one for the installed products and the
    // steps below, so that a filter does not outlive the model it reads.
    ComponentsModel componentsModel;
    ComponentsLevelFilterModel topLevelComponents;
    ComponentsSelectionFilterModel selectedComponents;
    // Must stay below the installer field: members are initialised in declaration order, so the
    // pointer is already set when the controller is constructed from it.
    PrerequisitesController prerequisitesController;
    InstalledProductsModel installedProductsModel;
    InstalledProductsFilterModel installedProductsFilter;
    StepsModel stepsModel;
    StepsFilterModel stepsFilter;
    Index mostRecentProduct;
    bool statisticsSent = false;
    bool LinuxDialogOpen = false;
    bool InstallActionInProgress = false;
    // The one flag here that starts as true: rollback counts as available until something
    // withdraws it.
    bool RollbackAvailable = true;
    bool actionFromDashboard = false;
    QString CustomEclipseError;
    QString CustomXcodeError;
    bool IsRecommendedInstallation = false;
    // Handle of the one-shot connection made in OnComponentSelectionMade. While it is
    // default-constructed or already disconnected, disconnecting it again does nothing, so no
    // separate "is connected" flag is needed.
    QMetaObject::Connection ideIntegrationConnection;
    UrlOpener urlOpener;
};

} // namespace UI
} // namespace InstallClient
} // namespace TarvoInstaller
