/*
 * Runs owned steps in order and undoes them when a failure calls for it. Execute walks the list by
 * index and, on a Core exception, asks the step itself whether to stop; if so, it hands that index
 * to RollbackFrom and then throws an exception of its own, which leaves the cause to the log. The
 * steps stay in the list, so a second Execute starts again from step 0.
 */
#include "core/utils/ExecutionSequence.h"

#include "core/CoreException.h"
#include "core/Log.h"

namespace TarvoInstaller {
namespace Core {
namespace Sequence {

// std::vector does not promise an order in which it destroys its elements, so the steps are
// released here one by one.
ExecutionSequence::~ExecutionSequence()
{
    // First to last, as they were added.
    for (auto& step : steps)
        step.reset();
}

// Takes ownership. The step must not be null, because Execute dereferences it.
void ExecutionSequence::AddStep(std::unique_ptr<ISequenceStep> step)
{
    steps.push_back(std::move(step));
}

void ExecutionSequence::Execute()
{
    Log::LogMessage(QStringLiteral("Begin execution sequence"));

    bool rollbackRequired = false;
    std::size_t failed = 0;
    for (std::size_t i = 0; i < steps.size(); ++i)
    {
        ISequenceStep& step = *steps[i];
        const QString number = QString::number(i);
        try
        {
            // Inside the try, so a Core exception from GetName counts as a failure of the step.
            const QString name = step.GetName();
            Log::LogMessage(QStringLiteral("Executing step %1: %2").arg(number, name));
            step.Execute();
            Log::LogMessage(
                QStringLiteral("Succesfully finished execution of step %1: %2").arg(number, name));
        }
        catch (const CoreException& e)
        {
            Log::LogError(QStringLiteral("Execution of step %1 failed with error: %2")
                              .arg(number, e.GetReason()));
            // An exception of IsRollbackOnFailure itself leaves Execute.
            if (step.IsRollbackOnFailure())
            {
                Log::LogMessage(QStringLiteral("Rollback is required."));
                rollbackRequired = true;
                failed = i;
                break;
            }
            Log::LogMessage(QStringLiteral("Rollback is not required. Continue steps execution."));
        }
    }

    Log::LogMessage(QStringLiteral("End execution sequence"));
    if (!rollbackRequired)
        return;

    RollbackFrom(failed);
    throw CoreException(QStringLiteral("Sequence execution failed."));
}

// Counts down with an unsigned index that is tested before it is lowered: failed = 2 visits 2, 1
// and 0, then stops. Earlier steps that failed without asking for rollback are rolled back too.
void ExecutionSequence::RollbackFrom(std::size_t failed)
{
    Log::LogMessage(QStringLiteral("Steps execution failed. Begin rollback sequence."));
    // The failed step first, then every earlier one; later steps never ran.
    for (std::size_t j = failed + 1; j-- > 0;)
    {
        const QString number = QString::number(j);
        try
        {
            ISequenceStep& step = *steps[j];
            const QString name = step.GetName();
            Log::LogMessage(QStringLiteral("Rolling back step %1: %2.").arg(number, name));
            step.Rollback();
        }
        catch (...)
        {
            // Swallowed so that one failing undo does not keep the earlier steps from theirs.
            Log::LogError(QStringLiteral("Unknown exception occurred during rolling back of step "
                                         "%1. Continue to the next rollback step.")
                              .arg(number));
        }
    }
    Log::LogMessage(QStringLiteral("End of rollback sequence."));
}

} // namespace Sequence
} // namespace Core
} // namespace TarvoInstaller
