/*
 * Declares the object that QML sees under the presenter's names. Properties are bound straight to
 * members: a write through Qt's property system stores the value and emits the notify signal if it
 * differs. Invokables all lead to the private record method, which shares the answer table and the
 * call log with the test controls. Signals that belong to no property are there for a test to
 * emit. Models and answers are best set before a page loads, since changing an answer notifies
 * nobody.
 */
#pragma once

// A stand-in of the presenter's QML interface (installerData) for loading the pages
// without an installer session. Stored properties are plain values a test sets; every
// invokable is recorded (name and arguments) and answers from a table a test fills.
// Properties and invokables keep the presenter's names, which QML itself cannot declare.

#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

namespace TarvoInstaller {
namespace GuiStandIn {

// Several properties may share one notify signal, so writing one makes bindings on the whole group
// read again: a write to EclipseSupport also refreshes bindings on ValidIDESelection. Assigning a
// member directly in C++ emits nothing. The CONSTANT properties have no notify signal, and QML
// does not expect them to change.
class StandInInstallerData : public QObject
{
    Q_OBJECT

    Q_PROPERTY(bool EulaAccepted MEMBER m_EulaAccepted NOTIFY eulaAcceptedChanged)
    Q_PROPERTY(QString InstallationLocation MEMBER m_InstallationLocation NOTIFY
            installationLocationChanged)
    Q_PROPERTY(QString DownloadLocation MEMBER m_DownloadLocation NOTIFY downloadLocationChanged)
    Q_PROPERTY(bool EclipseSupport MEMBER m_EclipseSupport NOTIFY ideSelectionChanged)
    Q_PROPERTY(bool XCodeSupport MEMBER m_XCodeSupport NOTIFY ideSelectionChanged)
    Q_PROPERTY(QString SupportedEclipseVersions MEMBER m_SupportedEclipseVersions NOTIFY
            ideSelectionChanged)
    Q_PROPERTY(
        QString SupportedXcodeVersions MEMBER m_SupportedXcodeVersions NOTIFY ideSelectionChanged)
    Q_PROPERTY(QString EclipsePath MEMBER m_EclipsePath NOTIFY eclipsePathChanged)
    Q_PROPERTY(QString XCodePath MEMBER m_XCodePath NOTIFY xcodePathChanged)
    Q_PROPERTY(int EclipseSource MEMBER m_EclipseSource NOTIFY eclipseSourceChanged)
    Q_PROPERTY(int XCodeSource MEMBER m_XCodeSource NOTIFY xcodeSourceChanged)
    Q_PROPERTY(int TSIPConsentStatus MEMBER m_TSIPConsentStatus NOTIFY tsipConsentStatusChanged)
    Q_PROPERTY(QString InstallationSize MEMBER m_InstallationSize NOTIFY installationSizeChanged)
    Q_PROPERTY(QString DownloadTotalSize MEMBER m_DownloadTotalSize NOTIFY downloadSizeChanged)
    Q_PROPERTY(bool ZeroDownloadTotalSize MEMBER m_ZeroDownloadTotalSize NOTIFY downloadSizeChanged)
    Q_PROPERTY(int ProxyMode MEMBER m_ProxyMode NOTIFY proxyModeChanged)
    Q_PROPERTY(QUrl InstallationGuideLink MEMBER m_InstallationGuideLink NOTIFY linksChanged)
    Q_PROPERTY(
        QUrl GeneralDeveloperForumPage MEMBER m_GeneralDeveloperForumPage NOTIFY linksChanged)
    Q_PROPERTY(QUrl FAQsLink MEMBER m_FAQsLink NOTIFY linksChanged)
    Q_PROPERTY(int CurrentMode MEMBER m_CurrentMode NOTIFY installModeChanged)
    Q_PROPERTY(bool ValidComponentsSelection MEMBER m_ValidComponentsSelection NOTIFY
            componentsSelectionChanged)
    Q_PROPERTY(bool ValidIDESelection MEMBER m_ValidIDESelection NOTIFY ideSelectionChanged)
    Q_PROPERTY(QString CustomEclipseError MEMBER m_CustomEclipseError NOTIFY ideSelectionChanged)
    Q_PROPERTY(QString CustomXcodeError MEMBER m_CustomXcodeError NOTIFY ideSelectionChanged)
    Q_PROPERTY(bool InstallDirLocked MEMBER m_InstallDirLocked NOTIFY currentProductChanged)
    Q_PROPERTY(int CurrentOperationIndex MEMBER m_CurrentOperationIndex NOTIFY
            currentOperationIndexChanged)
    Q_PROPERTY(bool LinuxDialogOpen MEMBER m_LinuxDialogOpen NOTIFY linuxDialogOpenChanged)
    Q_PROPERTY(bool ProductUpdatesCheckInProgress MEMBER m_ProductUpdatesCheckInProgress NOTIFY
            productUpdatesCheckStatusChanged)
    Q_PROPERTY(bool InstallActionInProgress MEMBER m_InstallActionInProgress NOTIFY
            installActionInProgressChanged)
    Q_PROPERTY(bool RollbackAvailable MEMBER m_RollbackAvailable NOTIFY rollbackAvailableChanged)
    Q_PROPERTY(bool EULAProvided MEMBER m_EULAProvided NOTIFY currentProductChanged)
    Q_PROPERTY(bool IsRecommendedInstallation MEMBER m_IsRecommendedInstallation NOTIFY
            isRecommendedInstallationChanged)
    Q_PROPERTY(QObject* CurrentProduct MEMBER m_CurrentProduct NOTIFY currentProductChanged)
    Q_PROPERTY(QObject* SelectedComponents MEMBER m_SelectedComponents CONSTANT)
    Q_PROPERTY(QObject* CurrentProductComponents MEMBER m_CurrentProductComponents CONSTANT)
    Q_PROPERTY(QObject* CurrentProductTopLevelComponents MEMBER m_CurrentProductTopLevelComponents
            CONSTANT)
    Q_PROPERTY(QStringList CriticalPrerequisites MEMBER m_CriticalPrerequisites NOTIFY
            prerequisitesChanged)
    Q_PROPERTY(
        QStringList WarningPrerequisites MEMBER m_WarningPrerequisites NOTIFY prerequisitesChanged)
    Q_PROPERTY(QObject* InstalledProducts MEMBER m_InstalledProducts CONSTANT)
    Q_PROPERTY(QObject* WizardSteps MEMBER m_WizardSteps CONSTANT)

public:
    // A parent takes ownership in the usual Qt way; without one the creator has to delete the
    // object.
    explicit StandInInstallerData(QObject* parent = nullptr);

    // Test controls (lower case: QML tests call them too).
    Q_INVOKABLE void setAnswer(const QString& method, const QVariant& value);
    // Gives 0 for a name that was never called, and equally for a misspelled one.
    Q_INVOKABLE int callCount(const QString& method) const;
    // Arguments come in the order of the invokable's parameters, with objects held as QObject
    // pointers.
    Q_INVOKABLE QVariantList lastArguments(const QString& method) const;
    // Call it between two steps of a test so that the second step's count starts at 0.
    Q_INVOKABLE void clearCalls();
    // Not invokable, so only C++ can reset the answers; a QML test replaces them one by one with
    // setAnswer.
    void clearAnswers();
    // The order of arguments matters, as all five have the same type and a swap would compile.
    void SetModels(QObject* selected, QObject* components, QObject* topLevel, QObject* installed,
        QObject* steps);

    // The one invokable with a default answer, 1.0; a test that replaces it should keep it above
    // zero.
    Q_INVOKABLE double GetScaleFactor();
    Q_INVOKABLE bool IsOfflineMode();
    Q_INVOKABLE bool IsMostRecentlyInstalled(QObject* product);
    // Decides only whether a link is reported; the address is a separate answer to GetInfoLink.
    Q_INVOKABLE bool HasInfoLink(QObject* product);
    Q_INVOKABLE QUrl GetInfoLink(QObject* product);
    Q_INVOKABLE bool OpenExternalUrl(const QUrl& url);
    // Unlike the form by index, this takes the component object itself, followed by a list of
    // indices.
    Q_INVOKABLE void TryDeselectComponentByData(QObject* component,
        const QVariantList& ignoredParentIndecies);
    Q_INVOKABLE void TryDeselectComponentByIndexInProduct(int componentIndex);
    Q_INVOKABLE void DeselectComponents(const QVariantList& componentsToRemove);
    Q_INVOKABLE void SelectComponentByData(QObject* component,
        const QVariantList& parentsToAlsoSelect);
    Q_INVOKABLE void SelectComponentByIndexInProduct(int componentIndex);
    Q_INVOKABLE bool IsComponentSelected(QObject* component);
    // The int argument lets a list answer be read by row.
    Q_INVOKABLE bool IsComponentInstalled(int componentIndex);
    Q_INVOKABLE bool IsComponentDisabled(int componentIndex);
    // From QML the overload is picked by the type of the argument, an object here and a number
    // above. Both are logged under one name.
    Q_INVOKABLE bool IsComponentDisabled(QObject* component);
    Q_INVOKABLE QString GetComponentDisabledReasonBrief(QObject* component);
    Q_INVOKABLE QString GetComponentDisabledReasonBrief(int componentIndex);
    // Has no form by object, unlike the brief reason, so a map answer always gives an empty string
    // here.
    Q_INVOKABLE QString GetComponentDisabledReasonFull(int componentIndex);
    Q_INVOKABLE void OpenUserLog(QObject* product);
    Q_INVOKABLE QStringList GetUserErrors();
    Q_INVOKABLE void OpenInstallLocation(QObject* product);
    Q_INVOKABLE QString GetInstallLocation(QObject* product);
    Q_INVOKABLE QStringList GetIDEIntegrationList();
    // Independent of GetIDEIntegrationList: a filled list does not make this true.
    Q_INVOKABLE bool IsIDEIntegrationAvailable();
    Q_INVOKABLE QStringList GetCompleteVisualStudioVersions();
    Q_INVOKABLE QStringList GetIncompleteVisualStudioVersions();
    Q_INVOKABLE QStringList GetMissingVisualStudioVersions();
    Q_INVOKABLE QStringList GetCompleteVisualStudioBuildToolsVersions();
    Q_INVOKABLE QString GetVisualStudioName(const QString& version);
    Q_INVOKABLE QString GetVisualStudioBuildToolsName(const QString& version);
    Q_INVOKABLE bool IsEmbeddedEclipseAvailable();
    // Answers alike for every version; to change a single one between calls, a test sets a new
    // answer.
    Q_INVOKABLE bool IsVisualStudioVersionSelected(const QString& version);
    Q_INVOKABLE bool IsVisualStudioBuildToolsVersionSelected(const QString& version);
    Q_INVOKABLE bool DoPrerequisitesAllowInstallation();
    Q_INVOKABLE void ConfigurePageSequenceFromDashboard(int mode);
    Q_INVOKABLE void ConfigurePageSequenceFromStartup(int mode);
    // Takes the mode and then the custom flag, and the log keeps both in that order.
    Q_INVOKABLE void ConfigurePageSequenceFromWelcome(int mode, bool isCustomInstall);
    Q_INVOKABLE void StartProductAction(QObject* product, int mode);
    Q_INVOKABLE QUrl GetFileDialogDefaultFolder();
    Q_INVOKABLE QString GetEULAText();
    Q_INVOKABLE QString GetTSIPText();
    Q_INVOKABLE void DownloadProductUpdate(QObject* currentProduct);
    // Only logged, and it does not look whether a download was requested before.
    Q_INVOKABLE void CancelDownloadProductUpdate();
    Q_INVOKABLE bool RestartWithUpdate();
    Q_INVOKABLE void ClearIDEErrors();
    Q_INVOKABLE void SetVisualStudioVersionSelected(const QString& version, bool selected);
    Q_INVOKABLE void SetVisualStudioBuildToolsVersionSelected(const QString& version,
        bool selected);
    // The proxy values pass through these setters one at a time; nothing checks their range or
    // combines them.
    Q_INVOKABLE void SetProxyServer(const QString& value);
    Q_INVOKABLE void SetProxyPort(int value);
    Q_INVOKABLE void SetProxyLogin(const QString& value);
    Q_INVOKABLE void SetProxyPassword(const QString& value);
    Q_INVOKABLE void SetProxyFromUI();
    Q_INVOKABLE void RecheckPrerequisites();
    Q_INVOKABLE void CheckPrerequisitesAfterComponentSelection();
    Q_INVOKABLE void CheckPrerequisitesBeforeInstall();
    Q_INVOKABLE void StartInstallation();
    Q_INVOKABLE void ResumeInstallation();
    // Does not look at RollbackAvailable, so a test can see whether the page itself held the call
    // back.
    Q_INVOKABLE void StartRollback();
    Q_INVOKABLE void CheckInternetConnection();
    Q_INVOKABLE void ReloadInstaller();
    Q_INVOKABLE bool SaveEulaAs(const QString& filePath);
    Q_INVOKABLE QString GetEulaFileExtension();
    Q_INVOKABLE QString GetEulaFilename();
    Q_INVOKABLE void OnMainWindowClosing();
    Q_INVOKABLE void OnComponentSelectionMade();
    // May be answered with one list for all components or with a map from object names to lists.
    Q_INVOKABLE QStringList GetUpgradedComponentVersions(QObject* component);
    Q_INVOKABLE void SetActionFromDashboard();
    Q_INVOKABLE bool IsActionFromDashboard();
    Q_INVOKABLE QString GetInstallerVersion();

signals:
    // Belongs to no property here, so it fires only when a test emits it; the same goes for the
    // signal after it.
    void installationSummaryModelChanged();
    void detectedVisualStudioVersionsChanged();
    // Shared by CurrentProduct, InstallDirLocked and EULAProvided: a change of one refreshes
    // bindings on all three.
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
    // Not connected with the InstalledProducts property, which is constant. Emitting it reaches
    // explicit handlers but does not refresh bindings on that property.
    void installedProductsChanged();
    void installModeChanged();
    // Like installedProductsChanged, this reaches handlers only, because WizardSteps is constant.
    void wizardStepsChanged();
    void installationSizeChanged();
    // Serves both DownloadTotalSize and ZeroDownloadTotalSize; setting them one after the other
    // lets bindings see the state in between.
    void downloadSizeChanged();
    void proxyModeChanged();
    void eclipseSourceChanged();
    void xcodeSourceChanged();
    // The shared signal of seven properties: support, supported versions and custom error for both
    // Eclipse and Xcode, and ValidIDESelection.
    void ideSelectionChanged();
    void installationLocationProcessed(int status, const QString& previousValue,
        const QString& requestedValue);
    void downloadLocationProcessed(int status, const QString& requestedValue);
    // A test emits this or the next signal to end a check, since the check invokables only log.
    void prerequisitesCheckSucceeded();
    void prerequisitesCheckFailed(bool afterLoadingPrerequisitesIncluded);
    void connectionOk();
    void connectionFailed();
    void fileDownloadFailed(const QString& url);
    void installationProgressChanged(double percentage);
    void installOperationMessageChanged(const QString& message);
    void integrityCheckProgressChanged(const QString& filePath, int progress);
    void downloadProgressChanged(const QString& current, const QString& total, const QString& speed,
        double progress);
    // Product, action and status travel as an object and two ints, so handlers compare the status
    // with enum values by number.
    void installActionCompleted(QObject* product, int action, int status);
    void costlyActionStarted();
    void notifyAboutDependencies(const QVariantList& indeciesToRemove,
        const QStringList& requiredDependents, const QStringList& recommendedDependents);
    // Tied to ValidComponentsSelection alone. A change in the SelectedComponents model does not
    // emit it.
    void componentsSelectionChanged();
    void componentsSizesChanged();
    void currentOperationIndexChanged();
    void linuxDialogOpenChanged();
    void productUpdatesCheckStatusChanged();
    void installActionInProgressChanged();
    void rollbackAvailableChanged();
    void isRecommendedInstallationChanged();
    // One signal for the installation guide, forum and FAQ addresses.
    void linksChanged();

private:
    // The fallback is returned when there is no answer, when a row is outside the list and when a
    // map does not know the object. The invokables leave it out, so they get an invalid variant.
    QVariant record(const QString& method, const QVariantList& arguments,
        const QVariant& fallback = {});
    // Holds one answer per method name, which may be a plain value, a list by row or a map by
    // object name.
    QVariantMap answers;
    // A list and not a map, so repeated calls and their order survive until clearCalls. Objects
    // among the arguments are bare pointers and must still exist when a test uses them.
    QList<QPair<QString, QVariantList>> calls;
    bool m_EulaAccepted = false;
    QString m_InstallationLocation;
    QString m_DownloadLocation;
    bool m_EclipseSupport = false;
    bool m_XCodeSupport = false;
    QString m_SupportedEclipseVersions;
    QString m_SupportedXcodeVersions;
    QString m_EclipsePath;
    QString m_XCodePath;
    // An int, so QML can compare and assign enum values by number; the same holds for the other
    // source, the consent status, the proxy mode and the current mode.
    int m_EclipseSource = 0;
    int m_XCodeSource = 0;
    // Starts at 0, which is Unknown in TSIPConsentStatus: neither consent nor refusal.
    int m_TSIPConsentStatus = 0;
    QString m_InstallationSize;
    QString m_DownloadTotalSize;
    // Set by hand and not derived from the size text, so a test keeps the two in step.
    bool m_ZeroDownloadTotalSize = false;
    // Starts at 0, which is SystemProxy in ProxyConfiguration.
    int m_ProxyMode = 0;
    QUrl m_InstallationGuideLink;
    QUrl m_GeneralDeveloperForumPage;
    QUrl m_FAQsLink;
    int m_CurrentMode = 0;
    // Both selections count as invalid until a test says otherwise; selecting components does not
    // recompute this.
    bool m_ValidComponentsSelection = false;
    bool m_ValidIDESelection = false;
    QString m_CustomEclipseError;
    QString m_CustomXcodeError;
    bool m_InstallDirLocked = false;
    int m_CurrentOperationIndex = 0;
    bool m_LinuxDialogOpen = false;
    bool m_ProductUpdatesCheckInProgress = false;
    bool m_InstallActionInProgress = false;
    // The constructor turns this to true, so false is seen only after a test sets it.
    bool m_RollbackAvailable = false;
    bool m_EULAProvided = false;
    bool m_IsRecommendedInstallation = false;
    // Not owned. Whoever sets the product keeps it alive for as long as a page may read it. It can
    // change during a test, unlike the models.
    QObject* m_CurrentProduct = nullptr;
    // This pointer and the other model pointers are null until SetModels and are not owned either.
    QObject* m_SelectedComponents = nullptr;
    QObject* m_CurrentProductComponents = nullptr;
    QObject* m_CurrentProductTopLevelComponents = nullptr;
    QStringList m_CriticalPrerequisites;
    QStringList m_WarningPrerequisites;
    QObject* m_InstalledProducts = nullptr;
    QObject* m_WizardSteps = nullptr;
};

} // namespace GuiStandIn
} // namespace TarvoInstaller
