/*
 * Connects the installer with the models and signals that the interface uses. The constructor
 * first binds the installer's signals and then loads the current product, the installed products,
 * the prerequisites and the proxy state. Afterwards a signal from the installer is passed on,
 * handled here or delivered straight to a model. The current product and the component list are
 * replaced together, and currentProductChanged follows only when both are in place. After a
 * product has been loaded, the install mode decides which checks run.
 */
#include "app/gui/DataPresenter.h"
#include "app/gui/DataPresenterGuard_p.h"

#include "core/Log.h"
#include "core/utils/SuppressedInternet.h"
#include "installclient/IInstaller.h"

namespace TarvoInstaller {
namespace InstallClient {
namespace UI {

using DataModel::PreRequisiteSequence;

DataPresenter::DataPresenter(IInstaller* installer, QObject* parent)
    : QObject(parent)
    , installer(installer)
    , offlineMode(Core::Utils::IsInternetSuppressed())
    , componentsModel(installer)
    , prerequisitesController(installer)
{
    // Without an installer the presenter stays unconnected and its models are left without data.
    if (!installer)
    {
        Core::Log::LogError(QStringLiteral("Cannot initialize qml presenter: installer is null"));
        return;
    }
    Core::Log::LogMessage(QStringLiteral("Connecting to installer signals..."));
    // Connecting comes before the initial load, so that signals the installer emits during the
    // load aren't missed.
    connectToInstallerSignals();
    Core::Log::LogMessage(
        QStringLiteral("Connected to installer signals. Initializing from installer data..."));
    initializeFromInstaller();
    Core::Log::LogMessage(QStringLiteral("Qml presenter is initialized successfully."));
}

DataPresenter::~DataPresenter() = default;

void DataPresenter::connectToInstallerSignals()
{
    IInstaller* i = installer;
    connect(i, &IInstaller::InstallationLocationChanged, this,
        &DataPresenter::installationLocationChanged);
    connect(i, &IInstaller::InstallationLocationProcessed, this,
        &DataPresenter::installationLocationProcessed);
    connect(i, &IInstaller::DownloadLocationChanged, this, &DataPresenter::downloadLocationChanged);
    connect(i, &IInstaller::DownloadLocationProcessed, this,
        &DataPresenter::downloadLocationProcessed);
    connect(i, &IInstaller::eclipsePathChanged, this, &DataPresenter::eclipsePathChanged);
    connect(i, &IInstaller::xcodePathChanged, this, &DataPresenter::xcodePathChanged);
    connect(i, &IInstaller::eclipseSourceChanged, this, &DataPresenter::eclipseSourceChanged);
    connect(i, &IInstaller::xcodeSourceChanged, this, &DataPresenter::xcodeSourceChanged);
    connect(i, &IInstaller::selectedVisualStudioVersionsChanged, this,
        &DataPresenter::selectedVisualStudioVersionsChanged);
    connect(i, &IInstaller::selectedVisualStudioBuildToolsVersionsChanged, this,
        &DataPresenter::selectedVisualStudioBuildToolsVersionsChanged);
    connect(i, &IInstaller::DownloadProgress, this, &DataPresenter::onDownloadProgressChanged);
    connect(i, &IInstaller::FileIntegrityCheckProgress, this,
        &DataPresenter::onFileIntegrityCheckProgressChanged);
    // One size signal serves three receivers: the installation size and the download size here,
    // and the component model further down, which announces both size roles.
    connect(i, &IInstaller::ComponentsSizeChanged, this, &DataPresenter::installationSizeChanged);
    connect(i, &IInstaller::ComponentsSizeChanged, this, &DataPresenter::downloadSizeChanged);
    connect(i, &IInstaller::PrerequisitesChecked, this, &DataPresenter::onPrerequisitesChecked);
    connect(i, &IInstaller::tsipConsentStatusChanged, this,
        &DataPresenter::tsipConsentStatusChanged);
    connect(i, &IInstaller::installedProductsChanged, this,
        &DataPresenter::initializeInstalledProducts);
    connect(i, &IInstaller::rollbackUnavailable, this, &DataPresenter::setRollbackUnavailable);
    connect(i, &IInstaller::installationCompleted, this, &DataPresenter::onInstallActionCompleted);
    connect(i, &IInstaller::currentProductChanged, this, &DataPresenter::initializeCurrentProduct);
    connect(i, &IInstaller::connectionOk, this, &DataPresenter::connectionOk);
    // The installer is both sender and receiver, so a restored connection resumes the installation
    // without a step by the presenter. Being connected after the line above, it is called after
    // the presenter's own connectionOk when delivery is direct.
    connect(i, &IInstaller::connectionOk, i, &IInstaller::ResumeInstallation);
    connect(i, &IInstaller::connectionFailed, this, &DataPresenter::connectionFailed);
    connect(i, &IInstaller::PayloadDownloadFailed, this, &DataPresenter::fileDownloadFailed);
    connect(i, &IInstaller::installModeChanged, this, &DataPresenter::installModeChanged);
    connect(i, &IInstaller::LoadProductUnifiedPackagesComplete, this,
        &DataPresenter::onProductLoaded);
    // A missing proxy object is tolerated: later proxy changes are then not followed, but the rest
    // of the connections are still made.
    if (InstallClient::Proxy* proxy = i->GetProxy())
        connect(proxy, &InstallClient::Proxy::ProxyChanged, this, &DataPresenter::onProxyChanged);
    else
        Core::Log::LogWarning(
            QStringLiteral("Proxy object is null. Cannot connect to its signals."));
    connect(i, &IInstaller::ComponentsDeselectionTried, this,
        &DataPresenter::onComponentsDeselectionWarning);
    connect(i, &IInstaller::ComponentsSelectionChanged, &componentsModel,
        &ComponentsModel::OnSelectionChanged);
    connect(i, &IInstaller::ComponentsSizeChanged, &componentsModel,
        &ComponentsModel::OnSizesChanged);
    // Closes a chain: a selection or size signal reaches the component model, which emits
    // dataChanged, and that arrives here. With an empty component list the model emits nothing for
    // those signals, so the handler isn't called either.
    connect(&componentsModel, &QAbstractItemModel::dataChanged, this,
        &DataPresenter::onComponentsDataChanged);
    // The list of operations goes directly to the view of selected components, which sorts itself
    // by it and resets its counter before the operations are counted.
    connect(i, &IInstaller::ReadyToStartInstallation, &selectedComponents,
        &ComponentsSelectionFilterModel::LoadOperationsList);
    connect(i, &IInstaller::installOperationStarted, this,
        &DataPresenter::onInstallOperationStarted);
    connect(i, &IInstaller::StatisticsSendingCalled, this, &DataPresenter::onStatisticsSent);
    connect(i, &IInstaller::CheckForProductUpdateInProgressChanged, this,
        &DataPresenter::productUpdatesCheckStatusChanged);
    connect(i, &IInstaller::CheckOfProductUpdateFinished, this,
        &DataPresenter::onProductUpdatesChecked);
    connect(i, &IInstaller::eclipsePathChanged, this, &DataPresenter::clearEclipsePathError);
    // The message is stored before ideSelectionChanged is emitted, so that listeners already read
    // the new text. The direct connection runs this inside the installer's emit, so the text is
    // set when the emitting code continues.
    connect(
        i, &IInstaller::eclipsePathRejected, this,
        [this](const QString& message) {
            CustomEclipseError = message;
            emit ideSelectionChanged();
        },
        Qt::DirectConnection);
    connect(i, &IInstaller::xcodePathChanged, this, &DataPresenter::clearXcodePathError);
    connect(
        i, &IInstaller::xcodePathRejected, this,
        [this](const QString& message) {
            CustomXcodeError = message;
            emit ideSelectionChanged();
        },
        Qt::DirectConnection);
    // A change of the source drops the message of an earlier rejected path, which would otherwise
    // remain visible for the new choice.
    connect(
        i, &IInstaller::eclipseSourceChanged, this,
        [this] {
            CustomEclipseError.clear();
            emit ideSelectionChanged();
        },
        Qt::DirectConnection);
    connect(
        i, &IInstaller::xcodeSourceChanged, this,
        [this] {
            CustomXcodeError.clear();
            emit ideSelectionChanged();
        },
        Qt::DirectConnection);
}

void DataPresenter::initializeFromInstaller()
{
    ReplaceCurrentProduct();
    emit currentProductChanged();
    initializeInstalledProducts();
    initializePrerequisites();
    // Called by hand to take over the state the proxy has now, since ProxyChanged reports only
    // later changes.
    onProxyChanged();
    stepsFilter.setSourceModel(&stepsModel);
}

void DataPresenter::ReplaceCurrentProduct()
{
    // The result may be null; the component list is then emptied. After the swap this local
    // variable holds the old product until the function returns, while the component model is
    // already being reset.
    std::unique_ptr<ProductUIModel> replaced = installer->GetActiveProductModel();
    std::swap(currentProduct, replaced);
    initializeComponentModels();
    // The old model dies only now, after the views have let go of its components.
}

void DataPresenter::initializeCurrentProduct()
{
    ReplaceCurrentProduct();
    // Emitted after the models have been refilled, so that a listener reading them finds the
    // components of the new product.
    emit currentProductChanged();
}

void DataPresenter::initializeComponentModels()
{
    // The filters are attached before the reset, so that they see it and build their rows from the
    // new list.
    selectedComponents.setSourceModel(&componentsModel);
    topLevelComponents.setSourceModel(&componentsModel);
    componentsModel.Reset(currentProduct ? currentProduct->GetComponents()
                                         : QList<std::shared_ptr<ComponentUIModel>>());
}

void DataPresenter::initializePrerequisites()
{
    // The check works on the sequence set by this reset, so the order matters. At start only the
    // AfterLoading sequence is checked.
    prerequisitesController.Reset({ PreRequisiteSequence::AfterLoading });
    prerequisitesController.CheckCurrent();
}

void DataPresenter::initializeInstalledProducts()
{
    installedProductsFilter.setSourceModel(&installedProductsModel);
    installedProductsModel.Reset(installer);
    // Sent after the reset, so that listeners read the new list of installed products.
    emit installedProductsChanged();
}

void DataPresenter::onProductLoaded(bool productLoadingResult)
{
    const Core::InstallMode mode = installer->GetInstallMode();
    if (!productLoadingResult)
    {
        // A failed load keeps the previous product and its models; the result is reported with
        // that product, which may be null. The pointer stays owned by the presenter.
        emit installActionCompleted(currentProduct.get(), mode, ExecutionStatus::Fail);
        return;
    }
    initializeCurrentProduct();
    ConfigurePageSequenceFromDashboard(mode);
    switch (mode)
    {
    // Repair and Remove run the three sequences in a single checklist, whereas Install and Modify
    // run only AfterLoading at this point.
    case Core::Repair:
    case Core::Remove:
        RunChecklist({ PreRequisiteSequence::AfterLoading,
                         PreRequisiteSequence::AfterComponentSelection,
                         PreRequisiteSequence::BeforeInstall },
            false);
        break;
    case Core::Install:
    case Core::Modify:
        RunChecklist({ PreRequisiteSequence::AfterLoading }, false);
        break;
    case Core::Download:
        // No checklist runs for a download, so success is reported directly and listeners waiting
        // for the result can go on.
        emit prerequisitesCheckSucceeded();
        break;
    default:
        break;
    }
}

Core::InstallMode DataPresenter::GetCurrentMode() const
{
    // Without an installer the mode is None, so this can be asked even when the constructor
    // returned early.
    return installer ? installer->GetInstallMode() : Core::None;
}

void DataPresenter::SetCurrentMode(Core::InstallMode mode)
{
    // The mode is kept by the installer, not here, and GetCurrentMode reads it back from there. A
    // valid installer is required.
    installer->SetInstallerMode(mode);
}

bool DataPresenter::IsInstallDirLocked() const
{
    return Guarded("IsInstallationDirectoryLocked",
        [&] { return installer->IsInstallationDirectoryLocked(); });
}

QUrl DataPresenter::GetInstallationGuideLink() const
{
    return installer->GetInstallationGuideLink();
}

QUrl DataPresenter::GetGeneralDeveloperForumPage() const
{
    return installer->GetGeneralDeveloperForumPage();
}

} // namespace UI
} // namespace InstallClient
} // namespace TarvoInstaller
