#pragma once

// The base of every text-interface sequence: the stack of screens shown so far, each on a
// thread of its own, the signals through which a sequence ends or hands over, the Ctrl-C
// hook and the filling of a prerequisites screen.

#include "app/cli/screens/BaseScreen.h"
#include "app/cli/screens/ConfirmationScreenCli.h"
#include "app/cli/screens/InstallFlow.h"
#include "app/cli/screens/PrerequisitesScreenCli.h"
#include "app/cli/screens/ProgressScreenCli.h"
#include "app/cli/screens/ProxySettingsScreenCli.h"
#include "app/cli/screens/ResultScreens.h"
#include "installclient/IInstaller.h"

#include <QHash>
#include <QObject>
#include <QPair>
#include <QThread>
#include <QVector>

#include <atomic>
#include <functional>
#include <map>
#include <memory>

namespace TarvoInstaller {
namespace InstallClient {
namespace CLI {

// Called on the main thread with the signal number of each Ctrl-C; every sequence
// constructor points it at its own ExecutionConfirm.
extern std::function<void(int)> ExecutionSignalHandler;
// The SIGINT handler: only writes to a pipe that the main thread watches.
void SigintHandler(int signalNumber);

class ExecutionSequenceCli : public QObject
{
    Q_OBJECT

public:
    explicit ExecutionSequenceCli(IInstaller* installer);
    // Stops and joins the threads of the screens this sequence started; the subclass's
    // screens are destroyed after this base, so they must not be running by then.
    ~ExecutionSequenceCli() override;

    void FillPrerequisites(PrerequisitesScreenCli& screen,
        const QList<PreRequisiteManager::PreRequisiteResult>& critical,
        const QList<PreRequisiteManager::PreRequisiteResult>& warnings);

    BaseScreen* ActiveScreen() const { return activeScreen; }
    const QVector<BaseScreen*>& Screens() const { return screens; }

signals:
    void ExecutionComplete(TarvoInstaller::InstallClient::ExecutionStatus status,
        TarvoInstaller::InstallClient::CLI::InstallFlow nextFlow);
    void PreviousSequence();
    void ExecutionConfirm();
    // A screen got its thread and is about to draw for the first time; lets observers
    // follow its showings.
    void ScreenThreadStarted(TarvoInstaller::InstallClient::CLI::BaseScreen* screen);

public slots:
    virtual void Run() { }
    // Removes the connections that ConnectScreenSignals recorded for screen.
    virtual void DisconnectScreenSignals(BaseScreen* screen);
    virtual void ConnectScreenSignals(BaseScreen*) { }
    virtual void ExternalCancel() { }

    void NextScreen(BaseScreen* newScreen);
    void PreviousScreen();
    // Hides the top screen and waits (bounded) until its key loop has ended.
    void CloseActiveScreen();
    void RefreshCurrentScreen();
    void StartScreen(BaseScreen* screen);
    void FinishInstallerProcess();
    void OnStatisticsSent();

protected:
    // Fills the failure screen with the forum page, the errors collected for the user and the
    // product's user log (none without a product), and shows it.
    void ShowFailScreen(FailInstallationScreenCli& screen, const Index* product);
    // Asks whether to stop the running work and roll back.
    void ShowRollbackQuestion(ConfirmationScreenCli& screen);
    // The started operation on the install bar; Cancel follows its rollback flag.
    static void ShowOperation(ProgressScreenCli& screen,
        const std::shared_ptr<IInstallProgressInfo>& progressInfo, bool disableRollback);

    // Applies the screen's proxy choice to the session's download manager and records it;
    // false (logged) when the session has no proxy record. Credentials are never logged.
    bool SetProxy(ProxySettingsScreenCli& screen);

    // Runs work once on the main thread when screen has drawn itself next.
    void CallWhenShown(BaseScreen& screen, std::function<void()> work);
    void CallWhenShown(BaseScreen& screen, void (IInstaller::*operation)());

    // Must be called by each subclass destructor before its screens go.
    void StopScreenThreads();

    std::atomic<BaseScreen*> activeScreen{ nullptr };
    IInstaller* installer;
    bool statisticsSent = false;
    QVector<BaseScreen*> screens;
    // The connections made for each screen by ConnectScreenSignals.
    QHash<BaseScreen*, QVector<QMetaObject::Connection>> screenConnections;

private:
    // Whether a screen's showing is queued or its key loop runs; written on its thread.
    struct ShowingState
    {
        std::atomic<bool> pending{ false };
        std::atomic<bool> running{ false };
    };

    void startThread(BaseScreen* screen);
    ShowingState& State(BaseScreen* screen);
    // Hides screen and waits (bounded) until no showing of it is queued or running, so that
    // two key loops never draw at once.
    void StopShowing(BaseScreen* screen);
    void QueueShowing(BaseScreen* screen);

    std::map<BaseScreen*, std::unique_ptr<ShowingState>> showingStates;

    QVector<QPair<BaseScreen*, QThread*>> threads;
};

} // namespace CLI
} // namespace InstallClient
} // namespace TarvoInstaller

Q_DECLARE_METATYPE(TarvoInstaller::InstallClient::CLI::InstallFlow)
