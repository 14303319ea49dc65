/*
 * Checks that a lock file lets one process at a time count as the single instance. A helper
 * program, started with "hold" or "try", plays the other process, and it uses the same lock
 * because it inherits the runtime folder set for the test. The tests cover refusal, release,
 * takeover after a crash and the bypass, where EnsureSingle answers true although no lock could be
 * taken.
 */
#include "core/utils/SingleInstance.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedEnvironment.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <unistd.h>

using namespace TarvoInstaller;
using Core::Utils::SingleInstance;
using TarvoInstaller::Test::LogCapture;
using TarvoInstaller::Test::ScopedEnvironment;

namespace {

const QString lockName = QStringLiteral(".installer_lock_file");

// Each test gets a runtime folder of its own (0700, as the runtime folder must be).
class SingleInstanceTest : public ::testing::Test
{
protected:
    // The folder gets its permissions before the variable points to it, and both steps come before
    // any lock object or helper process is created.
    void SetUp() override
    {
        ASSERT_TRUE(runtime.isValid());
        ASSERT_TRUE(QFile::setPermissions(runtime.path(),
            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        environment = std::make_unique<ScopedEnvironment>("XDG_RUNTIME_DIR",
            QFile::encodeName(runtime.path()));
    }

    // A second process that holds the lock until its input closes.
    std::unique_ptr<QProcess> StartHolder(const QString& name)
    {
        auto holder = std::make_unique<QProcess>();
        holder->start(QStringLiteral(TARVO_LOCK_HOLDER), { name, QStringLiteral("hold") });
        EXPECT_TRUE(holder->waitForStarted(30000));
        EXPECT_TRUE(holder->waitForReadyRead(30000));
        // Returning only after this line guarantees that the lock is already held; a started
        // process alone would leave a race with the caller's own attempt.
        EXPECT_EQ(holder->readLine(), "locked\n");
        return holder;
    }

    // Returns the helper's exit code: 0 when it got the lock, 1 when the lock was held elsewhere.
    // A crash or an early failure gives -1, so it cannot be mistaken for either. The helper has
    // ended by then and keeps nothing locked.
    static int TryInOtherProcess(const QString& name)
    {
        QProcess other;
        other.start(QStringLiteral(TARVO_LOCK_HOLDER), { name, QStringLiteral("try") });
        EXPECT_TRUE(other.waitForFinished(30000));
        return other.exitStatus() == QProcess::NormalExit ? other.exitCode() : -1;
    }

    std::string LockPath(const QString& name) const
    {
        return QDir(runtime.path()).filePath(name).toStdString();
    }

    // Declared before environment and therefore destroyed after it, so the folder outlasts the
    // setting that refers to it.
    QTemporaryDir runtime;
    std::unique_ptr<ScopedEnvironment> environment;
};

} // namespace

TEST_F(SingleInstanceTest, LockHeldBySecondProcessIsRefusedUntilItEnds)
{
    std::unique_ptr<QProcess> holder = StartHolder(lockName);
    LogCapture capture;
    SingleInstance instance(lockName);
    EXPECT_FALSE(instance.EnsureSingle());
    EXPECT_EQ(capture.Entries(),
        (std::vector<std::string>{ "MESSAGE : <SingleInstance> lockFile: '" + LockPath(lockName)
                + "'",
            "MESSAGE : <SingleInstance> tryLock status: '1'" }));

    // Closed input is the holder's signal to end, which frees the lock.
    holder->closeWriteChannel();
    ASSERT_TRUE(holder->waitForFinished(30000));
    // A refusal is not final: the same object may ask again and then gets the lock.
    EXPECT_TRUE(instance.EnsureSingle());
    EXPECT_TRUE(capture.ContainsText("<SingleInstance> tryLock status: '0'"));
}

TEST_F(SingleInstanceTest, HeldLockAnswersAtOnceAndReleaseLetsOthersIn)
{
    SingleInstance instance(lockName);
    {
        LogCapture capture;
        EXPECT_TRUE(instance.EnsureSingle());
        EXPECT_TRUE(instance.EnsureSingle());
        // One attempt writes two entries, the path and the status. The second call is answered
        // from the held state and logs nothing.
        EXPECT_EQ(capture.Entries().size(), 2u); // only the first call tried the lock
    }
    EXPECT_EQ(TryInOtherProcess(lockName), 1);
    instance.Release();
    EXPECT_EQ(TryInOtherProcess(lockName), 0);
    instance.Release(); // nothing held: no effect
    EXPECT_TRUE(instance.EnsureSingle());
    EXPECT_EQ(TryInOtherProcess(lockName), 1);
}

TEST_F(SingleInstanceTest, DestructionReleases)
{
    {
        SingleInstance instance(lockName);
        ASSERT_TRUE(instance.EnsureSingle());
        EXPECT_EQ(TryInOtherProcess(lockName), 1);
    }
    EXPECT_EQ(TryInOtherProcess(lockName), 0);
}

TEST_F(SingleInstanceTest, LockOfDeadProcessIsTakenOver)
{
    std::unique_ptr<QProcess> holder = StartHolder(lockName);
    // A killed process has no chance to clean up, so its lock file stays on disk, as the check
    // below confirms. The lock must be judged by whether its owner lives, not by whether the file
    // exists.
    holder->kill();
    ASSERT_TRUE(holder->waitForFinished(30000));
    ASSERT_TRUE(QFile::exists(QString::fromStdString(LockPath(lockName))));
    SingleInstance instance(lockName);
    EXPECT_TRUE(instance.EnsureSingle());
    EXPECT_EQ(TryInOtherProcess(lockName), 1);
}

TEST_F(SingleInstanceTest, UnusableLockPlaceBypassesTheCheck)
{
    // A lock path below a regular file can never be created.
    QFile blocker(QDir(runtime.path()).filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString name = QStringLiteral("blocker/lock");

    LogCapture capture;
    SingleInstance instance(name);
    // True here means "go on", not "locked": a place where no lock can be made must not keep the
    // installer from starting.
    EXPECT_TRUE(instance.EnsureSingle());
    EXPECT_EQ(capture.Entries(),
        (std::vector<std::string>{ "MESSAGE : <SingleInstance> lockFile: '" + LockPath(name) + "'",
            "MESSAGE : <SingleInstance> tryLock status: '3'",
            "WARNING : <SingleInstance> Can't lock file due to insufficient permissions or "
            "available disk space, bypass "
            "another instance check." }));
    // A bypass holds nothing: the next call tries again.
    capture.Clear();
    EXPECT_TRUE(instance.EnsureSingle());
    // Path, status and warning are logged once more, which shows that the lock was really tried a
    // second time.
    EXPECT_EQ(capture.Entries().size(), 3u);
}

// What an ordinary user sees in a folder without write permission; root may write
// anywhere, so this runs in the unprivileged run of this executable.
TEST_F(SingleInstanceTest, FolderWithoutWritePermissionBypassesTheCheck)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes everywhere; checked by the unprivileged run";
    ASSERT_TRUE(QDir(runtime.path()).mkdir("readonly"));
    // The owner may read and enter the folder but not create files in it. The folder stays empty,
    // so it can still be removed with its parent.
    ASSERT_TRUE(QFile::setPermissions(QDir(runtime.path()).filePath("readonly"),
        QFile::ReadOwner | QFile::ExeOwner));
    const QString name = QStringLiteral("readonly/lock");

    LogCapture capture;
    SingleInstance instance(name);
    EXPECT_TRUE(instance.EnsureSingle());
    // Status 2 differs from the 3 of an impossible path, yet both lead to the same bypass and the
    // same warning.
    EXPECT_TRUE(capture.ContainsText("<SingleInstance> tryLock status: '2'"));
    EXPECT_TRUE(capture.ContainsText(
        "<SingleInstance> Can't lock file due to insufficient permissions or available "
        "disk space, bypass another instance check."));
}

TEST_F(SingleInstanceTest, InstallersOwnLock)
{
    SingleInstance& own = Core::Utils::ApplicationInstance::singleInstance();
    // Every caller must get the same object; with separate ones, a lock taken through one could
    // not be released through another.
    EXPECT_EQ(&own, &Core::Utils::ApplicationInstance::singleInstance());
    LogCapture capture;
    EXPECT_TRUE(own.EnsureSingle());
    EXPECT_EQ(capture.Entries().front(),
        "MESSAGE : <SingleInstance> lockFile: '" + LockPath(lockName) + "'");
    EXPECT_EQ(TryInOtherProcess(lockName), 1);
    // The shared object outlives this test, so the lock has to be given back by hand; no
    // destructor does it at the end of the scope.
    own.Release();
    EXPECT_EQ(TryInOtherProcess(lockName), 0);
}
