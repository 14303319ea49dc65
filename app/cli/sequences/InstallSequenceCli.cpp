/*
 * Drives the text interface from loading a product through prerequisites, tool selection and
 * consent to the operation itself. Run subscribes to the session, prepares the reusable screens
 * and starts loading; the load result picks the first real screen. From then on a key press
 * arrives as a screen signal wired in ConnectScreenSignals, and its handler either shows another
 * screen or asks the session for work whose outcome returns as a session signal. The handlers
 * share productModel and the flow, so Run has to come before them.
 */
#include "InstallSequenceCli.h"

#include "SequenceHelpers.h"
#include "SequenceTexts.h"

#include "app/cli/screens/CliUserVisibleStrings.h"
#include "core/utils/SuppressedInternet.h"
#include "installclient/ComponentBaseInfo.h"

#include <QFileInfo>

namespace TarvoInstaller {
namespace InstallClient {
namespace CLI {

namespace Keys = UserVisibleStrings;

// Without an explicit flow the sequence performs an installation; the other constructor lets the
// same class serve flows such as Modify and Download.
InstallSequenceCli::InstallSequenceCli(IInstaller* installer)
    : InstallSequenceCli(installer, Install)
{
}

InstallSequenceCli::InstallSequenceCli(IInstaller* installer, InstallFlow flow)
    : ExecutionSequenceCli(installer)
    , flow(flow)
{
}

InstallSequenceCli::~InstallSequenceCli()
{
    // The screens are members of this class and are gone before the base destructor runs, so
    // stopping their threads there would come too late.
    StopScreenThreads();
}

void InstallSequenceCli::Run()
{
    using I = IInstaller;
    // Queued handlers run from the event loop after the session's emitting call has returned, so
    // they can change screens or call the session again without re-entering it. The connections
    // below without this argument use Qt's default and run at once when emitted on this object's
    // thread.
    const auto queued = Qt::QueuedConnection;
    connect(installer, &I::PrerequisitesChecked, this,
        &InstallSequenceCli::CheckPrerequisitesResponse, queued);
    connect(installer, &I::LoadProductUnifiedPackagesComplete, this,
        &InstallSequenceCli::LoadProductUnifiedPackagesComplete, queued);
    connect(installer, &I::installationCompleted, this,
        &InstallSequenceCli::ProceedInstallationCompleteEvent, queued);
    connect(installer, &I::connectionFailed, this, &InstallSequenceCli::ConnectionError, queued);
    connect(installer, &I::connectionOk, this, &InstallSequenceCli::ProxySettingsScreenNext,
        queued);
    connect(installer, &I::DownloadProgress, this, &InstallSequenceCli::DownloadProgressChanged,
        queued);
    connect(installer, &I::FileIntegrityCheckProgress, this,
        &InstallSequenceCli::FileIntegrityCheckProgressChanged, queued);
    connect(installer, &I::installOperationStarted, this,
        &InstallSequenceCli::InstallOperationStarted);
    connect(installer, &I::eclipsePathChanged, this,
        &InstallSequenceCli::EclipsePathProcessedOrChanged);
    connect(installer, &I::eclipsePathRejected, this, &InstallSequenceCli::EclipsePathRejected);
    connect(installer, &I::eclipsePathProcessed, this,
        &InstallSequenceCli::EclipsePathProcessedOrChanged);
    connect(installer, &I::InstallationLocationProcessed, this,
        &InstallSequenceCli::InstallationLocationChanged);
    connect(installer, &I::rollbackUnavailable, this, &InstallSequenceCli::RollbackUnavailable);
    connect(installer, &I::ComponentsSizeChanged, this,
        &InstallSequenceCli::InstallationSizeChanged);
    connect(installer, &I::ComponentsSelectionChanged, this, &InstallSequenceCli::SelectionChanged);
    connect(installer, &I::ComponentsDeselectionTried, this,
        &InstallSequenceCli::ComponentsDeselectionWarning);
    connect(installer, &I::PayloadDownloadFailed, this, &InstallSequenceCli::PayloadDownloadFailed,
        queued);
    if (flow == Download)
        connect(installer, &I::DownloadLocationProcessed, this,
            &InstallSequenceCli::DownloadLocationProcessed);

    // Shown before the product is looked up and loaded, so that an installation has something on
    // screen meanwhile; the other flows start without it.
    if (flow == Install)
        NextScreen(&splashScreen);
    productModel = installer->GetActiveProductModel();
    // The name and version are joined by a space, so a product Tool at version 1.2 gives "Tool
    // 1.2". Without a model the title stays empty, and the sequence ends on the failure screen
    // further down.
    productTitle = productModel
        ? Utf8(productModel->GetName()) + " " + Utf8(productModel->GetVersion())
        : std::string();
    BaseScreen::SetProductName(productTitle);
    // The download-only choice needs the network, so it is hidden while internet access is
    // suppressed.
    welcomeScreen.showDownloadOnly = !Core::Utils::IsInternetSuppressed();
    consentScreen.SetConsentText(Utf8(installer->GetTSIPPlainText()));
    progressScreen.showComponentStatus = false;
    progressScreen.installFlow = flow;
    beforeInstallPrerequisitesScreen.installFlow = flow;
    // The arguments are the texts for Recheck, Back, Next and Quit. The first two are empty here,
    // matching ConnectScreenSignals, which wires just Next and Quit for this first screen.
    initialPrerequisitesScreen.SetButtons(QString(), QString(), Tr(Keys::CLINext),
        Tr(Keys::CLIQuit));
    afterLoadingPrerequisitesScreen.SetButtons(Tr(Keys::CLIRecheck), Tr(Keys::CLIBack),
        Tr(Keys::CLIBeginInstallation), Tr(Keys::CLIQuit));
    beforeInstallPrerequisitesScreen.SetButtons(Tr(Keys::CLIRecheck), Tr(Keys::CLIBack),
        Tr(SequenceKeys::CLIInstall), Tr(Keys::CLIQuit));
    toolsScreen.downloadMode = flow == Download;
    toolsExpandScreen.downloadMode = flow == Download;
    initialPrerequisitesScreen.skipOnBack = false;
    afterLoadingPrerequisitesScreen.skipOnBack = true;
    beforeInstallPrerequisitesScreen.skipOnBack = true;
    toolsExpandScreen.skipOnBack = true;
    toolsDeselectionWarningScreen.skipOnBack = true;
    if (!productModel)
    {
        // Nothing to install: the failure screen names what the session collected.
        ShowFailInstallationScreen();
        return;
    }
    // Comes last because the result is delivered to LoadProductUnifiedPackagesComplete: the
    // connection must exist and the screens must be configured by then. As that connection is
    // queued, the handler cannot run before Run has returned.
    installer->LoadProductUnifiedPackages();
}

// Finds the screen by comparing addresses and wires the signals that make sense for it. A screen
// that matches no branch gets no connections. Calling this twice for one screen without
// DisconnectScreenSignals in between would run its handlers twice per key press.
void InstallSequenceCli::ConnectScreenSignals(BaseScreen* screen)
{
    LogInfo(SequenceLog::ConnectScreenSignals);
    using S = InstallSequenceCli;
    // Whatever is appended here is what DisconnectScreenSignals later removes. The reference stays
    // usable because nothing is inserted into the hash while this method runs.
    QVector<QMetaObject::Connection>& made = screenConnections[screen];
    auto on = [&](auto* sender, auto signal, auto handler) {
        made.push_back(connect(sender, signal, this, handler));
    };
    const char* line = nullptr;
    if (screen == &welcomeScreen)
    {
        line = "Connect welcome screen signals";
        on(&welcomeScreen, &BaseScreen::Quit, &S::ShowConfirmationScreen);
        on(&welcomeScreen, &BaseScreen::Next, &S::WelcomeScreenAcceptAndInstall);
        on(&welcomeScreen, &WelcomeScreenCli::Configure, &S::WelcomeScreenAcceptAndConfigure);
        on(&welcomeScreen, &WelcomeScreenCli::Download, &S::WelcomeScreenDownload);
        on(&welcomeScreen, &WelcomeScreenCli::Eula, &S::WelcomeScreenEula);
        on(&welcomeScreen, &WelcomeScreenCli::Integrate, &S::ShowIDEScreen);
        // This connection is deliberately kept out of the recorded ones, so it outlives the
        // welcome screen. The flag is therefore needed: without it, each return to the welcome
        // screen would add another handler for the same Ctrl-C.
        if (!confirmationConnected)
        {
            // From the first welcome screen on, Ctrl-C asks whether to leave.
            connect(this, &ExecutionSequenceCli::ExecutionConfirm, this,
                &S::ShowConfirmationScreen);
            confirmationConnected = true;
        }
    }
    else if (screen == &splashScreen)
    {
        line = "Connect splash screen signals";
        // Leaves at once, without the exit question that the welcome screen's Quit brings up.
        on(&splashScreen, &BaseScreen::Quit, &S::FinishInstallerProcess);
    }
    else if (screen == &eulaScreen)
    {
        line = "Connect eula screen signals";
        on(&eulaScreen, &BaseScreen::Back, &S::PreviousScreen);
    }
    else if (screen == &consentScreen)
    {
        line = "Connect tsip screen signals";
        on(&consentScreen, &BaseScreen::Next, &S::TSIPScreenBeginInstalation);
        on(&consentScreen, &BaseScreen::Back, &S::PreviousScreen);
        on(&consentScreen, &BaseScreen::Quit, &S::ShowConfirmationScreen);
    }
    else if (screen == &ideIntegrationScreen)
    {
        line = "Connect ide integration screen signals";
        on(&ideIntegrationScreen, &BaseScreen::Next, &S::IDEScreenNext);
        on(&ideIntegrationScreen, &BaseScreen::Back, &S::PreviousScreen);
        on(&ideIntegrationScreen, &BaseScreen::Quit, &S::IDEScreenQuit);
    }
    else if (screen == &locationDirectoryScreen)
    {
        line = "Connect LocationDirectoryScreenCli signals";
        on(&locationDirectoryScreen, &BaseScreen::Back, &S::PreviousScreen);
        on(&locationDirectoryScreen, &BaseScreen::Next, &S::LocationDirScreenNext);
        on(&locationDirectoryScreen, &BaseScreen::Quit, &S::ShowConfirmationScreen);
    }
    else if (screen == &initialPrerequisitesScreen)
    {
        line = "Connect first prerequisites screen signals";
        on(&initialPrerequisitesScreen, &BaseScreen::Next, &S::ShowWelcomeScreen);
        on(&initialPrerequisitesScreen, &BaseScreen::Quit, &S::ShowConfirmationScreen);
    }
    else if (screen == &afterLoadingPrerequisitesScreen)
    {
        line = "Connect second prerequisites screen signals";
        // Recheck has its own handler on the second and third prerequisites screens, because the
        // two stand at different points: Next leads from here to the IDE screen, but from the
        // third screen to PrerequisitesBeforeInstallScreenNext.
        on(&afterLoadingPrerequisitesScreen, &PrerequisitesScreenCli::Recheck,
            &S::PrerequisitesAfterLoadingScreenRecheck);
        on(&afterLoadingPrerequisitesScreen, &BaseScreen::Next, &S::ShowIDEScreen);
        on(&afterLoadingPrerequisitesScreen, &BaseScreen::Back, &S::PreviousScreen);
        on(&afterLoadingPrerequisitesScreen, &BaseScreen::Quit, &S::ShowConfirmationScreen);
    }
    else if (screen == &beforeInstallPrerequisitesScreen)
    {
        line = "Connect third prerequisites screen signals";
        on(&beforeInstallPrerequisitesScreen, &PrerequisitesScreenCli::Recheck,
            &S::PrerequisitesBeforeInstallScreenRecheck);
        on(&beforeInstallPrerequisitesScreen, &BaseScreen::Next,
            &S::PrerequisitesBeforeInstallScreenNext);
        on(&beforeInstallPrerequisitesScreen, &BaseScreen::Back, &S::PreviousScreen);
        on(&beforeInstallPrerequisitesScreen, &BaseScreen::Quit, &S::ShowConfirmationScreen);
    }
    else if (screen == &progressScreen)
    {
        line = "Connect progress screen signals";
        on(&progressScreen, &ProgressScreenCli::Cancel, &S::ProgressScreenCancel);
    }
    else if (screen == &installationCompleteScreen)
    {
        line = "Connect installation complete screen signals";
        on(&installationCompleteScreen, &BaseScreen::Next,
            &S::InstallationCompleteScreenGoToDashboard);
        on(&installationCompleteScreen, &BaseScreen::Quit, &S::InstallationCompleteScreenClose);
    }
    else if (screen == &installationFailScreen)
    {
        line = "Connect installation fail screen signals";
        on(&installationFailScreen, &BaseScreen::Quit, &S::InstallationFailScreenClose);
    }
    else if (screen == &cancelScreen)
    {
        line = "Connect cancel screen signals";
        on(&cancelScreen, &BaseScreen::Quit, &S::FinishInstallerProcess);
    }
    else if (screen == &proxySettingsScreen)
    {
        line = "Connect proxy settings screen signals";
        on(&proxySettingsScreen, &ProxySettingsScreenCli::CheckConnection,
            &S::ProxySettingsScreenCheckConnection);
        on(&proxySettingsScreen, &BaseScreen::Quit, &S::ProxySettingsScreenQuit);
        on(&proxySettingsScreen, &BaseScreen::Next, &S::ProxySettingsScreenNext);
    }
    else if (screen == &exitConfirmationScreen)
    {
        line = "Connect exit confirmation screen signals";
        // Here Next means stay and Back means leave, in line with the button texts set in
        // ShowConfirmationScreen. The rollback question below is the other way round: its Back
        // returns and its Next starts the rollback.
        on(&exitConfirmationScreen, &BaseScreen::Next, &S::PreviousScreen);
        on(&exitConfirmationScreen, &BaseScreen::Back, &S::ExitConfirmed);
    }
    else if (screen == &rollbackConfirmationScreen)
    {
        line = "Connect rollback confirmation screen signals";
        on(&rollbackConfirmationScreen, &BaseScreen::Back, &S::PreviousScreen);
        on(&rollbackConfirmationScreen, &BaseScreen::Next, &S::RollbackConfirmationQuitScreen);
    }
    else if (screen == &toolsScreen)
    {
        line = "Connect tool-selection screen signals";
        on(&toolsScreen, &BaseScreen::Quit, &S::ToolsScreenQuit);
        on(&toolsScreen, &BaseScreen::Next, &S::ToolsScreenNext);
        on(&toolsScreen, &BaseScreen::Back, &S::PreviousScreen);
        on(&toolsScreen, &ToolsScreenCli::Select, &S::SelectComponent);
        on(&toolsScreen, &ToolsScreenCli::Deselect, &S::TryDeselectComponent);
        on(&toolsScreen, &ToolsScreenCli::Expand, &S::ToolsScreenExpand);
        // These two run from the sequence to the screen, so the helper, which makes this object
        // the receiver, does not fit. They are still recorded, so that a disconnected tools screen
        // receives no more updates.
        made.push_back(connect(this, &S::UpdateRequiredSize, &toolsScreen,
            &ToolsScreenCli::UpdateRequiredSize));
        made.push_back(
            connect(this, &S::UpdateComponents, &toolsScreen, &ToolsScreenCli::UpdateComponents));
    }
    else if (screen == &toolsExpandScreen)
    {
        line = "Connect tool-expand screen signals";
        // Both tools screens share the selection handlers, so a choice made in the expanded view
        // takes the same path as one made in the list.
        on(&toolsExpandScreen, &ToolsExpandScreenCli::Select, &S::SelectComponent);
        on(&toolsExpandScreen, &ToolsExpandScreenCli::Deselect, &S::TryDeselectComponent);
        on(&toolsExpandScreen, &ToolsExpandScreenCli::Collapse, &S::ToolsExpandScreenCollapse);
        made.push_back(connect(this, &S::UpdateRequiredSize, &toolsExpandScreen,
            &ToolsExpandScreenCli::UpdateRequiredSize));
        made.push_back(connect(this, &S::UpdateComponents, &toolsExpandScreen,
            &ToolsExpandScreenCli::UpdateComponents));
    }
    else if (screen == &toolsDeselectionWarningScreen)
    {
        line = "Connect tools-warning screen signals";
        on(&toolsDeselectionWarningScreen, &ToolsDeselectionWarningCli::Remove,
            &S::ToolsDeselectionWarningRemove);
        on(&toolsDeselectionWarningScreen, &ToolsDeselectionWarningCli::Keep,
            &S::ToolsDeselectionWarningKeep);
    }
    else if (screen == &downloadRetryScreen)
    {
        line = "Connect download retry screen signals";
        on(&downloadRetryScreen, &BaseScreen::Quit, &S::ShowConfirmationScreen);
        on(&downloadRetryScreen, &BaseScreen::Next, &S::ResumeDownload);
    }
    if (line)
        LogInfo(line);
}

void InstallSequenceCli::LogEvent(ModeEvent event)
{
    // The wording depends on the flow as well as the event; a null line means that this
    // combination is not logged. A connection error is written as a warning because the user can
    // still change the proxy settings.
    const char* line = ModeEventLine(flow, event);
    if (!line)
        return;
    if (event == ModeEvent::ConnectionError)
        Core::Log::LogWarning(QString::fromUtf8(line));
    else
        LogInfo(line);
}

QString InstallSequenceCli::InstallationLocation()
{
    return Guarded<QString>(
        "Installation location",
        [this] { return installer->GetActiveProductInstallationLocation(); }, QString());
}

QString InstallSequenceCli::UserLogFile()
{
    // The model is null when Run finds no product, and the failure screen is still shown then; the
    // check yields an empty path instead of dereferencing it.
    return productModel ? installer->GetUserLogFileLocation(productModel->GetIndex()) : QString();
}

// Chooses the first screen after loading. A failed load ends on the failure screen whatever the
// flow. With success, Download and Modify go straight to tool selection; Install shows the initial
// prerequisites, whose Next leads to the welcome screen, or goes there directly when
// SkipProductPrerequisites returns true.
void InstallSequenceCli::LoadProductUnifiedPackagesComplete(bool success)
{
    LogInfo(SequenceLog::LoadCompleted);
    if (!success)
    {
        Core::Log::LogError(QString::fromUtf8(SequenceLog::LoadFailed));
        ShowFailInstallationScreen();
        return;
    }
    if (flow == Modify || flow == Download)
    {
        WelcomeScreenAcceptAndConfigure();
        return;
    }
    if (SkipProductPrerequisites())
    {
        ShowWelcomeScreen();
        return;
    }
    // Filled before NextScreen, because a screen draws on its own thread once it is started; the
    // same order holds for the other screens below.
    FillProductPrerequisites(initialPrerequisitesScreen);
    NextScreen(&initialPrerequisitesScreen);
}

// Needs a non-null productModel, which it does not check: Run stops before loading when there is
// none.
void InstallSequenceCli::ShowWelcomeScreen()
{
    welcomeScreen.SetDescription(Utf8(productModel->GetDescription()));
    welcomeScreen.SetInstallationLocation(InstallationLocation());
    welcomeScreen.SetInstallationSize(installer->GetInstallationSizeInBytes());
    welcomeScreen.SetDownloadSize(installer->GetDownloadTotalSizeEstimationInBytes());
    const Core::Version version = installer->GetInstallerVersion();
    // A default-constructed version means that none is known, so the setter is skipped rather than
    // given a meaningless number.
    if (version != Core::Version())
        welcomeScreen.SetInstallerVersion(version.ToString());
    for (const ComponentBaseInfo& entry : installer->GetComponentsBaseInfo())
        welcomeScreen.AddComponent(entry.GetComponentName());
    for (IDEType type : installer->GetAvailableIDETypes())
        welcomeScreen.AddIDE(installer->GetIDEName(type));
    NextScreen(&welcomeScreen);
}

void InstallSequenceCli::WelcomeScreenAcceptAndInstall()
{
    // No screen is chosen here; the answer comes back through PrerequisitesChecked to
    // CheckPrerequisitesResponse, which Run connected.
    installer->CheckPrerequisitesAfterComponentSelection();
}

// Reached from the welcome screen's Configure and also directly after loading for Modify and
// Download, so it must not rely on anything the welcome screen prepared. The list and sizes are
// set by direct calls, since the update signals reach the screen only while it is connected.
void InstallSequenceCli::WelcomeScreenAcceptAndConfigure()
{
    LogEvent(ModeEvent::ShowTools);
    toolsScreen.SetComponentList(FillComponentList());
    toolsScreen.UpdateRequiredSize(RequiredSizeText());
    toolsScreen.UpdateAvailableSize(AvailableSizeText());
    NextScreen(&toolsScreen);
}

void InstallSequenceCli::WelcomeScreenDownload()
{
    const Index index = productModel->GetIndex();
    // Selects the same id, version and language again, this time in Download mode; a non-zero
    // result means the switch failed, and this sequence stays in charge to show the failure.
    const int result = installer->SetActiveProduct(index.id, index.version.ToString(),
        index.language, Core::InstallMode::Download);
    if (result != 0)
    {
        ShowFailInstallationScreen();
        return;
    }
    // The screen is closed before the hand-over so that its key loop does not compete with the
    // next flow for the terminal. Success here reports the hand-over, not a finished download; the
    // second argument names the flow to start.
    CloseActiveScreen();
    emit ExecutionComplete(ExecutionStatus::Success, Download);
}

void InstallSequenceCli::WelcomeScreenEula()
{
    QString text;
    try
    {
        text = installer->GetEULAText();
    }
    catch (const Core::InvalidOperationException& exception)
    {
        // A missing licence text is not fatal: the warning is logged and the screen opens with
        // empty text. Exceptions of other types are not caught here.
        Core::Log::LogWarning(QString::fromUtf8(SequenceLog::EulaThrew).arg(exception.GetReason()));
    }
    eulaScreen.SetEulaText(text);
    // The product name is static and shared by the screens, so it is set again before this one
    // draws.
    BaseScreen::SetProductName(productTitle);
    NextScreen(&eulaScreen);
}

void InstallSequenceCli::TSIPScreenBeginInstalation()
{
    consentScreen.StartHanging(std::string());
    // Consent is stored before the last prerequisites check is requested. Refusing does not stop
    // the installation: both answers continue with the same check.
    installer->SetTSIPConsentStatus(
        consentScreen.consentGiven ? TSIPConsentStatus::Yes : TSIPConsentStatus::No);
    installer->CheckPrerequisitesBeforeInstall();
}

void InstallSequenceCli::ShowConfirmationScreen()
{
    // Ctrl-C can arrive while the question is already open; without this check the same screen
    // would be put on the stack a second time.
    if (activeScreen == &exitConfirmationScreen)
        return;
    exitConfirmationScreen.SetConfirmationText(TrUtf8(SequenceKeys::CLIExitConfirmation));
    exitConfirmationScreen.SetConfirmationButtonText(TrUtf8(Keys::CLIBack), TrUtf8(Keys::CLIExit));
    NextScreen(&exitConfirmationScreen);
}

// Runs when the user chooses to leave. For example, Ctrl-C on the welcome screen emits
// ExecutionConfirm, ShowConfirmationScreen asks, and its Back signal ends here; with no
// installation running the process finishes immediately.
void InstallSequenceCli::ExitConfirmed()
{
    if (!installationRunning)
    {
        FinishInstallerProcess();
        return;
    }
    // Never leave in the middle of an operation: roll back and end once the run has ended.
    exitAfterCompletion = true;
    // Takes the same path as a confirmed rollback question, so the user is not asked twice. The
    // flag is set first so that it is already in place when the completion is handled.
    RollbackConfirmationQuitScreen();
}

} // namespace CLI
} // namespace InstallClient
} // namespace TarvoInstaller
