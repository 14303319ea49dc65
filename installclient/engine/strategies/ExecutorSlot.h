#pragma once

// The executor of a strategy's current run, shared with the front end's thread: Stop and
// Resume arrive there while Execute stores the executor and the completion handler drops it.
// One lock covers the stop flag and the pointer, so a stop is never lost between the check
// and the storing, and the pointer is never used after the executor has deleted itself.

#include "installclient/engine/ISequenceExecutor.h"

#include <QMutex>

#include <atomic>

namespace TarvoInstaller {
namespace InstallClient {
namespace InstallerState {

class ExecutorSlot
{
public:
    void Stop(std::atomic<bool>& stopRequested);
    void Resume(std::atomic<bool>& stopRequested);
    // Stores executor unless honourStop is set and a stop was requested; false then.
    bool Store(ISequenceExecutor* executor, const std::atomic<bool>& stopRequested,
        bool honourStop);
    void Clear();

private:
    QMutex mutex;
    ISequenceExecutor* executor = nullptr;
};

} // namespace InstallerState
} // namespace InstallClient
} // namespace TarvoInstaller
