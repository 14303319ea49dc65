/*
 * Runs an execution sequence with scripted steps and checks which steps are called, what is logged
 * and which exception reaches the caller. A StepSpec says how a step behaves, and AddSteps turns a
 * list of them into numbered recording steps owned by the sequence. The steps write each call to a
 * journal held by the test, while a LogCapture gathers the log text, so calls and messages can be
 * compared separately.
 */
#include "core/utils/ExecutionSequence.h"
#include "core/CoreException.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace TarvoInstaller;
using Core::Sequence::ExecutionSequence;
using Core::Sequence::ISequenceStep;
using TarvoInstaller::Test::LogCapture;
using Entries = std::vector<std::string>;

namespace {

enum class Failure
{
    None,
    Core, // throws Core::CoreException
    Foreign, // throws std::runtime_error
};

// The defaults describe a step that works, so {} in a test is a good step and { Failure::Core,
// true } is one that fails and asks for rollback.
struct StepSpec
{
    Failure execute = Failure::None;
    bool rollbackOnFailure = false;
    Failure rollback = Failure::None;
};

// Records what the sequence did to it in a journal shared by all steps.
class RecordingStep : public ISequenceStep
{
public:
    RecordingStep(int number, StepSpec spec, std::vector<std::string>& journal)
        : number(number)
        , spec(spec)
        , journal(journal)
    {
    }
    // The journal is held by reference and still written here, so it must outlive the sequence.
    // The tests declare it before the sequence for that reason.
    ~RecordingStep() override { journal.push_back("destroy " + std::to_string(number)); }

    void Execute() override
    {
        // The entry is written before the throw, so a failing step still shows up as executed.
        journal.push_back("execute " + std::to_string(number));
        Throw(spec.execute, "step " + std::to_string(number) + " broke");
    }
    void Rollback() override
    {
        journal.push_back("rollback " + std::to_string(number));
        Throw(spec.rollback, "rollback broke");
    }
    QString GetName() const override { return QStringLiteral("Step%1").arg(number); }
    bool IsRollbackOnFailure() const override { return spec.rollbackOnFailure; }

private:
    static void Throw(Failure failure, const std::string& reason)
    {
        // The type thrown is IOException, not a plain CoreException, which lets a test tell a
        // step's own exception from the one the sequence raises.
        if (failure == Failure::Core)
            throw Core::IO::IOException(QString::fromStdString(reason));
        if (failure == Failure::Foreign)
            throw std::runtime_error(reason);
    }

    int number;
    StepSpec spec;
    std::vector<std::string>& journal;
};

void AddSteps(ExecutionSequence& sequence, const std::vector<StepSpec>& specs,
    std::vector<std::string>& journal)
{
    // Numbers follow the position in the list from 0, so they match the step indexes that the
    // sequence writes to the log.
    for (std::size_t i = 0; i < specs.size(); ++i)
        sequence.AddStep(std::make_unique<RecordingStep>(static_cast<int>(i), specs[i], journal));
}

} // namespace

TEST(ExecutionSequenceTest, EmptySequenceLogsBeginAndEnd)
{
    LogCapture capture;
    ExecutionSequence sequence;
    EXPECT_NO_THROW(sequence.Execute());
    EXPECT_EQ(capture.Entries(),
        (Entries{ "MESSAGE : Begin execution sequence", "MESSAGE : End execution sequence" }));
}

TEST(ExecutionSequenceTest, AllStepsSucceedInOrder)
{
    LogCapture capture;
    std::vector<std::string> journal;
    {
        // The inner scope destroys the sequence before the last journal check; up to then the
        // steps stay alive, even after Execute has returned.
        ExecutionSequence sequence;
        AddSteps(sequence, { {}, {} }, journal);
        sequence.Execute();
        EXPECT_EQ(journal, (Entries{ "execute 0", "execute 1" }));
    }
    // Destroyed first to last.
    EXPECT_EQ(journal, (Entries{ "execute 0", "execute 1", "destroy 0", "destroy 1" }));
    EXPECT_EQ(capture.Entries(),
        (Entries{ "MESSAGE : Begin execution sequence", "MESSAGE : Executing step 0: Step0",
            "MESSAGE : Succesfully finished execution of step 0: Step0",
            "MESSAGE : Executing step 1: Step1",
            "MESSAGE : Succesfully finished execution of step 1: Step1",
            "MESSAGE : End execution sequence" }));
}

TEST(ExecutionSequenceTest, FailureWithoutRollbackContinues)
{
    LogCapture capture;
    std::vector<std::string> journal;
    ExecutionSequence sequence;
    // Step 1 throws without asking for rollback, so its error is only logged: step 2 still runs
    // and Execute returns normally.
    AddSteps(sequence, { {}, { Failure::Core, false }, {} }, journal);
    EXPECT_NO_THROW(sequence.Execute());
    EXPECT_EQ(journal, (Entries{ "execute 0", "execute 1", "execute 2" }));
    EXPECT_EQ(capture.Entries(),
        (Entries{ "MESSAGE : Begin execution sequence", "MESSAGE : Executing step 0: Step0",
            "MESSAGE : Succesfully finished execution of step 0: Step0",
            "MESSAGE : Executing step 1: Step1",
            "ERROR : Execution of step 1 failed with error: step 1 broke",
            "MESSAGE : Rollback is not required. Continue steps execution.",
            "MESSAGE : Executing step 2: Step2",
            "MESSAGE : Succesfully finished execution of step 2: Step2",
            "MESSAGE : End execution sequence" }));
}

TEST(ExecutionSequenceTest, FailureWithRollbackUndoesFailedAndEarlierStepsInReverse)
{
    LogCapture capture;
    std::vector<std::string> journal;
    ExecutionSequence sequence;
    // Step 0 failed earlier without asking for rollback: it is rolled back all the same.
    AddSteps(sequence, { { Failure::Core, false }, {}, { Failure::Core, true }, {} }, journal);
    try
    {
        sequence.Execute();
        FAIL() << "no exception";
    }
    catch (const Core::CoreException& e)
    {
        EXPECT_EQ(e.GetReason(), QStringLiteral("Sequence execution failed."));
        // Compares the exact type, which catching by base reference does not. Passing on the
        // IOException of step 2 would fail here.
        EXPECT_EQ(typeid(e), typeid(Core::CoreException));
    }
    // The failed step is rolled back first, then the ones below it. Step 3 was never reached, so
    // it has no entry at all.
    EXPECT_EQ(journal,
        (Entries{ "execute 0", "execute 1", "execute 2", "rollback 2", "rollback 1",
            "rollback 0" }));
    const Entries entries = capture.Entries();
    // Going back eight entries needs a log at least that long. Here seven lines come first: the
    // begin line, three for step 0, two for step 1 and the start of step 2.
    const Entries tail(entries.end() - 8, entries.end());
    EXPECT_EQ(tail,
        (Entries{ "ERROR : Execution of step 2 failed with error: step 2 broke",
            "MESSAGE : Rollback is required.", "MESSAGE : End execution sequence",
            "MESSAGE : Steps execution failed. Begin rollback sequence.",
            "MESSAGE : Rolling back step 2: Step2.", "MESSAGE : Rolling back step 1: Step1.",
            "MESSAGE : Rolling back step 0: Step0.", "MESSAGE : End of rollback sequence." }));
}

TEST(ExecutionSequenceTest, ThrowingRollbackIsLoggedAndTheNextLowerStillRuns)
{
    for (const Failure rollbackFailure : { Failure::Core, Failure::Foreign })
    {
        LogCapture capture;
        std::vector<std::string> journal;
        ExecutionSequence sequence;
        // Step 2 starts the rollback and step 1, which ran well, throws while being rolled back.
        // Step 0 must still get its turn.
        AddSteps(sequence,
            { {}, { Failure::None, false, rollbackFailure }, { Failure::Core, true } }, journal);
        EXPECT_THROW(sequence.Execute(), Core::CoreException);
        EXPECT_EQ(journal,
            (Entries{ "execute 0", "execute 1", "execute 2", "rollback 2", "rollback 1",
                "rollback 0" }));
        // The text is the same for both kinds of exception, so a CoreException from a rollback is
        // also logged as unknown.
        EXPECT_TRUE(capture.ContainsText("Unknown exception occurred during rolling back of step "
                                         "1. Continue to the next rollback step."));
        EXPECT_TRUE(capture.ContainsText("End of rollback sequence."));
    }
}

TEST(ExecutionSequenceTest, ForeignExceptionPassesThroughWithoutRollback)
{
    LogCapture capture;
    std::vector<std::string> journal;
    ExecutionSequence sequence;
    // Step 1 asks for rollback, but that flag counts only for core exceptions. A runtime_error
    // leaves Execute at once: step 2 does not run, nothing is undone and the closing log line is
    // missing.
    AddSteps(sequence, { {}, { Failure::Foreign, true }, {} }, journal);
    EXPECT_THROW(sequence.Execute(), std::runtime_error);
    EXPECT_EQ(journal, (Entries{ "execute 0", "execute 1" }));
    EXPECT_FALSE(capture.ContainsText("End execution sequence"));
    EXPECT_FALSE(capture.ContainsText("Steps execution failed. Begin rollback sequence."));
}

TEST(ExecutionSequenceTest, SequenceRunsAgainWithSameSteps)
{
    LogCapture capture;
    std::vector<std::string> journal;
    ExecutionSequence sequence;
    AddSteps(sequence, { {}, { Failure::Core, true } }, journal);
    EXPECT_THROW(sequence.Execute(), Core::CoreException);
    // Drops the entries of the first run. The sequence keeps its steps after a failure, so the
    // second run begins again at step 0.
    journal.clear();
    EXPECT_THROW(sequence.Execute(), Core::CoreException);
    EXPECT_EQ(journal, (Entries{ "execute 0", "execute 1", "rollback 1", "rollback 0" }));
}
