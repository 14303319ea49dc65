/*
 * Runs the console dialogue of an update. Run binds the installer's signals, takes the active
 * product and starts the download; from then on the installer's signals and the screens' signals
 * choose the next step. A finished download leads to the confirmation screen, a lost connection to
 * the proxy screen, from which the download is started again, and a failure to the fail screen.
 * The handlers here that end the run close the active screen first and then emit
 * ExecutionComplete. StartDownload needs the product model, so Run must have obtained it before.
 */
#include "UpdateSequenceCli.h"

#include "SequenceHelpers.h"
#include "SequenceTexts.h"

namespace TarvoInstaller {
namespace InstallClient {
namespace CLI {

UpdateSequenceCli::UpdateSequenceCli(IInstaller* installer, QStringList updateModeParameters)
    : ExecutionSequenceCli(installer)
    , updateModeParameters(std::move(updateModeParameters))
{
}

UpdateSequenceCli::~UpdateSequenceCli()
{
    // The screens are members of this class and are destroyed before the base destructor runs, so
    // stopping their threads there would come too late.
    StopScreenThreads();
}

void UpdateSequenceCli::Run()
{
    LogInfo(SequenceLog::RunUpdate);
    using I = IInstaller;
    using S = UpdateSequenceCli;
    // Queued slots run from this object's event loop, after the emitting call has returned. A
    // failure reported from inside an installer call therefore can't switch screens in the middle
    // of that call.
    const auto queued = Qt::QueuedConnection;
    connect(installer, &I::DownloadProgress, this, &S::DownloadProgressChanged, queued);
    connect(installer, &I::installationCompleted, this, &S::DownloadCompleted, queued);
    connect(installer, &I::connectionFailed, this, &S::ConnectionError, queued);
    connect(installer, &I::connectionOk, this, &S::ProxySettingsScreenNext, queued);
    // Kept for the whole run: a restarted download and the fail screen read the product index from
    // it again.
    productModel = installer->GetActiveProductModel();
    // A product named "Studio" with version "2.1" gives "Studio 2.1"; without a product the title
    // stays empty.
    productTitle = productModel
        ? Utf8(productModel->GetName()) + " " + Utf8(productModel->GetVersion())
        : std::string();
    BaseScreen::SetProductName(productTitle);
    if (!productModel)
    {
        ShowFailInstallationScreen();
        return;
    }
    StartDownload();
}

void UpdateSequenceCli::StartDownload()
{
    LogInfo(SequenceLog::UpdateStartDownload);
    // Requested once the progress screen has drawn, so that no answer overtakes its showing.
    const Index product = productModel->GetIndex();
    // The index is captured by value, so the callback doesn't read productModel when it runs
    // later. It is registered before NextScreen, so that it is in place when the screen draws.
    CallWhenShown(progressScreen,
        [this, product] { installer->StartProductUpdateDownload(product); });
    progressScreen.showInstallProgress = false;
    progressScreen.showComponentStatus = false;
    progressScreen.installFlow = Update;
    NextScreen(&progressScreen);
}

void UpdateSequenceCli::DownloadProgressChanged(qulonglong current, qulonglong total, qulonglong)
{
    // A queued progress signal can arrive after another screen has taken over; it is then dropped.
    // The speed isn't used.
    if (activeScreen == &progressScreen)
        progressScreen.UpdateDownloadProgress(QString::fromUtf8(SequenceLog::UpdateDownloading),
            current, total);
}

// Bound to installationCompleted, which this sequence takes as the end of the download. A status
// other than the three handled leaves the current screen as it is.
void UpdateSequenceCli::DownloadCompleted(ExecutionStatus status)
{
    switch (status)
    {
    case ExecutionStatus::Success:
        LogInfo(SequenceLog::UpdateDownloadCompleted);
        installConfirmationScreen.SetConfirmationButtonText(SequenceLog::UpdateInstallButton,
            SequenceLog::UpdateQuitButton);
        installConfirmationScreen.SetConfirmationText(SequenceLog::UpdateReady);
        NextScreen(&installConfirmationScreen);
        break;
    case ExecutionStatus::Cancel:
        LogInfo(SequenceLog::UpdateDownloadCancelled);
        CloseActiveScreen();
        emit ExecutionComplete(ExecutionStatus::Cancel, None);
        break;
    case ExecutionStatus::Fail:
        LogInfo(SequenceLog::UpdateDownloadFailed);
        ShowFailInstallationScreen();
        break;
    default:
        break;
    }
}

void UpdateSequenceCli::ShowFailInstallationScreen()
{
    // The fail screen takes a pointer, where null stands for no product. The pointer refers to
    // this local copy and is valid only during the call.
    const Index product = productModel ? productModel->GetIndex() : Index();
    ShowFailScreen(installationFailScreen, productModel ? &product : nullptr);
}

void UpdateSequenceCli::InstallConfirmationScreenInstall()
{
    LogInfo(SequenceLog::UpdateConfirmInstall);
    CloseActiveScreen();
    // The parameters "--a" and "--b" are logged as "--a --b", the same list that is passed on
    // below.
    LogInfo(QString::fromUtf8(SequenceLog::UpdateStarting)
                .arg(updateModeParameters.join(QLatin1Char(' '))));
    installer->InstallProductUpdate(updateModeParameters, true);
    emit ExecutionComplete(ExecutionStatus::Success, None);
}

void UpdateSequenceCli::InstallConfirmationScreenQuit()
{
    LogInfo(SequenceLog::UpdateConfirmQuit);
    CloseActiveScreen();
    emit ExecutionComplete(ExecutionStatus::Cancel, None);
}

void UpdateSequenceCli::ProgressScreenCancel()
{
    installer->StopProductUpdate();
    CloseActiveScreen();
    emit ExecutionComplete(ExecutionStatus::Cancel, None);
}

void UpdateSequenceCli::ConnectionError()
{
    Core::Log::LogWarning(QString::fromUtf8(SequenceLog::UpdateConnectionError));
    NextScreen(&proxySettingsScreen);
}

// A successful check comes back as connectionOk, which Run has bound to ProxySettingsScreenNext.
// While this screen is active, the check therefore also continues with the download, without a
// separate Next.
void UpdateSequenceCli::ProxySettingsScreenCheckConnection()
{
    LogInfo(SequenceLog::ProxyCheckSetting);
    LogInfo(SequenceLog::UpdateSetProxy);
    if (!SetProxy(proxySettingsScreen))
    {
        Core::Log::LogError(QString::fromUtf8(SequenceLog::ProxyCheckFailed));
        return;
    }
    installer->CheckInternetConnection(QString());
    // Runs before ProxySettingsScreenNext even if the check answers at once, because connectionOk
    // is delivered through the queue.
    proxySettingsScreen.StopHanging();
}

void UpdateSequenceCli::ProxySettingsScreenNext()
{
    // connectionOk also answers checks made by others; only the proxy screen goes on here.
    if (activeScreen != &proxySettingsScreen)
        return;
    LogInfo(SequenceLog::ProxyNextSetting);
    LogInfo(SequenceLog::UpdateSetProxy);
    // Next can be chosen without a check, so the settings are applied here too. If that fails, the
    // proxy screen stays active and no download starts.
    if (!SetProxy(proxySettingsScreen))
    {
        Core::Log::LogError(QString::fromUtf8(SequenceLog::ProxyNextFailed));
        return;
    }
    StartDownload();
}

void UpdateSequenceCli::ConnectScreenSignals(BaseScreen* screen)
{
    LogInfo(SequenceLog::ConnectScreenSignals);
    using S = UpdateSequenceCli;
    // Connections are recorded under their screen, so that they can be found again by screen.
    QVector<QMetaObject::Connection>& made = screenConnections[screen];
    auto on = [&](auto* sender, auto signal, auto handler) {
        made.push_back(connect(sender, signal, this, handler));
    };
    if (screen == &progressScreen)
    {
        LogInfo("Connect progress screen signals");
        on(&progressScreen, &ProgressScreenCli::Cancel, &S::ProgressScreenCancel);
    }
    else if (screen == &proxySettingsScreen)
    {
        LogInfo("Connect proxy settings screen signals");
        on(&proxySettingsScreen, &ProxySettingsScreenCli::CheckConnection,
            &S::ProxySettingsScreenCheckConnection);
        on(&proxySettingsScreen, &BaseScreen::Quit, &S::FinishInstallerProcess);
        on(&proxySettingsScreen, &BaseScreen::Next, &S::ProxySettingsScreenNext);
    }
    else if (screen == &installConfirmationScreen)
    {
        LogInfo("Connect confirmation screen signals");
        on(&installConfirmationScreen, &BaseScreen::Next, &S::InstallConfirmationScreenInstall);
        on(&installConfirmationScreen, &BaseScreen::Back, &S::InstallConfirmationScreenQuit);
    }
    else if (screen == &installationFailScreen)
    {
        LogInfo("Connect fail screen signals");
        // A failed update ends the interface with Fail.
        on(&installationFailScreen, &BaseScreen::Quit, [this] {
            CloseActiveScreen();
            emit ExecutionComplete(ExecutionStatus::Fail, None);
        });
    }
}

} // namespace CLI
} // namespace InstallClient
} // namespace TarvoInstaller
