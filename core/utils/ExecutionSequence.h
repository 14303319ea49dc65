#pragma once

#include "core/utils/IExecutionSequence.h"

#include <memory>
#include <vector>

namespace TarvoInstaller {
namespace Core {
namespace Sequence {

// Runs its steps in the order they were added (step numbers start at 0). When a step
// throws a Core::CoreException and asks for rollback, the failed step and every earlier
// one are rolled back in reverse order and Execute throws CoreException
// "Sequence execution failed.". A failed step that does not ask for rollback is logged and
// the sequence goes on. Exceptions outside the Core family pass through unchanged, without
// rollback.
class ExecutionSequence : public IExecutionSequence
{
public:
    ExecutionSequence() = default;
    ~ExecutionSequence() override;

    ExecutionSequence(const ExecutionSequence&) = delete;
    ExecutionSequence& operator=(const ExecutionSequence&) = delete;

    void Execute() override;
    void AddStep(std::unique_ptr<ISequenceStep> step) override;

private:
    void RollbackFrom(std::size_t failed);

    std::vector<std::unique_ptr<ISequenceStep>> steps;
};

} // namespace Sequence
} // namespace Core
} // namespace TarvoInstaller
