// Construction, destruction and the installer manifest of the session.

#include "installclient/Installer.h"

#include "core/CoreException.h"
#include "core/GlobalVariables.h"
#include "core/Log.h"
#include "core/download/DownloadManager.h"
#include "core/download/DownloadTypes.h"
#include "datamodel/InstallerManifest.h"
#include "installclient/ConsentText.h"
#include "installclient/Proxy.h"
#include "installclient/SessionTexts.h"
#include "installclient/engine/strategies/BaseStrategy.h"
#include "installclient/graph/ComponentSelector.h"
#include "installclient/graph/IDEIntegrationSetter.h"
#include "installclient/graph/InstallationDirectorySetter.h"
#include "installclient/graph/PreRequisitesChecker.h"
#include "installclient/graph/SizeFilter.h"
#include "installclient/package/DownloadFileReceiver.h"
#include "installclient/package/Package.h"
#include "installclient/product/PackageManager.h"
#include "installclient/product/Product.h"
#include "installclient/update/ProductUpdateChecker.h"
#include "manifestloader/InstallerManifestReader.h"
#include "manifestloader/ManifestLoader.h"
#include "metavariables/HostArchitectureSearcher.h"
#include "metavariables/OperatingSystemSearcher.h"
#include "metavariables/StandardLocationSearcher.h"

#include <QDir>
#include <QFileInfo>
#include <QMetaType>

namespace TarvoInstaller {
namespace InstallClient {

namespace {

// Registered before main, so that queued calls by name find them from the start.
const int sequenceType =
    qRegisterMetaType<DataModel::PreRequisiteSequence>(SessionTexts::sequenceTypeName);
const int jobType = qRegisterMetaType<Core::DownloadManager::Job>(SessionTexts::jobTypeName);

// Queued connections copy their arguments into an event, which Qt can do only for registered
// types, so this runs before any worker signal can be delivered. Index and its list are registered
// under the names from SessionTexts as well as under their own type names, because Qt looks a type
// up by the name as spelled in the signal.
void RegisterConstructorMetaTypes()
{
    // QMetaType::type gives UnknownType for a name that has not been registered, so a registration
    // of Version already made under this name is kept.
    if (QMetaType::type(SessionTexts::versionTypeName) == QMetaType::UnknownType)
        qRegisterMetaType<Core::Version>(SessionTexts::versionTypeName);
    qRegisterMetaType<Index>(SessionTexts::indexTypeName);
    qRegisterMetaType<QList<Index>>(SessionTexts::indexListTypeName);
    qRegisterMetaType<Index>();
    qRegisterMetaType<QList<Index>>();
    qRegisterMetaType<ProductsPool*>();
    qRegisterMetaType<ExecutionStatus>();
    qRegisterMetaType<SetLocationStatus>();
}

// Created without parent on the worker thread, deleted there when the thread finishes.
template <class Worker> Worker* OnThread(Worker* worker, QThread& thread)
{
    // Qt refuses to move an object that has a parent. After the move, slots reached through
    // automatic connections from another thread run in this thread's event loop.
    worker->moveToThread(&thread);
    // Deferred deletions are still carried out while the thread finishes, so the worker is gone
    // once ~Installer has waited for the thread. Callers must not delete the returned pointer
    // after the thread has started.
    QObject::connect(&thread, &QThread::finished, worker, &QObject::deleteLater);
    return worker;
}

} // namespace

// The order matters: the searchers must be known before Initialize resolves paths, and the
// download manager must exist before the file receiver and the update checker take its pointer. If
// Initialize throws, ~Installer does not run, because the object was never fully constructed. The
// members already built are destroyed by the language, but the parentless workers need the
// explicit deletion below.
Installer::Installer(const QString& installerManifestPath, QObject* parent)
    : IInstaller(parent)
    , installerManifestPath(installerManifestPath)
{
    // Refers to the two namespace constants, whose initializers do the registration, so that they
    // do not count as unused.
    Q_UNUSED(sequenceType);
    Q_UNUSED(jobType);
    // Shared ownership, because CreatePackage passes the same manager on to the packages it makes.
    metaVariablesManager = std::make_shared<MetaVariables::MetaVariablesManager>();
    MetaVariables::MetaVariablesManager* manager = metaVariablesManager.get();
    manager->AddSearcher(std::make_shared<MetaVariables::OperatingSystemSearcher>(manager));
    manager->AddSearcher(std::make_shared<MetaVariables::HostArchitectureSearcher>(manager));
    manager->AddSearcher(std::make_shared<MetaVariables::StandardLocationSearcher>(manager));
    packagesPool = std::make_unique<UnifiedObjectsPool<Package>>();
    productsPool = std::make_unique<ProductsPool>();
    // The session stays the owner; the file receiver and the update checker work with the plain
    // pointer.
    downloadManager = std::make_unique<Core::DownloadManager::DownloadManager>();
    fileReceiver = std::make_unique<DownloadFileReceiver>(downloadManager.get());
    RegisterConstructorMetaTypes();
    CreateWorkers();
    // Qt calls the slots of a signal in the order of connection, so the consent file comes first,
    // then the directory protection, then the statistics. A finished product update download
    // raises installationCompleted too, and so sets off the same three steps.
    connect(this, &IInstaller::installationCompleted, this, &Installer::SaveTSIPConsentStatusFile);
    connect(this, &IInstaller::installationCompleted, this, &Installer::ProtectDirectories);
    connect(this, &IInstaller::installationCompleted, this, &IInstaller::SendStatistics);
    connect(this, &IInstaller::currentProductChanged, this, &Installer::ResetSizeFilter);
    try
    {
        Initialize();
    }
    catch (...)
    {
        // The workers were never started: delete them here, not through the thread.
        for (QObject* worker :
            std::initializer_list<QObject*>{ componentSelector, installationDirectorySetter,
                preRequisitesChecker, productUpdateChecker, ideIntegrationSetter })
            delete worker;
        throw;
    }
    // Started last, when nothing in the constructor can throw any more. Requests to the workers
    // are handled from here on.
    workerThread.start(QThread::InheritPriority);
}

// Waits for a running graph load first, then stops the worker thread. quit ends the event loop,
// the finished signal triggers the deletion of the workers, and wait blocks until that is over.
// The members are destroyed only afterwards, so the update checker cannot outlive the download
// manager it points to.
Installer::~Installer()
{
    graphLoading.waitForFinished();
    workerThread.quit();
    workerThread.wait();
}

// Wires each worker in both directions. The session and the workers live in different threads, so
// the automatic connections become queued: a request signal returns at once, and the result
// arrives later through the session's own event loop. Front ends deal with IInstaller signals and
// never touch a worker.
void Installer::CreateWorkers()
{
    componentSelector = OnThread(new ComponentSelector, workerThread);
    connect(this, &IInstaller::RequestComponentSelection, componentSelector,
        &ComponentSelector::Select);
    connect(this, &IInstaller::RequestAllComponentsSelection, componentSelector,
        &ComponentSelector::SelectAll);
    connect(this, &IInstaller::RequestComponentDeselection, componentSelector,
        &ComponentSelector::Deselect);
    connect(this, &IInstaller::TryComponentDeselection, componentSelector,
        &ComponentSelector::TryToDeselect);
    // The result is relayed before UpdateComponentsSize is called, since this connection is made
    // first. A slot connected directly to the relayed signal therefore runs before the sizes are
    // updated.
    connect(componentSelector, &ComponentSelector::ComponentsSelectionChanged, this,
        &IInstaller::ComponentsSelectionChanged);
    connect(componentSelector, &ComponentSelector::ComponentsSelectionChanged, this,
        &Installer::UpdateComponentsSize);
    connect(componentSelector, &ComponentSelector::ComponentsDeselectionTried, this,
        &IInstaller::ComponentsDeselectionTried);
    connect(componentSelector, &ComponentSelector::ComponentsDeselectionTried, this,
        &Installer::UpdateComponentsSize);

    installationDirectorySetter = OnThread(new InstallationDirectorySetter, workerThread);
    connect(this, &IInstaller::InstallationDirectorySetRequested, installationDirectorySetter,
        &InstallationDirectorySetter::SetInstallationDirectory);
    connect(installationDirectorySetter,
        &InstallationDirectorySetter::SetInstallationDirectoryFinished, this,
        &Installer::ProcessSetInstallationLocationResult);

    preRequisitesChecker = OnThread(new PreRequisitesChecker, workerThread);

    productUpdateChecker = OnThread(new ProductUpdateChecker(downloadManager.get()), workerThread);
    connect(this, &IInstaller::StartCheckOfProductUpdate, productUpdateChecker,
        &ProductUpdateChecker::Start);
    connect(this, &IInstaller::StopCheckOfProductUpdate, productUpdateChecker,
        &ProductUpdateChecker::Stop);
    connect(this, &IInstaller::StartOfProductUpdateDownload, productUpdateChecker,
        &ProductUpdateChecker::DownloadUpdate);
    // Stopping a download and stopping a check both end in the same Stop slot.
    connect(this, &IInstaller::StopOfProductUpdateDownload, productUpdateChecker,
        &ProductUpdateChecker::Stop);
    connect(productUpdateChecker, &ProductUpdateChecker::CheckForProductUpdateInProgressChanged,
        this, &IInstaller::CheckForProductUpdateInProgressChanged);
    connect(productUpdateChecker, &ProductUpdateChecker::ProductUpdateCheckFinished, this,
        &IInstaller::CheckOfProductUpdateFinished);
    // The end of an update download is reported as a completed installation, so front ends need no
    // separate handling for it.
    connect(productUpdateChecker, &ProductUpdateChecker::ProductUpdateDownloadFinished, this,
        &IInstaller::installationCompleted);
    connect(productUpdateChecker, &ProductUpdateChecker::DownloadProgress, this,
        &IInstaller::DownloadProgress);

    connect(this, &IInstaller::PreRequisitesCheckAfterComponentSelection, preRequisitesChecker,
        &PreRequisitesChecker::PreRequisitesCheckAfterComponentSelection);
    connect(this, &IInstaller::PreRequisitesCheckBeforeInstall, preRequisitesChecker,
        &PreRequisitesChecker::PreRequisitesCheckBeforeInstall);
    connect(preRequisitesChecker, &PreRequisitesChecker::PreRequisitesCheckFinished, this,
        &Installer::ProcessPreRequisitesResults);

    ideIntegrationSetter = OnThread(new IDEIntegrationSetter, workerThread);
    connect(this, &IInstaller::SetIDEIntegrationAfterComponentSelection, ideIntegrationSetter,
        &IDEIntegrationSetter::SetIDEIntegrationAfterComponentSelection);
    connect(ideIntegrationSetter, &IDEIntegrationSetter::SetIDEIntegrationFinished, this,
        &Installer::ProcessUpdateIDEIntegrationResults);
}

// Loads the installer manifest and publishes what it says as meta variables. A manifest that
// cannot be used ends the construction with an exception, whereas an installation directory that
// cannot be resolved is only logged.
void Installer::Initialize()
{
    Core::Log::LogMessage(
        QString::fromLatin1(SessionTexts::loadInstallerManifest).arg(installerManifestPath));
    // Logs the reason for the user and rethrows, so that the constructor can delete the workers.
    try
    {
        installerManifest =
            ManifestLoader::FromFileChecked<DataModel::InstallerManifest>(installerManifestPath);
        // The first payload is the installer executable; without it nothing can name the
        // installer, so such a manifest is refused.
        if (installerManifest->GetPayloads().isEmpty())
            throw Core::InvalidOperationException(
                QString::fromLatin1(SessionTexts::noInstallerPayload).arg(installerManifestPath));
    }
    catch (const Core::CoreException& exception)
    {
        Core::Log::LogUserInterfaceError(exception.GetReason());
        throw;
    }
    // first() needs a non-empty list, which the check above has ensured.
    const QString executable = installerManifest->GetPayloads().first().GetFileName();
    // Set before the directory is resolved, so that its path may refer to this variable.
    metaVariablesManager->SetVariable(Core::installerExecutableFileVariableName(), executable);

    bool resolved = false;
    const QString location = QDir::toNativeSeparators(metaVariablesManager->ResolveAllNames(
        installerManifest->GetInstallationDirectory().GetPath().GetCurrent(), resolved));
    // With the location /opt/demo and the executable setup, the log names /opt/demo/setup together
    // with the manifest's version.
    if (resolved)
    {
        metaVariablesManager->SetVariable(Core::installerLocationVariableName(), location);
        Core::Log::LogUserCommonInfo(QString::fromLatin1(SessionTexts::installerLocationInfo)
                                         .arg(QDir(location).filePath(executable),
                                             installerManifest->GetVersion().ToString()));
    }
    else
    {
        // The location variable stays unset here, and the session goes on without it.
        Core::Log::LogError(
            QString::fromLatin1(SessionTexts::installerLocationUnresolved).arg(location));
    }

    const ConsentTexts consent = MakeConsentTexts();
    tsipText = consent.html;
    tsipPlainText = consent.plain;
    installationGuideLink = QUrl(QString::fromLatin1(SessionTexts::installationGuideUrl));
    generalDeveloperForumPage = QUrl(QString::fromLatin1(SessionTexts::developerForumUrl));
}

} // namespace InstallClient
} // namespace TarvoInstaller
