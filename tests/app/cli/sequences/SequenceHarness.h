#pragma once

// Runs the text interface's flows over the scripted session on the headless terminal and
// presses the buttons of whatever screen is active, as the screens' key loops would.
//
//   SequenceHarness run(installer);
//   run.Start(CLI::Install);
//   ASSERT_TRUE(run.WaitFor<CLI::WelcomeScreenCli>());
//   run.Press(&CLI::BaseScreen::Next);
//   ASSERT_TRUE(run.WaitForEnd());

#include "tests/app/cli/screens/ScreenHarness.h"
#include "tests/app/cli/sequences/ScriptedInstaller.h"

#include "app/cli/sequences/CliInstallationFlowManager.h"

#include <QPointer>

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace TarvoInstaller {
namespace Test {

class SequenceHarness
{
public:
    explicit SequenceHarness(ScriptedInstaller& installer)
        : manager(&installer)
    {
        QObject::connect(&manager, &CLI::CliInstallationFlowManager::SequenceStarted,
            [this](CLI::ExecutionSequenceCli* started) {
                sequence = started;
                flows.push_back(manager.CurrentFlow());
                QObject::connect(started, &CLI::ExecutionSequenceCli::ScreenThreadStarted,
                    [this](CLI::BaseScreen* screen) {
                        QObject::connect(
                            screen, &CLI::BaseScreen::WindowsStarted, screen,
                            [this, screen] {
                                std::lock_guard<std::mutex> lock(showingsMutex);
                                ++showings[screen];
                            },
                            Qt::DirectConnection);
                    });
            });
        QObject::connect(&manager, &CLI::CliInstallationFlowManager::InstallationComplete,
            [this](ExecutionStatus status) { outcome = status; });
    }

    ~SequenceHarness()
    {
        // Let the sequences that ended go, with their screen threads.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete sequence.data();
    }

    void Start(CLI::InstallFlow flow) { manager.StartExecution(flow); }

    CLI::BaseScreen* Active() const { return sequence ? sequence->ActiveScreen() : nullptr; }

    // True once a screen of type Screen is active and drawn; its class goes into Shown().
    template <typename Screen> bool WaitFor(int milliseconds = 5000)
    {
        const bool found = WaitUntil(
            [&] {
                auto* screen = dynamic_cast<Screen*>(Active());
                return screen && Drawn(screen);
            },
            milliseconds);
        if (found)
            shown.push_back(Active()->metaObject()->className());
        return found;
    }

    template <typename Screen> Screen* ActiveAs() { return dynamic_cast<Screen*>(Active()); }

    // Emits a signal of the active screen, as its button does.
    template <typename Screen = CLI::BaseScreen, typename... Args>
    void Press(void (Screen::*signal)(Args...), Args... args)
    {
        Screen* screen = ActiveAs<Screen>();
        ASSERT_NE(screen, nullptr);
        emit(screen->*signal)(args...);
    }

    bool WaitForEnd(int milliseconds = 5000)
    {
        return WaitUntil([&] { return outcome.has_value(); }, milliseconds);
    }

    // Gives the main thread time to run what is queued, without waiting for anything.
    static void Settle()
    {
        for (int round = 0; round < 20; ++round)
        {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::msleep(2);
        }
    }

    std::vector<std::string> Shown() const { return shown; }

    CLI::CliInstallationFlowManager manager;
    QPointer<CLI::ExecutionSequenceCli> sequence;
    std::optional<ExecutionStatus> outcome;
    std::vector<CLI::InstallFlow> flows;

private:
    // The screen's key loop has begun once more since it was last waited for.
    bool Drawn(CLI::BaseScreen* screen)
    {
        std::lock_guard<std::mutex> lock(showingsMutex);
        if (showings[screen] <= consumed[screen])
            return false;
        consumed[screen] = showings[screen];
        return true;
    }

    std::mutex showingsMutex;
    std::map<CLI::BaseScreen*, int> showings;
    std::map<CLI::BaseScreen*, int> consumed;

    std::vector<std::string> shown;
};

} // namespace Test
} // namespace TarvoInstaller
