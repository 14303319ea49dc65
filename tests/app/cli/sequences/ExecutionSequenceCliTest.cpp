// The screen stack of the sequence base over real screens on the headless terminal: going
// back past skipped and repeated screens, handing back from the first screen, and quitting
// with or without usage statistics already sent.

#include "tests/app/cli/sequences/SequenceHarness.h"

#include "app/cli/screens/SplashScreenCli.h"
#include "app/cli/sequences/ExecutionSequenceCli.h"

#include <atomic>

using namespace TarvoInstaller;
using namespace TarvoInstaller::Test;
using namespace TarvoInstaller::InstallClient::CLI;

namespace {

// Three screens and nothing else; connections are counted per screen.
class StackSequence : public ExecutionSequenceCli
{
public:
    using ExecutionSequenceCli::ExecutionSequenceCli;
    ~StackSequence() override { StopScreenThreads(); }

    void ConnectScreenSignals(BaseScreen* screen) override { ++connected[screen]; }

    SplashScreenCli a, b, c;
    std::map<BaseScreen*, int> connected;
};

class ExecutionSequenceTest : public ScreenTest
{
protected:
    bool WaitActive(BaseScreen* screen)
    {
        return WaitUntil([&] { return sequence->ActiveScreen() == screen; });
    }

    ScriptedInstaller installer;
    std::unique_ptr<StackSequence> sequence = std::make_unique<StackSequence>(&installer);
};

struct BackCase
{
    const char* name;
    std::vector<int> pushed; // 0 a, 1 b, 2 c
    bool bSkipped;
    int expectedTop; // -1: handed back to the previous flow
    int expectedSize;
};

TEST_F(ExecutionSequenceTest, BackPassesOverSkippedAndRepeatedScreens)
{
    const BackCase cases[] = {
        { "a b c, b skipped", { 0, 1, 2 }, true, 0, 1 },
        { "a b b", { 0, 1, 1 }, false, 0, 1 },
        { "a b c", { 0, 1, 2 }, false, 1, 2 },
        { "a alone", { 0 }, false, -1, 0 },
        { "b c, b skipped", { 1, 2 }, true, -1, 0 },
    };
    for (const BackCase& row : cases)
    {
        SCOPED_TRACE(row.name);
        sequence = std::make_unique<StackSequence>(&installer);
        BaseScreen* screens[] = { &sequence->a, &sequence->b, &sequence->c };
        sequence->b.skipOnBack = row.bSkipped;
        bool handedBack = false;
        QObject::connect(sequence.get(), &ExecutionSequenceCli::PreviousSequence,
            [&] { handedBack = true; });
        for (int index : row.pushed)
            sequence->NextScreen(screens[index]);
        ASSERT_TRUE(WaitActive(screens[row.pushed.back()]));
        sequence->PreviousScreen();
        if (row.expectedTop < 0)
        {
            EXPECT_TRUE(handedBack);
        }
        else
        {
            EXPECT_TRUE(WaitActive(screens[row.expectedTop]));
            EXPECT_FALSE(handedBack);
        }
        EXPECT_EQ(sequence->Screens().size(), row.expectedSize);
        // Each screen got its thread and its connections once, however often it was shown.
        for (const auto& entry : sequence->connected)
            EXPECT_EQ(entry.second, 1);
    }
}

TEST_F(ExecutionSequenceTest, QuittingSendsTheStatisticsOnlyWhenNoneWereSent)
{
    for (const bool alreadySent : { false, true })
    {
        SCOPED_TRACE(alreadySent);
        ScriptedInstaller session;
        StackSequence quitting(&session);
        if (alreadySent)
            session.SendStatistics(ExecutionStatus::Success);
        std::optional<ExecutionStatus> ended;
        QObject::connect(&quitting, &ExecutionSequenceCli::ExecutionComplete,
            [&](ExecutionStatus status, InstallFlow next) {
                ended = status;
                EXPECT_EQ(next, None);
            });
        quitting.NextScreen(&quitting.a);
        quitting.FinishInstallerProcess();
        ASSERT_TRUE(ended.has_value());
        EXPECT_EQ(*ended, ExecutionStatus::Cancel);
        EXPECT_EQ(session.CallCount("SendStatistics"), 1u);
        EXPECT_TRUE(quitting.Screens().isEmpty());
    }
}

// The next sequence draws as soon as the active screen is closed: by then the closed key
// loop must have ended, or its leaving curses blanks the new screen.
TEST_F(ExecutionSequenceTest, ClosingTheActiveScreenReturnsOnceItsKeyLoopHasEnded)
{
    std::atomic<bool> started{ false };
    std::atomic<bool> stopped{ false };
    QObject::connect(
        &sequence->a, &BaseScreen::WindowsStarted, &sequence->a, [&] { started = true; },
        Qt::DirectConnection);
    QObject::connect(
        &sequence->a, &BaseScreen::WindowsStopped, &sequence->a, [&] { stopped = true; },
        Qt::DirectConnection);
    sequence->NextScreen(&sequence->a);
    ASSERT_TRUE(WaitUntil([&] { return started.load(); }));
    sequence->CloseActiveScreen();
    EXPECT_TRUE(stopped);
    EXPECT_TRUE(sequence->Screens().isEmpty());
}

TEST_F(ExecutionSequenceTest, FillingPrerequisitesReplacesBothLists)
{
    PrerequisitesScreenCli screen;
    sequence->FillPrerequisites(screen, { Prerequisite("Disk") }, { Prerequisite("Old") });
    ASSERT_EQ(screen.criticalPrerequisites.size(), 1);
    EXPECT_EQ(screen.criticalPrerequisites.at(0).second, QStringLiteral("Disk description"));
    sequence->FillPrerequisites(screen, {}, {});
    EXPECT_TRUE(screen.criticalPrerequisites.isEmpty());
    EXPECT_TRUE(screen.warningPrerequisites.isEmpty());
}

} // namespace
