/*
 * Lets tests stand in for a whole installer session without touching a disk or a network. Calls
 * from the sequences arrive through the IInstaller interface, leave their name in one shared list
 * and get a neutral answer: false, zero, null or empty. Arguments are dropped and setters store
 * nothing, so no call changes what a later getter returns. The list is guarded by a mutex and can
 * be read while other threads are still calling. A test that needs a real answer gets it from an
 * override in a derived class.
 */
#pragma once

// Every session operation answered with an empty value and recorded by name; the scripted
// double derives from it and overrides what the sequences depend on.

#include "installclient/ComponentBaseInfo.h"
#include "installclient/ProductUIModel.h"
#include "installclient/Proxy.h"
#include "installclient/SelfRemover.h"

#include "installclient/IInstaller.h"

#include <mutex>
#include <string>
#include <vector>

namespace TarvoInstaller {
namespace Test {

using namespace InstallClient;

// Overrides the interface so that a derived class need only replace what its tests use. Such an
// override replaces the recording too: unless it calls Record itself, its name is missing from the
// list.
class InstallerDoubleBase : public IInstaller
{
public:
    // The names of the operations called so far, in order.
    std::vector<std::string> Calls() const
    {
        // The copy is made under the lock, so the caller gets a steady snapshot that later calls
        // do not change.
        std::lock_guard<std::mutex> lock(callsMutex);
        return calls;
    }

protected:
    // Const so that the const getters can record as well, which is why the list and its mutex are
    // mutable. Protected so that overrides in derived classes can add their own names.
    void Record(const char* name) const
    {
        std::lock_guard<std::mutex> lock(callsMutex);
        calls.push_back(name);
    }

public:
    // Answers with a null pointer, so code that uses the model without a check needs an override.
    std::unique_ptr<ProductUIModel> CreateProductModel(Product*, bool) const override
    {
        Record("CreateProductModel");
        return {};
    }
    // The empty braces give a value-initialised result here and in the methods below; for an enum
    // that is the enumerator with value zero, whatever its name.
    Core::ReturnCode LoadConfigurationManifests() override
    {
        Record("LoadConfigurationManifests");
        return {};
    }
    void LoadInstallerCache() override { Record("LoadInstallerCache"); }
    void LoadProductUnifiedPackages() override { Record("LoadProductUnifiedPackages"); }
    void StartProductUpdateCheck() override { Record("StartProductUpdateCheck"); }
    void StopProductUpdateCheck() override { Record("StopProductUpdateCheck"); }
    // Stays false even after StartProductUpdateCheck, as the two share no state.
    bool GetProductUpdateCheckInProgress() override
    {
        Record("GetProductUpdateCheckInProgress");
        return false;
    }
    void StartProductUpdateDownload(const Index&) override { Record("StartProductUpdateDownload"); }
    // Returns at once with the zero value of ExecutionStatus, which is not chosen to mean any
    // particular outcome.
    ExecutionStatus InstallProductUpdate(QStringList, bool) override
    {
        Record("InstallProductUpdate");
        return {};
    }
    void StopProductUpdate() override { Record("StopProductUpdate"); }
    int64_t GetDownloadTotalSizeEstimationInBytes() const override
    {
        Record("GetDownloadTotalSizeEstimationInBytes");
        return 0;
    }
    int64_t GetInstallationSizeInBytes() const override
    {
        Record("GetInstallationSizeInBytes");
        return 0;
    }
    // The interface returns a reference, so the text must outlive the call. A member is used
    // because a temporary would be gone by the time the caller reads it.
    const QString& GetTSIPText() const override
    {
        Record("GetTSIPText");
        return emptyText;
    }
    const QString& GetTSIPPlainText() const override
    {
        Record("GetTSIPPlainText");
        return emptyText;
    }
    const QString& GetEULAText() override
    {
        Record("GetEULAText");
        return emptyText;
    }
    QStringList GetUserInterfaceErrors() const override
    {
        Record("GetUserInterfaceErrors");
        return {};
    }
    // Refers to a member for the same reason as the texts above; both link getters share one empty
    // URL.
    const QUrl& GetInstallationGuideLink() const override
    {
        Record("GetInstallationGuideLink");
        return emptyUrl;
    }
    const QUrl& GetGeneralDeveloperForumPage() const override
    {
        Record("GetGeneralDeveloperForumPage");
        return emptyUrl;
    }
    QString GetSplashScreen() const override
    {
        Record("GetSplashScreen");
        return {};
    }
    std::unique_ptr<ProductUIModel> GetActiveProductModel() const override
    {
        Record("GetActiveProductModel");
        return {};
    }
    // The model pointer is neither kept nor deleted, so ownership stays as the caller had it.
    void SetActiveProductFromModel(ProductUIModel*, Core::InstallMode) override
    {
        Record("SetActiveProductFromModel");
    }
    // Both overloads record the same name. One call to each gives two equal entries, and the list
    // does not tell which one carried an install mode.
    int SetActiveProduct(const QString&, const QString&, const QString&) override
    {
        Record("SetActiveProduct");
        return 0;
    }
    int SetActiveProduct(const QString&, const QString&, const QString&, Core::InstallMode) override
    {
        Record("SetActiveProduct");
        return 0;
    }
    void ClearActiveProduct() override { Record("ClearActiveProduct"); }
    // The three output strings are left untouched, so the caller keeps whatever they held before.
    void GetActiveProductFromDownloadConfig(QString&, QString&, QString&) override
    {
        Record("GetActiveProductFromDownloadConfig");
    }
    QString GetActiveProductInstallationLocation() const override
    {
        Record("GetActiveProductInstallationLocation");
        return {};
    }
    QString GetActiveProductDownloadLocation() const override
    {
        Record("GetActiveProductDownloadLocation");
        return {};
    }
    // The path is not stored: GetActiveProductInstallationLocation stays empty afterwards. Tests
    // can see that a location was set, but not which one.
    void SetInstallationLocation(const QString&) override { Record("SetInstallationLocation"); }
    bool IsInstallationDirectoryLocked() const override
    {
        Record("IsInstallationDirectoryLocked");
        return false;
    }
    void SelectComponent(const Index&, const QList<Index>&) override { Record("SelectComponent"); }
    void SelectAllComponents() override { Record("SelectAllComponents"); }
    // Reports failure and leaves the second list as it was, so a caller finds no names added
    // there.
    bool SelectComponentsByList(const QList<QString>&, QList<QString>&) override
    {
        Record("SelectComponentsByList");
        return false;
    }
    void DeselectComponent(const Index&) override { Record("DeselectComponent"); }
    void TryToDeselectComponent(const Index&, const QList<Index>&) override
    {
        Record("TryToDeselectComponent");
    }
    QString GetDownloadLocation() const override
    {
        Record("GetDownloadLocation");
        return {};
    }
    // Returns without any sign of acceptance or refusal; a sequence that waits for the verdict on
    // the folder depends on an override.
    void SetDownloadLocation(const QString&) override { Record("SetDownloadLocation"); }
    bool IsDownloadCacheLocationLocked() const override
    {
        Record("IsDownloadCacheLocationLocked");
        return false;
    }
    QString GetDownloadCacheLocation() const override
    {
        Record("GetDownloadCacheLocation");
        return {};
    }
    // Shares its recorded name with the overload below, which also answers false.
    void SetDownloadCacheLocation() override { Record("SetDownloadCacheLocation"); }
    bool SetDownloadCacheLocation(const QString&) override
    {
        Record("SetDownloadCacheLocation");
        return false;
    }
    // Gives the zero value even after SetTSIPConsentStatus, since the consent passed there is
    // dropped.
    TSIPConsentStatus GetTSIPConsentStatus() const override
    {
        Record("GetTSIPConsentStatus");
        return {};
    }
    void SetTSIPConsentStatus(const TSIPConsentStatus&) override { Record("SetTSIPConsentStatus"); }
    QList<ComponentBaseInfo> GetProductsBaseInfo() const override
    {
        Record("GetProductsBaseInfo");
        return {};
    }
    QList<ComponentBaseInfo> GetComponentsBaseInfo() const override
    {
        Record("GetComponentsBaseInfo");
        return {};
    }
    QString GetLogFolderPrefix() const override
    {
        Record("GetLogFolderPrefix");
        return {};
    }
    bool GetAdminRightsRequired() const override
    {
        Record("GetAdminRightsRequired");
        return false;
    }
    // Null, as the base owns no proxy object to hand out.
    Proxy* GetProxy() override
    {
        Record("GetProxy");
        return nullptr;
    }
    void SetReplaceUrl(const QString&, const QString&) override { Record("SetReplaceUrl"); }
    // Only the name is recorded: the sequence argument is lost, and the result lists below stay
    // empty. The three more specific checks have names of their own, so tests can count them
    // apart.
    void CheckPrerequisites(DataModel::PreRequisiteSequence) override
    {
        Record("CheckPrerequisites");
    }
    void CheckPrerequisitesAfterComponentSelection() override
    {
        Record("CheckPrerequisitesAfterComponentSelection");
    }
    void CheckPrerequisitesBeforeInstall() override { Record("CheckPrerequisitesBeforeInstall"); }
    void CheckPrerequisitesAfterLoading() override { Record("CheckPrerequisitesAfterLoading"); }
    // Nothing is rolled back and no end is reported; the entry in the list is the only effect.
    void StartRollback() override { Record("StartRollback"); }
    void CheckInternetConnection(const QString&) override { Record("CheckInternetConnection"); }
    // Always false, whether or not CheckInternetConnection was called for the same address.
    bool ReturnInternetConnectionCheckResult(const QString&) override
    {
        Record("ReturnInternetConnectionCheckResult");
        return false;
    }
    // Not linked to SetInstallerMode: the answer is the zero value whatever mode was set.
    Core::InstallMode GetInstallMode() override
    {
        Record("GetInstallMode");
        return {};
    }
    // Returned by value and built from empty braces, which needs the complete type and so its
    // header above.
    SelfRemover GetSelfRemover() override
    {
        Record("GetSelfRemover");
        return {};
    }
    Core::Version GetInstallerVersion() override
    {
        Record("GetInstallerVersion");
        return {};
    }
    // Critical and warning results refer to the same empty list, so a check run on this base never
    // finds anything.
    const QList<PreRequisiteManager::PreRequisiteResult>& GetCriticalPrerequisites() const override
    {
        Record("GetCriticalPrerequisites");
        return emptyResults;
    }
    const QList<PreRequisiteManager::PreRequisiteResult>& GetWarningPrerequisites() const override
    {
        Record("GetWarningPrerequisites");
        return emptyResults;
    }
    // Returned by value, unlike the two getters above, so no member has to back the result.
    QList<PreRequisiteManager::PreRequisiteResult> GetPrerequisitesForActiveProduct(
        DataModel::PreRequisiteType) const override
    {
        Record("GetPrerequisitesForActiveProduct");
        return {};
    }
    QList<PreRequisiteManager::PreRequisiteResult>
    GetPrerequisitesForSequence(DataModel::PreRequisiteSequence,
        DataModel::PreRequisiteType) const override
    {
        Record("GetPrerequisitesForSequence");
        return {};
    }
    QList<std::shared_ptr<ProductUIModel>> GetInstalledProducts() const override
    {
        Record("GetInstalledProducts");
        return {};
    }
    QString GetProductLocation(ProductUIModel*) const override
    {
        Record("GetProductLocation");
        return {};
    }
    // False even after SetActiveProduct has answered 0, because the base remembers no product.
    bool IsActiveProductSet() const override
    {
        Record("IsActiveProductSet");
        return false;
    }
    QString GetUserLogFileLocation(const Index&) const override
    {
        Record("GetUserLogFileLocation");
        return {};
    }
    // The component queries ignore their pointer and never dereference it, so a null argument does
    // no harm here.
    bool IsComponentInstalled(ComponentUIModel*) const override
    {
        Record("IsComponentInstalled");
        return false;
    }
    bool IsComponentSelected(ComponentUIModel*) const override
    {
        Record("IsComponentSelected");
        return false;
    }
    bool IsTopLevelVisibleComponent(ComponentUIModel*,
        const QVector<DataModel::DependencyType>&) const override
    {
        Record("IsTopLevelVisibleComponent");
        return false;
    }
    bool IsComponentDisabled(ComponentUIModel*) const override
    {
        Record("IsComponentDisabled");
        return false;
    }
    // Empty, in keeping with IsComponentDisabled, which reports no component as disabled.
    QString GetComponentDisabledReasonBrief(ComponentUIModel*) const override
    {
        Record("GetComponentDisabledReasonBrief");
        return {};
    }
    QString GetComponentDisabledReasonFull(ComponentUIModel*) const override
    {
        Record("GetComponentDisabledReasonFull");
        return {};
    }
    ComponentInclusiveSizes FetchComponentInclusiveSizes() const override
    {
        Record("FetchComponentInclusiveSizes");
        return {};
    }
    // Recorded even though it is only a query: the download test checks that this name does not
    // appear in its run.
    QStringList GetUpgradedVersions(const Index&) const override
    {
        Record("GetUpgradedVersions");
        return {};
    }
    void SetConsoleMode(bool) override { Record("SetConsoleMode"); }
    void SetInstallerMode(Core::InstallMode) override { Record("SetInstallerMode"); }
    void LoadPackage(const QString&) override { Record("LoadPackage"); }
    void Reload() override { Record("Reload"); }
    // False, and no file is written.
    bool SaveEulaAs(const QString&) const override
    {
        Record("SaveEulaAs");
        return false;
    }
    QString GetEulaFilename() const override
    {
        Record("GetEulaFilename");
        return {};
    }
    void UpdateIDEIntegrationAfterComponentSelection() override
    {
        Record("UpdateIDEIntegrationAfterComponentSelection");
    }
    QList<IDEType> GetAvailableIDETypes() const override
    {
        Record("GetAvailableIDETypes");
        return {};
    }
    QString GetIDEName(IDEType) const override
    {
        Record("GetIDEName");
        return {};
    }
    QString GetVisualStudioName(const QString&) const override
    {
        Record("GetVisualStudioName");
        return {};
    }
    QString GetVisualStudioBuildToolsName(const QString&) const override
    {
        Record("GetVisualStudioBuildToolsName");
        return {};
    }
    // The complete, incomplete and missing versions are three separate questions, each answered
    // with an empty list, so none of them offers a version to select.
    QList<Core::Version> GetCompleteVisualStudioVersions() const override
    {
        Record("GetCompleteVisualStudioVersions");
        return {};
    }
    QList<Core::Version> GetIncompleteVisualStudioVersions() const override
    {
        Record("GetIncompleteVisualStudioVersions");
        return {};
    }
    QList<Core::Version> GetMissingVisualStudioVersions() const override
    {
        Record("GetMissingVisualStudioVersions");
        return {};
    }
    bool IsVisualStudioVersionSelected(const Core::Version&) const override
    {
        Record("IsVisualStudioVersionSelected");
        return false;
    }
    // The choice is not remembered; IsVisualStudioVersionSelected goes on answering false for the
    // same version.
    void SetVisualStudioVersionSelected(const Core::Version&, bool) override
    {
        Record("SetVisualStudioVersionSelected");
    }
    QList<Core::Version> GetCompleteVisualStudioBuildToolsVersions() const override
    {
        Record("GetCompleteVisualStudioBuildToolsVersions");
        return {};
    }
    bool IsVisualStudioBuildToolsVersionSelected(const Core::Version&) const override
    {
        Record("IsVisualStudioBuildToolsVersionSelected");
        return false;
    }
    // Drops the choice in the same way as the Visual Studio setter above.
    void SetVisualStudioBuildToolsVersionSelected(const Core::Version&, bool) override
    {
        Record("SetVisualStudioBuildToolsVersionSelected");
    }
    QList<Core::VersionRange> GetSupportedEclipseVersions() const override
    {
        Record("GetSupportedEclipseVersions");
        return {};
    }
    QString GetEclipsePath() const override
    {
        Record("GetEclipsePath");
        return {};
    }
    // The path is dropped, so GetEclipsePath still returns an empty string; the XCode pair below
    // behaves alike.
    void SetEclipsePath(const QString&) override { Record("SetEclipsePath"); }
    DataModel::EclipseSource GetEclipseSource() const override
    {
        Record("GetEclipseSource");
        return {};
    }
    void SetEclipseSource(const DataModel::EclipseSource&) override { Record("SetEclipseSource"); }
    bool IsEmbeddedEclipseAvailable() const override
    {
        Record("IsEmbeddedEclipseAvailable");
        return false;
    }
    QList<Core::VersionRange> GetSupportedXCodeVersions() const override
    {
        Record("GetSupportedXCodeVersions");
        return {};
    }
    QString GetXCodePath() const override
    {
        Record("GetXCodePath");
        return {};
    }
    void SetXCodePath(const QString&) override { Record("SetXCodePath"); }
    DataModel::XCodeSource GetXCodeSource() const override
    {
        Record("GetXCodeSource");
        return {};
    }
    void SetXCodeSource(const DataModel::XCodeSource&) override { Record("SetXCodeSource"); }
    // The status is not kept. A test can count how often statistics were sent, but not for which
    // outcome.
    void SendStatistics(TarvoInstaller::InstallClient::ExecutionStatus) override
    {
        Record("SendStatistics");
    }
    void OpenUserLogFile() override { Record("OpenUserLogFile"); }
    void CopyRemoveUserLogFiles(TarvoInstaller::InstallClient::ExecutionStatus) override
    {
        Record("CopyRemoveUserLogFiles");
    }
    // Returns at once and reports neither progress nor an end, so a run that should get past the
    // progress screen needs an override.
    void StartInstallation() override { Record("StartInstallation"); }
    // Has a name of its own, which lets the retry tests tell a resumed run from a second start.
    void ResumeInstallation() override { Record("ResumeInstallation"); }

protected:
    // These three back the getters that return references. They are const, so no derived class can
    // change what the getters share, and the references hold only as long as the double lives.
    const QString emptyText;
    const QUrl emptyUrl;
    const QList<PreRequisiteManager::PreRequisiteResult> emptyResults;

private:
    // Taken for both reading and writing the list. A mutex cannot be copied, so neither can the
    // double.
    mutable std::mutex callsMutex;
    // Names stand in the order in which the lock was taken, across all threads. Nothing clears the
    // list, so counts cover the whole life of the double; a test that compares several runs needs
    // a new one for each.
    mutable std::vector<std::string> calls;
};

} // namespace Test
} // namespace TarvoInstaller
