/*
 * Lists the installed products, looks for updates in the background and hands the chosen action
 * over to another flow. Run shows the dashboard, whose first start triggers the update check; the
 * answer comes back through a queued signal and marks entries in productInfos. Selecting a product
 * fills its page from the matching model, and its action signals end in MoveTo, which activates
 * the product and finishes this sequence with the next flow. The screens run on their own threads,
 * while the slots run on the sequence's thread.
 */
#include "DashBoardSequenceCli.h"

#include "SequenceHelpers.h"
#include "SequenceTexts.h"

#include "core/utils/SuppressedInternet.h"

namespace TarvoInstaller {
namespace InstallClient {
namespace CLI {

DashBoardSequenceCli::DashBoardSequenceCli(IInstaller* installer)
    : ExecutionSequenceCli(installer)
{
    // Quitting the dashboard sends no usage statistics.
    statisticsSent = true;
    selectedProductScreen.showInstallUpdate = false;
    selectedProductScreen.showDownloadOnly = true;
}

DashBoardSequenceCli::~DashBoardSequenceCli()
{
    // The screens are members of this class and are destroyed before the base destructor runs, so
    // their threads must end here; the call in the base would come too late.
    StopScreenThreads();
}

void DashBoardSequenceCli::Run()
{
    LogInfo(SequenceLog::RunDashboard);
    // Queued, so the answer is handled on this object's thread whichever thread the installer
    // emits from.
    connect(installer, &IInstaller::CheckOfProductUpdateFinished, this,
        &DashBoardSequenceCli::ProductUpdatesChecked, Qt::QueuedConnection);
    // PreviousScreen passes over the product page when it looks for the screen to return to.
    selectedProductScreen.skipOnBack = true;
    selectedProductScreen.showDownloadOnly = !Core::Utils::IsInternetSuppressed();
    ShowDashBoardScreen();
}

void DashBoardSequenceCli::ShowDashBoardScreen()
{
    installedProducts = installer->GetInstalledProducts();
    // Rebuilt with every update flag false; the flags are raised later by ProductUpdateInfo.
    productInfos.clear();
    for (const std::shared_ptr<ProductUIModel>& model : installedProducts)
        productInfos.push_back({ model->GetName(), model->GetVersion(), model->GetDescription(),
            model->GetIndex(), false });
    dashboardScreen.SetProducts(productInfos);
    const Core::Version version = installer->GetInstallerVersion();
    // A default version counts as unknown and is not passed to the screen.
    if (version != Core::Version())
        dashboardScreen.SetInstallerVersion(version.ToString());
    // Connected before the screen is started, so its first start cannot be missed.
    startCheck = connect(&dashboardScreen, &BaseScreen::WindowsStarted, this,
        &DashBoardSequenceCli::CheckProductUpdates);
    NextScreen(&dashboardScreen);
}

void DashBoardSequenceCli::CheckProductUpdates()
{
    LogInfo(SequenceLog::CheckProductsUpdates);
    // The dashboard starts again after each refresh or return; dropping the connection here keeps
    // the check to one run.
    disconnect(startCheck);
    if (productInfos.isEmpty())
        return;
    // Cleared before the request, so that an answer always finds it false and sets it last.
    updateCheckDone = false;
    installer->StartProductUpdateCheck();
    dashboardScreen.StartWaitProgress(TrUtf8(SequenceKeys::CLICheckUpdatesForProducts));
}

void DashBoardSequenceCli::ProductUpdatesChecked(ExecutionStatus status,
    QMap<Index, DataModel::Display> updatesInfo)
{
    std::lock_guard<std::mutex> lock(updateCheckMutex);
    // Set on failure too, so that BackToDashboard does not show a wait for an answer that has
    // already come.
    updateCheckDone = true;
    LogInfo(QString::fromUtf8(SequenceLog::UpdateCheckReturned).arg(static_cast<int>(status)));
    // If another screen is active, ProductSelected has already stopped the indicator.
    if (activeScreen == &dashboardScreen)
        dashboardScreen.StopWaitProgress();
    if (status != ExecutionStatus::Success)
        return;
    // The flags are stored whichever screen is showing; BackToDashboard passes them on when the
    // user returns.
    ProductUpdateInfo(updatesInfo);
    if (activeScreen == &dashboardScreen)
    {
        dashboardScreen.SetProducts(productInfos);
        // An empty result changes nothing visible, so the redraw is spared.
        if (!updatesInfo.isEmpty())
            RefreshCurrentScreen();
    }
}

// Raises flags and does not clear them. With products A and B and an entry for B alone, only B's
// flag is set; entries for products that are not installed are ignored.
void DashBoardSequenceCli::ProductUpdateInfo(const QMap<Index, DataModel::Display>& updatesInfo)
{
    LogInfo(SequenceLog::StartUpdatingInfo);
    if (updatesInfo.isEmpty())
        return;
    for (const std::shared_ptr<ProductUIModel>& model : installer->GetInstalledProducts())
    {
        if (!updatesInfo.contains(model->GetIndex()))
            continue;
        for (BaseProductInfo& info : productInfos)
            if (info.index == model->GetIndex())
                info.updateAvailable = true;
    }
}

void DashBoardSequenceCli::ProductSelected(BaseProductInfo info)
{
    dashboardScreen.StopWaitProgress();
    LogInfo(QString::fromUtf8(SequenceLog::SelectedProduct).arg(info.name, info.version));
    BaseScreen::SetProductName(Utf8(info.name) + " " + Utf8(info.version));
    selectedProductScreen.SetProduct(info);
    // The info came from the screen and may be older than the update answer, so its flag is
    // brought up to date from productInfos.
    const BaseProductInfo chosen = UpdateChosenProductStatus(info);
    // Products of the same name and version may differ by id or language: match the key.
    for (const std::shared_ptr<ProductUIModel>& model : installedProducts)
    {
        if (model->GetIndex() != chosen.index)
            continue;
        // A plain pointer into a model that installedProducts keeps alive; the list is refilled
        // only by ShowDashBoardScreen.
        selectedProductModel = model.get();
        const QUrl link = model->GetGetStartedLink();
        const QString text = link.toString().startsWith(QLatin1String("file:")) ? link.toLocalFile()
                                                                                : link.toString();
        selectedProductScreen.getStartedLink = QUrl(text, QUrl::TolerantMode);
        selectedProductScreen.cliLinks = model->GetCliLinks();
        selectedProductScreen.showInstallUpdate = chosen.updateAvailable;
        break;
    }
    NextScreen(&selectedProductScreen);
}

BaseProductInfo DashBoardSequenceCli::UpdateChosenProductStatus(BaseProductInfo info)
{
    LogInfo(SequenceLog::StartUpdatingChosen);
    // Compares the whole index and can only turn the flag on; a flag already set in the argument
    // stays.
    for (const BaseProductInfo& known : productInfos)
        if (known.index == info.index && known.updateAvailable)
            info.updateAvailable = true;
    return info;
}

void DashBoardSequenceCli::BackToDashboard()
{
    dashboardScreen.SetProducts(productInfos);
    // Puts the selection back on the product whose page was just left.
    dashboardScreen.SetSelectedProduct(selectedProductScreen.GetProduct().index);
    NextScreen(&dashboardScreen);
    // ProductSelected stopped the indicator, so it is started again if the check has not answered
    // yet.
    if (!updateCheckDone && !productInfos.isEmpty())
        dashboardScreen.StartWaitProgress(TrUtf8(SequenceKeys::CLICheckUpdatesForProducts));
}

// Common end of the five actions. The installer must accept the product and mode first; any result
// but 0, or no selected model, leads to the fail screen and the sequence goes on.
void DashBoardSequenceCli::MoveTo(Core::InstallMode mode, InstallFlow flow)
{
    if (!selectedProductModel)
    {
        ShowFailInstallationScreen();
        return;
    }
    const Index index = selectedProductModel->GetIndex();
    const int result =
        installer->SetActiveProduct(index.id, index.version.ToString(), index.language, mode);
    if (result != 0)
    {
        ShowFailInstallationScreen();
        return;
    }
    // The next sequence starts inside the emit below and may draw at once, so this screen has to
    // be gone by then.
    CloseActiveScreen();
    emit ExecutionComplete(ExecutionStatus::Success, flow);
}

void DashBoardSequenceCli::MoveToModifySequence()
{
    MoveTo(Core::InstallMode::Modify, Modify);
}

void DashBoardSequenceCli::MoveToRemoveSequence()
{
    MoveTo(Core::InstallMode::Remove, Remove);
}

void DashBoardSequenceCli::MoveToRepairSequence()
{
    MoveTo(Core::InstallMode::Repair, Repair);
}

void DashBoardSequenceCli::MoveToDownloadSequence()
{
    MoveTo(Core::InstallMode::Download, Download);
}

void DashBoardSequenceCli::MoveToUpdateSequence()
{
    MoveTo(Core::InstallMode::Update, Update);
}

void DashBoardSequenceCli::ShowFailInstallationScreen()
{
    const Index product = selectedProductModel ? selectedProductModel->GetIndex() : Index();
    // Without a selected model a null pointer is passed, and the fail screen gets an empty log
    // path.
    ShowFailScreen(installationFailScreen, selectedProductModel ? &product : nullptr);
}

void DashBoardSequenceCli::DashboardScreenClose()
{
    CloseActiveScreen();
    // None as the next flow makes the flow manager report the status as the final result instead
    // of starting another sequence.
    emit ExecutionComplete(ExecutionStatus::Cancel, None);
}

void DashBoardSequenceCli::FailSelectActiveScreenQuit()
{
    CloseActiveScreen();
    emit ExecutionComplete(ExecutionStatus::Fail, None);
}

// Called by startThread before a screen's first showing, so the connections are made once and last
// over later showings. The address of the screen selects its signals.
void DashBoardSequenceCli::ConnectScreenSignals(BaseScreen* screen)
{
    LogInfo(SequenceLog::ConnectScreenSignals);
    using S = DashBoardSequenceCli;
    // Kept per screen so that DisconnectScreenSignals can remove exactly these connections.
    QVector<QMetaObject::Connection>& made = screenConnections[screen];
    auto on = [&](auto* sender, auto signal, auto handler) {
        made.push_back(connect(sender, signal, this, handler));
    };
    if (screen == &dashboardScreen)
    {
        LogInfo("Connect dashboard screen signals");
        on(&dashboardScreen, &BaseScreen::Quit, &S::DashboardScreenClose);
        on(&dashboardScreen, &DashboardScreenCli::ProductSelected, &S::ProductSelected);
    }
    else if (screen == &selectedProductScreen)
    {
        LogInfo("Connect selected product screen signals");
        auto* page = &selectedProductScreen;
        on(page, &BaseScreen::Quit, &S::DashboardScreenClose);
        on(page, &BaseScreen::Back, &S::BackToDashboard);
        on(page, &DashboardSelectedProductScreenCli::Modify, &S::MoveToModifySequence);
        on(page, &DashboardSelectedProductScreenCli::Remove, &S::MoveToRemoveSequence);
        on(page, &DashboardSelectedProductScreenCli::Repair, &S::MoveToRepairSequence);
        on(page, &DashboardSelectedProductScreenCli::Download, &S::MoveToDownloadSequence);
        on(page, &DashboardSelectedProductScreenCli::Update, &S::MoveToUpdateSequence);
    }
    else if (screen == &installationFailScreen)
    {
        LogInfo("Connect remove fail screen signals");
        on(&installationFailScreen, &BaseScreen::Quit, &S::FailSelectActiveScreenQuit);
    }
}

} // namespace CLI
} // namespace InstallClient
} // namespace TarvoInstaller
