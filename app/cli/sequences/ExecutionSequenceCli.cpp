/*
 * Gives the sequences their common machinery: screens on threads of their own, a stack for going
 * back, and SIGINT turned into a signal on the main thread. NextScreen stops the showing screen,
 * then starts or queues the new one and puts it on the stack; PreviousScreen and
 * RefreshCurrentScreen instead wait for WindowsStopped to trigger the next showing. The pending
 * and running flags of each screen tell when its key loop is really over. The remaining methods
 * fill shared screens and pass proxy settings to the installer.
 */
#include "ExecutionSequenceCli.h"

#include "SequenceHelpers.h"
#include "SequenceTexts.h"

#include "app/cli/screens/CliUserVisibleStrings.h"

#include "app/cli/screens/BaseProductInfo.h"
#include "core/download/IDownloadManager.h"
#include "installclient/Proxy.h"
#include "installclient/engine/ISequenceExecutor.h"
#include "installclient/graph/PreRequisitesChecker.h"

#include "core/Log.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace TarvoInstaller {
namespace InstallClient {
namespace CLI {

// Called from the pipe's notifier and not from the signal handler itself, so it may allocate and
// emit. Each new sequence replaces it.
std::function<void(int)> ExecutionSignalHandler;

namespace {

// Read end first, write end second; -1 until the pipe has been made.
int interruptPipe[2] = { -1, -1 };

void Log(const char* line)
{
    Core::Log::Instance().Message(Core::Log::Info, false, QString::fromUtf8(line));
}

// The main thread's end of the interrupt pipe; made by the first sequence, on the main thread.
void WatchInterrupts()
{
    static std::unique_ptr<QSocketNotifier> notifier;
    if (notifier)
        return;
    // Non-blocking at both ends: the signal handler cannot hang on a full pipe, and the read loop
    // below ends when the pipe is empty.
    if (pipe2(interruptPipe, O_CLOEXEC | O_NONBLOCK) != 0)
    {
        Core::Log::LogError(QStringLiteral("CLI: cannot create the interrupt pipe"));
        return;
    }
    notifier = std::make_unique<QSocketNotifier>(interruptPipe[0], QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, [] {
        unsigned char signalNumber = 0;
        // Takes out all waiting bytes, so three interrupts that piled up call the handler three
        // times.
        while (read(interruptPipe[0], &signalNumber, 1) == 1)
        {
            if (ExecutionSignalHandler)
                ExecutionSignalHandler(signalNumber);
        }
    });
}

// The types of the session's answers and the screens' signals that reach the sequences
// through queued connections.
void RegisterMetaTypes()
{
    // The initialiser of a local static runs once, so later sequences skip the registration.
    static const bool registered = [] {
        qRegisterMetaType<DataModel::PreRequisiteSequence>();
        qRegisterMetaType<SetLocationStatus>();
        qRegisterMetaType<ExecutionStatus>();
        qRegisterMetaType<Index>();
        qRegisterMetaType<QList<Index>>();
        qRegisterMetaType<std::shared_ptr<IInstallProgressInfo>>();
        qRegisterMetaType<BaseProductInfo>();
        qRegisterMetaType<InstallFlow>();
        qRegisterMetaType<QMap<Index, DataModel::Display>>(
            "QMap<TarvoInstaller::InstallClient::Index,TarvoInstaller::DataModel::Display>");
        return true;
    }();
    (void)registered;
}

} // namespace

// Runs in signal context, where only a few calls are allowed; write is one of them. The rest of
// the work is left to the notifier.
void SigintHandler(int signalNumber)
{
    // write may change errno, and the interrupted code may be about to read it.
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    if (interruptPipe[1] >= 0)
        (void)!write(interruptPipe[1], &byte, 1);
    errno = saved;
}

ExecutionSequenceCli::ExecutionSequenceCli(IInstaller* installer)
    : installer(installer)
{
    RegisterMetaTypes();
    WatchInterrupts();
    // Installed after the pipe was made, so that an early interrupt already has somewhere to go.
    std::signal(SIGINT, SigintHandler);
    // The hook never reaches a sequence that has been destroyed.
    QPointer<ExecutionSequenceCli> self(this);
    // While flows change, the new sequence is created before the old one is deleted; the hook then
    // already points to the new one and the old destructor leaves it alone.
    ExecutionSignalHandler = [self](int) {
        if (self)
            emit self->ExecutionConfirm();
    };
    connect(installer, &IInstaller::StatisticsSendingCalled, this,
        &ExecutionSequenceCli::OnStatisticsSent);
}

ExecutionSequenceCli::~ExecutionSequenceCli()
{
    // A derived class whose screens are members has to call this in its own destructor; the list
    // is then empty and this call does nothing.
    StopScreenThreads();
}

void ExecutionSequenceCli::StopScreenThreads()
{
    for (const auto& started : threads)
    {
        // Takes effect only when the thread is back in its event loop, which it cannot reach while
        // ShowScreen is still running.
        started.second->quit();
        // A showing queued before the quit clears the stop flag again: hide until it ends.
        while (!started.second->wait(20))
            started.first->HideWindow();
        delete started.second;
    }
    threads.clear();
}

// Creates the state on first use. It lives on the heap so that its address, held by the
// connections in startThread, stays valid when the map changes.
ExecutionSequenceCli::ShowingState& ExecutionSequenceCli::State(BaseScreen* screen)
{
    std::unique_ptr<ShowingState>& state = showingStates[screen];
    if (!state)
        state = std::make_unique<ShowingState>();
    return *state;
}

// Hides the screen about once a millisecond until no showing is queued or running. Repeating is
// needed because a queued showing clears the stop flag when it begins. After 2000 ms it returns
// even if the screen is still busy.
void ExecutionSequenceCli::StopShowing(BaseScreen* screen)
{
    ShowingState& state = State(screen);
    QElapsedTimer timer;
    timer.start();
    do
    {
        screen->HideWindow();
        if (!state.pending && !state.running)
            return;
        QThread::msleep(1);
    } while (timer.elapsed() < 2000);
}

void ExecutionSequenceCli::QueueShowing(BaseScreen* screen)
{
    // Set before the call is posted, so that StopShowing also waits for a showing that has not
    // begun.
    State(screen).pending = true;
    QMetaObject::invokeMethod(screen, "ShowScreen", Qt::QueuedConnection);
}

void ExecutionSequenceCli::startThread(BaseScreen* screen)
{
    Log(SequenceLog::StartNewScreen);
    ShowingState* state = &State(screen);
    state->pending = true;
    connect(
        screen, &BaseScreen::WindowsStarted, screen,
        [state] {
            // Set before pending is cleared: in the other order StopShowing could find both false
            // between the two and return too early.
            state->running = true;
            state->pending = false;
        },
        Qt::DirectConnection);
    connect(
        screen, &BaseScreen::WindowsStopped, screen, [state] { state->running = false; },
        Qt::DirectConnection);
    // First showing of a screen; later ones go through QueueShowing on the same thread. A second
    // call for one screen would give it a second thread.
    auto* thread = new QThread();
    threads.push_back({ screen, thread });
    // Moved before the thread starts, so that the started signal runs ShowScreen on the new
    // thread.
    screen->moveToThread(thread);
    screen->threadStarted = true;
    // Handlers are in place before the thread starts, so the first signals of the screen are not
    // lost.
    ConnectScreenSignals(screen);
    connect(thread, &QThread::started, screen, &BaseScreen::ShowScreen);
    emit ScreenThreadStarted(screen);
    thread->start(QThread::InheritPriority);
}

// The screen is pushed even if it is already on the stack, so a return by this method adds an
// entry; PreviousScreen drops such repeats.
void ExecutionSequenceCli::NextScreen(BaseScreen* newScreen)
{
    Log(SequenceLog::MoveToNextScreen);
    // The old key loop polls its stop flag between key reads; it has ended (and no showing
    // of it is still queued) before the new screen draws.
    if (!screens.isEmpty() && screens.last() != newScreen)
        StopShowing(screens.last());
    else if (!screens.isEmpty())
        screens.last()->HideWindow();
    QThread::msleep(1);
    if (newScreen->threadStarted)
        QueueShowing(newScreen);
    else
        startThread(newScreen);
    screens.push_back(newScreen);
    activeScreen = newScreen;
}

void ExecutionSequenceCli::PreviousScreen()
{
    Log(SequenceLog::MoveToPreviousScreen);
    if (screens.size() < 2)
    {
        // With nothing to go back to, the step leads out of the sequence; the screen is closed
        // before the emit because the previous flow starts inside it.
        Log(SequenceLog::MoveToPreviousSequence);
        CloseActiveScreen();
        emit PreviousSequence();
        return;
    }
    BaseScreen* leaving = screens.takeLast();
    // Drops screens marked skipOnBack and repeats of the one being left. From A, S, C with S
    // marked, leaving C removes S and shows A.
    while (screens.last()->skipOnBack || screens.last() == leaving)
    {
        screens.removeLast();
        // Everything below was skipped, so this also goes back to the previous sequence.
        if (screens.isEmpty())
        {
            Log(SequenceLog::MoveToPreviousSequence);
            leaving->HideWindow();
            emit PreviousSequence();
            return;
        }
    }
    BaseScreen* target = screens.last();
    // The showing is only triggered later, but from now on StopShowing has to count it as queued.
    State(target).pending = true;
    // Both connections serve one stop only. The showing is connected first and is already posted
    // when the second handler disconnects it; in the other order it would be removed before it
    // fired.
    auto show = std::make_shared<QMetaObject::Connection>();
    // Shared pointers let the handler reach its own connection, whose value is known only after
    // connect has returned.
    auto once = std::make_shared<QMetaObject::Connection>();
    *show = connect(leaving, &BaseScreen::WindowsStopped, target, &BaseScreen::ShowScreen,
        Qt::QueuedConnection);
    *once = connect(
        leaving, &BaseScreen::WindowsStopped, leaving,
        [this, target, show, once] {
            QObject::disconnect(*show);
            QObject::disconnect(*once);
            activeScreen = target;
        },
        Qt::DirectConnection);
    // Last step, since the stop it causes must find both connections in place.
    leaving->HideWindow();
}

void ExecutionSequenceCli::CloseActiveScreen()
{
    Log(SequenceLog::CloseActiveScreen);
    // The next sequence may draw at once: the closed key loop must have left curses first,
    // or its endwin blanks the new screen.
    if (!screens.isEmpty())
        StopShowing(screens.takeLast());
}

// Redraws by ending the current showing and starting another when it reports its stop. It returns
// without waiting, and the stack stays as it is.
void ExecutionSequenceCli::RefreshCurrentScreen()
{
    Log(SequenceLog::RefreshCurrentScreen);
    BaseScreen* screen = activeScreen;
    if (!screen)
        return;
    auto show = std::make_shared<QMetaObject::Connection>();
    auto once = std::make_shared<QMetaObject::Connection>();
    *show = connect(screen, &BaseScreen::WindowsStopped, screen, &BaseScreen::ShowScreen,
        Qt::QueuedConnection);
    *once = connect(
        screen, &BaseScreen::WindowsStopped, screen,
        [show, once] {
            QObject::disconnect(*show);
            QObject::disconnect(*once);
        },
        Qt::DirectConnection);
    screen->HideWindow();
}

void ExecutionSequenceCli::DisconnectScreenSignals(BaseScreen* screen)
{
    LogInfo(SequenceLog::DisconnectScreenSignals);
    // Taking the list out of the map makes a second call for the same screen do nothing.
    for (const QMetaObject::Connection& connection : screenConnections.take(screen))
        disconnect(connection);
}

// Shows a screen without hiding the current one or adding to the stack, so PreviousScreen does not
// know of it.
void ExecutionSequenceCli::StartScreen(BaseScreen* screen)
{
    startThread(screen);
}

void ExecutionSequenceCli::FinishInstallerProcess()
{
    CloseActiveScreen();
    // The flag is set by the installer's signal, or from the start by a sequence that sends none,
    // so nothing is sent twice.
    if (!statisticsSent)
        installer->SendStatistics(ExecutionStatus::Cancel);
    emit ExecutionComplete(ExecutionStatus::Cancel, None);
}

void ExecutionSequenceCli::OnStatisticsSent()
{
    statisticsSent = true;
}

// The product may be null, which leaves the log path empty. All fields are filled before the
// screen is shown.
void ExecutionSequenceCli::ShowFailScreen(FailInstallationScreenCli& screen, const Index* product)
{
    screen.developerForumLink = installer->GetGeneralDeveloperForumPage();
    screen.faqLink = installer->GetGeneralDeveloperForumPage();
    screen.errors = installer->GetUserInterfaceErrors();
    screen.logFilePath = product ? installer->GetUserLogFileLocation(*product) : QString();
    NextScreen(&screen);
}

// Returns false only when the session has no proxy object or no download manager; an unknown mode
// changes nothing and still returns true.
bool ExecutionSequenceCli::SetProxy(ProxySettingsScreenCli& screen)
{
    Proxy* proxy = installer->GetProxy();
    if (!proxy || !proxy->downloadManager)
    {
        Core::Log::LogError(QString::fromUtf8(SequenceLog::ProxyMissing));
        return false;
    }
    int mode = ProxySettingsScreenCli::SystemProxy;
    QString server, user, password;
    int port = 0;
    {
        // The settings are copied out under the screen's mutex, which is free again before the
        // download manager is called.
        std::lock_guard<std::mutex> lock(screen.ScreenMutex());
        mode = screen.proxyConfiguration;
        server = screen.proxyServer;
        port = screen.proxyPortNumber;
        user = screen.proxyUser;
        password = screen.proxyUserPassword;
    }
    switch (mode)
    {
    case ProxySettingsScreenCli::SystemProxy:
        LogInfo(SequenceLog::ProxySystem);
        proxy->downloadManager->SetUseSystemProxy(true);
        proxy->mode = SystemProxy;
        break;
    case ProxySettingsScreenCli::NoProxy:
        LogInfo(SequenceLog::ProxyNone);
        proxy->downloadManager->ResetProxy();
        proxy->mode = NoProxy;
        break;
    case ProxySettingsScreenCli::CustomProxy:
        LogInfo(QString::fromUtf8(SequenceLog::ProxyCustom).arg(server).arg(port));
        // The port is narrowed to 16 bits, so the screen must supply 0 to 65535; 65536 would
        // become 0.
        proxy->downloadManager->SetProxy(server, static_cast<quint16>(port), user, password);
        // Only the custom mode writes server and port; the other modes leave the last values in
        // place.
        proxy->server = server;
        proxy->port = static_cast<quint16>(port);
        proxy->mode = CustomProxy;
        break;
    default:
        return true;
    }
    // Emitted after the mode has been stored, so that receivers read the new settings.
    emit proxy->ProxyChanged();
    return true;
}

// Runs the work once, on this object's thread, at the next start of the screen. It has to be
// called before the screen is shown. The work is posted before the second handler removes both
// connections, as in PreviousScreen.
void ExecutionSequenceCli::CallWhenShown(BaseScreen& screen, std::function<void()> work)
{
    auto call = std::make_shared<QMetaObject::Connection>();
    auto once = std::make_shared<QMetaObject::Connection>();
    *call =
        connect(&screen, &BaseScreen::WindowsStarted, this, std::move(work), Qt::QueuedConnection);
    *once = connect(
        &screen, &BaseScreen::WindowsStarted, &screen,
        [call, once] {
            QObject::disconnect(*call);
            QObject::disconnect(*once);
        },
        Qt::DirectConnection);
}

void ExecutionSequenceCli::CallWhenShown(BaseScreen& screen, void (IInstaller::*operation)())
{
    // The lambda holds the session pointer and the member function, so it needs nothing from this
    // object when it runs.
    IInstaller* session = installer;
    CallWhenShown(screen, [session, operation] { (session->*operation)(); });
}

void ExecutionSequenceCli::ShowRollbackQuestion(ConfirmationScreenCli& screen)
{
    screen.SetConfirmationButtonText(TrUtf8(UserVisibleStrings::CLIQuit),
        TrUtf8(SequenceKeys::CLIContinueInstallationLabel));
    screen.SetConfirmationText(TrUtf8(SequenceKeys::CLIQuitInstallationConfirmation));
    NextScreen(&screen);
}

// Updates the screen's contents but does not bring it up. Without progress data it gets an empty
// text and 0 of 100.
void ExecutionSequenceCli::ShowOperation(ProgressScreenCli& screen,
    const std::shared_ptr<IInstallProgressInfo>& progressInfo, bool disableRollback)
{
    screen.SetCancelDisabled(disableRollback);
    screen.UpdateInstallProgress(progressInfo ? progressInfo->GetMessage() : QString(),
        progressInfo ? progressInfo->GetProgress() : 0, 100);
}

void ExecutionSequenceCli::FillPrerequisites(PrerequisitesScreenCli& screen,
    const QList<PreRequisiteManager::PreRequisiteResult>& critical,
    const QList<PreRequisiteManager::PreRequisiteResult>& warnings)
{
    // Cleared first, so a repeated check replaces the earlier results instead of adding to them.
    screen.criticalPrerequisites.clear();
    screen.warningPrerequisites.clear();
    for (const auto& result : critical)
        screen.criticalPrerequisites.push_back({ result.title, result.description });
    for (const auto& result : warnings)
        screen.warningPrerequisites.push_back({ result.title, result.description });
}

} // namespace CLI
} // namespace InstallClient
} // namespace TarvoInstaller
