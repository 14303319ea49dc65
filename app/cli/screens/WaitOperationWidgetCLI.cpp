/*
 * Keeps an animated wait message on the terminal while the caller goes on with other work.
 * WaitOperationWidgetCLI starts a QThread and moves a WaitProgressWidget onto it, whose timer then
 * redraws the line at each tick. Quitting that thread ends its event loop, and its finished signal
 * blanks the line and drops the text widget. The text widget is created, changed and destroyed
 * under TerminalMutex.
 */
#include "WaitOperationWidgetCLI.h"

#include "ScreenTexts.h"

#include "core/Log.h"
#include "core/cliwidgets/TerminalLock.h"

#include <QThread>
#include <QTimer>

namespace TarvoInstaller {
namespace InstallClient {
namespace CLI {

using Core::CliWidgets::TerminalLock;
using Core::CliWidgets::TerminalMutex;

WaitProgressWidget::WaitProgressWidget(Core::CliWidgets::WidgetPosition where, int interval,
    std::string text)
    : position(where)
    , updateInterval(interval)
    , message(std::move(text))
{
}

WaitProgressWidget::~WaitProgressWidget()
{
    TerminalLock lock(TerminalMutex());
    textWidget.reset();
}

void WaitProgressWidget::setLine(const std::string& text)
{
    TerminalLock lock(TerminalMutex());
    if (textWidget)
        textWidget->SetText(text);
}

void WaitProgressWidget::StartProgress()
{
    {
        TerminalLock lock(TerminalMutex());
        textWidget = std::make_unique<Core::CliWidgets::TextCliWidget>(position,
            message + frames[0], Core::CliWidgets::WhiteOnBlack);
        textWidget->DrawWidget();
    }
    // Created here and not in the constructor so that it belongs to the worker thread: a QTimer
    // must be started and stopped on its own thread.
    timer = new QTimer();
    connect(timer, &QTimer::timeout, this, &WaitProgressWidget::UpdateWaitValue);
    timer->start(updateInterval);
}

void WaitProgressWidget::UpdateWaitValue()
{
    Core::Log::LogMessage(ScreenTexts::UpdateWaiting);
    // frameIndex names the next frame to draw and runs 0, 1, 2, 3; a 4 wraps to 0. StartProgress
    // drew frame 0, so the first tick repeats it.
    if (frameIndex == 4)
        frameIndex = 0;
    setLine(message + frames[frameIndex]);
    ++frameIndex;
}

void WaitProgressWidget::StopProgress()
{
    // A message of 10 bytes is overwritten with 13 spaces, which also covers the frame behind it.
    setLine(std::string(message.size(), ' ') + "   ");
    if (timer)
    {
        timer->stop();
        delete timer; // on its own thread, whose event loop has ended
        timer = nullptr;
    }
    TerminalLock lock(TerminalMutex());
    textWidget.reset();
}

WaitOperationWidgetCLI::WaitOperationWidgetCLI(int interval)
    : updateInterval(interval)
{
}

WaitOperationWidgetCLI::~WaitOperationWidgetCLI()
{
    if (waitThread)
    {
        StopWaitOperation();
        // Quitting only asks the loop to end, so the wait is needed even after an earlier stop;
        // only then can both objects be deleted from this thread.
        waitThread->wait();
        delete progressWidget;
        delete waitThread;
    }
}

void WaitOperationWidgetCLI::StartWaitOperation(std::string message,
    Core::CliWidgets::WidgetPosition position)
{
    if (isRunning)
        return;
    isRunning = true;
    waitThread = new QThread();
    progressWidget = new WaitProgressWidget(position, updateInterval, std::move(message));
    progressWidget->moveToThread(waitThread);
    connect(waitThread, &QThread::started, progressWidget, &WaitProgressWidget::StartProgress);
    // Direct, so that StopProgress runs on the ending thread; a queued call would need the event
    // loop that is already over.
    connect(waitThread, &QThread::finished, progressWidget, &WaitProgressWidget::StopProgress,
        Qt::DirectConnection);
    waitThread->start();
}

void WaitOperationWidgetCLI::StopWaitOperation()
{
    if (!isRunning)
        return;
    waitThread->quit();
    isRunning = false;
}

bool WaitOperationWidgetCLI::IsFinished() const
{
    return !waitThread || waitThread->isFinished();
}

} // namespace CLI
} // namespace InstallClient
} // namespace TarvoInstaller
