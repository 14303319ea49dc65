#pragma once

// The session's one outstanding worker request. Taking the flag succeeds only when no
// request is pending; unless the request was handed over (Sent), leaving the scope clears
// the flag again, so an exception on the way never blocks every later request.

#include <atomic>

namespace TarvoInstaller {
namespace InstallClient {

class WorkerRequest
{
public:
    explicit WorkerRequest(std::atomic<bool>& pending)
        : pending(pending)
        , taken(!pending.exchange(true))
    {
    }
    ~WorkerRequest()
    {
        if (taken && !sent)
            pending.exchange(false);
    }
    WorkerRequest(const WorkerRequest&) = delete;
    WorkerRequest& operator=(const WorkerRequest&) = delete;

    // False when another request was pending; the flag is then left as it was.
    bool Taken() const { return taken; }
    // The worker now owns the flag: its answer slot clears it.
    void Sent() { sent = true; }

private:
    std::atomic<bool>& pending;
    bool taken;
    bool sent = false;
};

} // namespace InstallClient
} // namespace TarvoInstaller
