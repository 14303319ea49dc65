// The flow manager: the terminal test on the terminal named by TERM, and the end of the
// interface for a flow without a sequence.

#include "tests/app/cli/sequences/ScriptedInstaller.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedEnvironment.h"

#include "app/cli/sequences/CliInstallationFlowManager.h"

#include <optional>

using namespace TarvoInstaller;
using namespace TarvoInstaller::Test;
using namespace TarvoInstaller::InstallClient::CLI;

namespace {

struct TerminalCase
{
    const char* term;
    bool usable;
};

// Gives TERM two known names and three that must be refused, including a path and an empty string.
// A refusal has to come back as false and must not end the process.
TEST(CliInstallationFlowManagerTest, TheTerminalTestTriesTheTerminalOfTerm)
{
    const TerminalCase cases[] = {
        { "xterm", true },
        { "vt100", true },
        { "bogus", false },
        { "../../etc/passwd", false },
        { "", false },
    };
    ScriptedInstaller installer;
    for (const TerminalCase& row : cases)
    {
        SCOPED_TRACE(row.term);
        ScopedEnvironment term("TERM", row.term);
        // The capture is new for each row, so the "1" logged for xterm can't stand in for the one
        // expected from vt100.
        LogCapture log;
        CliInstallationFlowManager manager(&installer);
        EXPECT_EQ(manager.CanStartNcurses(), row.usable);
        const std::string trial =
            std::string("CLI: Check can start terminal: '") + (row.usable ? "1" : "0") + "'";
        EXPECT_TRUE(log.ContainsText(trial));
        // This system is no Ubuntu: TERM is never replaced.
        EXPECT_EQ(qgetenv("TERM"), QByteArray(row.term));
    }
}

// The outcome is checked right after StartExecution, without waiting or an event loop, so the
// signal must be emitted during the call itself. The flow still enters the history.
TEST(CliInstallationFlowManagerTest, AFlowWithoutASequenceEndsTheInterfaceWithCancel)
{
    ScriptedInstaller installer;
    CliInstallationFlowManager manager(&installer);
    // Stays empty until the signal arrives, which tells "no signal" apart from any status.
    std::optional<ExecutionStatus> outcome;
    QObject::connect(&manager, &CliInstallationFlowManager::InstallationComplete,
        [&](ExecutionStatus status) { outcome = status; });
    manager.StartExecution(None);
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(*outcome, ExecutionStatus::Cancel);
    EXPECT_EQ(manager.FlowHistory(), (QVector<InstallFlow>{ None }));
}

} // namespace
