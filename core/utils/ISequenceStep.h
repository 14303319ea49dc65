#pragma once

#include <QString>

namespace TarvoInstaller {
namespace Core {
namespace Sequence {

// One step of an ExecutionSequence. A failure is reported by throwing a
// Core::CoreException (or subclass); other exception types end the sequence at once.
class ISequenceStep
{
public:
    virtual void Execute() = 0;
    virtual void Rollback() = 0;
    // Display name, used only in log lines.
    virtual QString GetName() const = 0;
    // True when a failure of this step must stop the sequence and roll it back.
    virtual bool IsRollbackOnFailure() const = 0;
    virtual ~ISequenceStep() = default;
};

} // namespace Sequence
} // namespace Core
} // namespace TarvoInstaller
