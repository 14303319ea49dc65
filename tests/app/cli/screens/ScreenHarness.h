#pragma once

// Shows a screen on a thread of its own over the headless terminal, feeds it keys and records
// the signals it emits, as the owner of the screens does.
//
//   ScreenHarness harness(screen);           // records Next, Back, Quit, ...
//   harness.Show();                          // waits until the key loop runs
//   harness.Press(KEY_ENTER);
//   ASSERT_TRUE(harness.WaitForSignal("Quit"));
//   harness.Hide();                          // waits until the key loop has ended

// Qt headers first: the curses macros clash with Qt names.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include "tests/app/cli/screens/FixtureTranslator.h"
#include "tests/core/cliwidgets/HeadlessTerminal.h"
#include "tests/support/ScopedEnvironment.h"

#include "app/cli/screens/BaseScreen.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace TarvoInstaller {
namespace Test {

// True once the condition holds, processing the main thread's events meanwhile.
inline bool WaitUntil(const std::function<bool()>& condition, int milliseconds = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition())
    {
        if (timer.elapsed() > milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    }
    return true;
}

// Fixture of the screen tests: a cleared terminal, no product name, no statistics or network.
class ScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        terminal.Clear();
        InstallClient::CLI::BaseScreen::SetProductName("");
        QCoreApplication::installTranslator(&translator);
    }

    void TearDown() override { QCoreApplication::removeTranslator(&translator); }

    FixtureTranslator translator;

    ScopedEnvironment statistics{ "TARVO_STATISTICS_DISABLE", "1" };
    ScopedEnvironment internet{ "TARVO_SUPPRESS_INTERNET_CONNECTION", "1" };
    HeadlessTerminal& terminal = HeadlessTerminal::Instance();
};

inline bool Highlighted(int x, int y)
{
    return HeadlessTerminal::Instance().At(x, y).attributes & A_STANDOUT;
}

class ScreenHarness : public QObject
{
public:
    explicit ScreenHarness(InstallClient::CLI::BaseScreen& screen)
        : screen(screen)
    {
        using Screen = InstallClient::CLI::BaseScreen;
        Record<Screen>(&Screen::Quit, "Quit");
        Record<Screen>(&Screen::Next, "Next");
        Record<Screen>(&Screen::Back, "Back");
        Record<Screen>(&Screen::WindowsStarted, "WindowsStarted");
        Record<Screen>(&Screen::WindowsStopped, "WindowsStopped");
    }

    // Records a signal without arguments, queued into the test thread as the owner gets it.
    template <typename Sender, typename Signal> void Record(Signal signal, const char* name)
    {
        QObject::connect(
            static_cast<Sender*>(&screen), signal, this, [this, name] { received.push_back(name); },
            Qt::QueuedConnection);
    }

    ~ScreenHarness() override
    {
        if (thread.isRunning())
        {
            if (shown)
                Hide();
            thread.quit();
            thread.wait();
        }
    }

    void Show()
    {
        const size_t started = Count("WindowsStarted");
        if (!screen.threadStarted)
        {
            screen.moveToThread(&thread);
            screen.threadStarted = true;
            QObject::connect(&thread, &QThread::started, &screen,
                &InstallClient::CLI::BaseScreen::ShowScreen);
            thread.start();
        }
        else
        {
            QMetaObject::invokeMethod(&screen, "ShowScreen", Qt::QueuedConnection);
        }
        shown = WaitUntil([&] { return Count("WindowsStarted") > started; });
    }

    bool Hide()
    {
        const size_t stopped = Count("WindowsStopped");
        screen.HideWindow();
        shown = false;
        return WaitUntil([&] { return Count("WindowsStopped") > stopped; });
    }

    // Feeds one key and waits until the key loop has read it (pushed-back keys are read last
    // first, so each one is read before the next goes in).
    void Press(int key)
    {
        HeadlessTerminal::Instance().Press(key);
        WaitForKeysRead();
    }

    // True once the key loop has read every key pressed so far.
    bool WaitForKeysRead()
    {
        return WaitUntil([] {
            Core::CliWidgets::TerminalLock lock(Core::CliWidgets::TerminalMutex());
            const int key = getch();
            if (key == ERR)
                return true;
            ungetch(key);
            return false;
        });
    }

    size_t Count(const std::string& name)
    {
        size_t count = 0;
        for (const std::string& signal : received)
            count += signal == name;
        return count;
    }

    bool WaitForSignal(const std::string& name, size_t count = 1)
    {
        return WaitUntil([&] { return Count(name) >= count; });
    }

    std::vector<std::string> Received() { return received; }

private:
    InstallClient::CLI::BaseScreen& screen;
    QThread thread;
    bool shown = false;
    std::vector<std::string> received; // written and read on the test thread only
};

} // namespace Test
} // namespace TarvoInstaller
