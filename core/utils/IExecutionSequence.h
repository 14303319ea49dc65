#pragma once

#include "core/utils/ISequenceStep.h"

#include <memory>

namespace TarvoInstaller {
namespace Core {
namespace Sequence {

class IExecutionSequence
{
public:
    virtual void Execute() = 0;
    // Takes ownership of the step; the caller passes a non-empty step.
    virtual void AddStep(std::unique_ptr<ISequenceStep> step) = 0;
    virtual ~IExecutionSequence() = default;
};

} // namespace Sequence
} // namespace Core
} // namespace TarvoInstaller
