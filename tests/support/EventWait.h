#pragma once

// Bounded waits for tests: the calling thread's events are processed until the condition
// holds or the time is up, never a fixed sleep.

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <functional>

namespace TarvoInstaller {
namespace Test {

// True when condition held before timeoutMs passed.
inline bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 10000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition())
    {
        if (deadline.hasExpired())
            return false;
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

} // namespace Test
} // namespace TarvoInstaller
