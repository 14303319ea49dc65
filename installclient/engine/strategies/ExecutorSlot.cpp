/*
 * Changes the stop flag and the stored pointer of a run. Each method holds the mutex for its whole
 * body, so a forwarded Stop or Resume finishes before Clear can drop the pointer.
 */
#include "installclient/engine/strategies/ExecutorSlot.h"

#include <QMutexLocker>

namespace TarvoInstaller {
namespace InstallClient {
namespace InstallerState {

void ExecutorSlot::Stop(std::atomic<bool>& stopRequested)
{
    QMutexLocker lock(&mutex);
    stopRequested.exchange(true);
    if (executor != nullptr)
        executor->Stop();
}

void ExecutorSlot::Resume(std::atomic<bool>& stopRequested)
{
    QMutexLocker lock(&mutex);
    stopRequested.exchange(false);
    if (executor != nullptr)
        executor->Resume();
}

bool ExecutorSlot::Store(ISequenceExecutor* value, const std::atomic<bool>& stopRequested,
    bool honourStop)
{
    QMutexLocker lock(&mutex);
    // With honourStop false the executor is stored even after a stop request.
    if (honourStop && stopRequested.load())
        return false;
    executor = value;
    return true;
}

void ExecutorSlot::Clear()
{
    QMutexLocker lock(&mutex);
    executor = nullptr;
}

} // namespace InstallerState
} // namespace InstallClient
} // namespace TarvoInstaller
