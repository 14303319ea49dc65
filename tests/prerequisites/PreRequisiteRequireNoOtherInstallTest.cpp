// The single-instance lock is process-wide: this executable keeps it in a runtime folder of
// its own, where a second process holds it first.

#include "prerequisites/PreRequisiteRequireNoOtherInstall.h"

#include "metavariables/MetaVariablesManager.h"
#include "tests/prerequisites/PreRequisitesTestSupport.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

using namespace TarvoInstaller;
using namespace TarvoInstaller::PreRequisiteManager;
using Core::InstallMode;
using Sequence = DataModel::PreRequisiteSequence;

namespace {

// The manager is new on each call while the check object is the caller's, so one check can be run
// again as the state of the lock changes around it.
PreRequisiteResult RunOnce(IPreRequisite& check, const char* id)
{
    MetaVariables::MetaVariablesManager manager;
    return TarvoInstaller::Test::Only(check.Execute(manager, InstallMode::Install,
                                          Sequence::AfterLoading, {}),
        id);
}

TEST(PreRequisiteRequireNoOtherInstallTest, NoOtherInstallationEngineIsEverBusy)
{
    PreRequisiteRequireNoOtherInstall check({});
    TarvoInstaller::Test::LogCapture capture;
    EXPECT_TRUE(RunOnce(check, "require-no-other-install").IsEmpty());
    EXPECT_TRUE(TarvoInstaller::Test::HasLine(capture,
        "MESSAGE : PreRequisite for other install successfully checked"));
}

// Goes through the life of the lock in order: held by a child process, released, taken by this
// process, and then refused to a second child. Each step relies on the state left by the one
// before, so they cannot be reordered.
TEST(PreRequisiteRequireNoOtherInstallTest, ASecondInstallerFailsWhileTheFirstHoldsTheLock)
{
    QTemporaryDir runtime;
    // Set before the child starts, because a child process inherits the environment and both sides
    // must agree on the folder of the lock.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    QProcess holder;
    holder.start(QStringLiteral(LOCK_HOLDER), QStringList());
    ASSERT_TRUE(holder.waitForStarted(10000));
    ASSERT_TRUE(holder.waitForReadyRead(10000));
    // Waiting for this word, not just for the process to start, makes sure that the child already
    // owns the lock when the check runs.
    ASSERT_EQ(holder.readLine().trimmed(), QByteArray("held"));

    PreRequisiteRequireNoOtherTarvoInstall check({});
    {
        TarvoInstaller::Test::LogCapture capture;
        const PreRequisiteResult refused = RunOnce(check, "require-no-other-tarvo-install");
        EXPECT_EQ(refused.preRequisiteId.GetType(), DataModel::PreRequisiteType::Critical);
        EXPECT_EQ(refused.title, QStringLiteral("[FixedPrereqErrorBriefOtherInstallActive]"));
        EXPECT_TRUE(
            TarvoInstaller::Test::HasLine(capture, "WARNING : No other Tarvo installs required"));
    }
    // Outside its modes and sequences the check does not even try the lock.
    MetaVariables::MetaVariablesManager manager;
    // The whole map is empty here. A check that ran and passed would have left an empty result
    // under its id instead.
    EXPECT_TRUE(
        check.Execute(manager, InstallMode::Download, Sequence::AfterLoading, {}).isEmpty());

    // The end of its input lets the child finish. Only after it has exited can the lock be
    // expected to be free for the next check.
    holder.closeWriteChannel();
    ASSERT_TRUE(holder.waitForFinished(10000));
    ASSERT_EQ(holder.exitCode(), 0);

    // This pass also takes the lock, and this process keeps it after the check returns; the next
    // steps depend on that.
    EXPECT_TRUE(RunOnce(check, "require-no-other-tarvo-install").IsEmpty());
    // Now this process holds it: a new second installer is the one refused.
    QProcess second;
    second.start(QStringLiteral(LOCK_HOLDER), QStringList());
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitCode(), 1);
    // Running the check again while this process holds the lock passes, so a process is not
    // refused because of itself.
    EXPECT_TRUE(RunOnce(check, "require-no-other-tarvo-install").IsEmpty());
}

} // namespace
