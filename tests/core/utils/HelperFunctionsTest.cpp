/*
 * Checks the helpers that find, list and kill processes, and the user name lookup, against real
 * running programs. Copies of /bin/sleep started under a name of their own serve as targets, so a
 * search by that name can be held to exact counts, paths and ids. The helpers scan the whole
 * system, so each test keeps its probes alive while it searches and ends them when its probe
 * object goes.
 */
#include "core/utils/HelperFunctions.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedEnvironment.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <unistd.h>

using namespace TarvoInstaller;
using TarvoInstaller::Test::LogCapture;
using TarvoInstaller::Test::ScopedEnvironment;
using namespace TarvoInstaller::Core::Utils;

namespace {

// The start of every probe name of this test process; the same tests may run at the same time
// in other processes (the unprivileged run), whose probes must not be counted here.
QString ProbePrefix()
{
    return QStringLiteral("tarvo-probe-%1-").arg(getpid());
}

// Running copies of sleep under a name no other process has.
class ProbeProcesses
{
public:
    // The UUID sets the probes of one object apart from those of another in the same process; the
    // shared prefix still matches them as a group.
    explicit ProbeProcesses(int count)
        : name(ProbePrefix() + QUuid::createUuid().toString(QUuid::Id128))
    {
        path = dir.filePath(name);
        EXPECT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), path));
        for (int i = 0; i < count; ++i)
        {
            auto process = std::make_unique<QProcess>();
            // The 300 seconds are far longer than a test needs, yet bound the life of a copy left
            // behind if the test process dies early.
            process->start(path, { QStringLiteral("300") });
            EXPECT_TRUE(process->waitForStarted(30000));
            processes.push_back(std::move(process));
        }
    }
    ~ProbeProcesses()
    {
        // Killing and reaping happen in the destructor body, before the members go: dir is
        // declared first and so destroyed last, when no copy runs from it.
        for (auto& process : processes)
        {
            process->kill();
            process->waitForFinished(30000);
        }
    }

    QTemporaryDir dir;
    QString name;
    QString path;
    std::vector<std::unique_ptr<QProcess>> processes;
};

} // namespace

TEST(HelperFunctionsTest, FindsRunningProgramsByExecutablePathInTextOrder)
{
    // Two processes searched by two matching names must give 2 * 2 = 4 entries in the last check.
    ProbeProcesses probes(2);
    std::vector<int> pids;
    for (const auto& process : probes.processes)
        pids.push_back(static_cast<int>(process->processId()));
    // The listing is in text order of the ids: 1234 before 987.
    std::sort(pids.begin(), pids.end(),
        [](int a, int b) { return QString::number(a) < QString::number(b); });

    const QList<ProcessInfo> found = SearchProcessesByFileName({ probes.name });
    ASSERT_EQ(found.size(), 2);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ(found[i].path, probes.path);
        EXPECT_EQ(found[i].pid, pids[static_cast<std::size_t>(i)]);
    }
    EXPECT_EQ(GetProcessList(probes.name), (QStringList{ probes.path, probes.path }));
    // One entry per matching name.
    EXPECT_EQ(SearchProcessesByFileName({ probes.name, ProbePrefix() }).size(), 4);
}

TEST(HelperFunctionsTest, NamesAreCaseSensitiveSubstrings)
{
    ProbeProcesses probes(1);
    EXPECT_TRUE(GetProcessList(probes.name.toUpper()).isEmpty());
    // The 20 characters from index 3 start with "vo-probe-"; the other 11 hold the process id, a
    // dash and the first UUID digits, so the piece is still particular to this probe.
    EXPECT_EQ(GetProcessList(probes.name.mid(3, 20)).size(), 1);
    EXPECT_TRUE(GetProcessList(QStringLiteral("no-such-program-") + QUuid::createUuid().toString())
                    .isEmpty());
}

TEST(HelperFunctionsTest, OwnExecutableIsFoundUnderOwnIdAndSelf)
{
    const QString own = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    const QList<ProcessInfo> found = SearchProcessesByFileName({ own });
    // Counts how often an id occurs among the matches, since one process can be listed more than
    // once.
    const auto count = [&found](int pid) {
        return std::count_if(found.begin(), found.end(),
            [pid](const ProcessInfo& info) { return info.pid == pid; });
    };
    EXPECT_EQ(count(static_cast<int>(getpid())), 1);
    EXPECT_GE(count(0), 1); // the named entries self (and thread-self)
}

TEST(HelperFunctionsTest, KillProcessByNameTerminatesEveryMatch)
{
    ProbeProcesses probes(2);
    LogCapture capture;
    EXPECT_EQ(KillProcessByName(probes.name), 2);
    for (const auto& process : probes.processes)
    {
        // Reaps the child, so that the search at the end of the test has no process left to match.
        ASSERT_TRUE(process->waitForFinished(30000));
        // CrashExit means that a signal ended the copy, not its own exit.
        EXPECT_EQ(process->exitStatus(), QProcess::CrashExit);
    }
    const std::string line = "MESSAGE : Process '" + probes.path.toStdString() + "' is killed";
    EXPECT_EQ(capture.Entries(), (std::vector<std::string>{ line, line }));
    EXPECT_EQ(KillProcessByName(probes.name), 0);
}

TEST(HelperFunctionsTest, KillProcessRefusesGroupsAndReportsMissingProcess)
{
    LogCapture capture;
    // For the system call kill, 0 means the caller's own process group and -1 every process it may
    // signal, so both are turned down before any attempt and without a log entry.
    EXPECT_FALSE(KillProcess(0));
    EXPECT_FALSE(KillProcess(-1));
    EXPECT_TRUE(capture.Entries().empty());
    // INT_MAX lies above the highest process id Linux hands out, so the call reaches the system
    // and fails with ESRCH.
    EXPECT_FALSE(KillProcess(INT_MAX));
    EXPECT_EQ(capture.Entries(),
        (std::vector<std::string>{ "WARNING : Process with pid:" + std::to_string(INT_MAX)
            + " is not killed, last error:" + std::to_string(ESRCH) }));
}

TEST(HelperFunctionsTest, CurrentUserName)
{
    {
        ScopedEnvironment user("USER", "alice");
        EXPECT_EQ(GetCurrentUserName(), QStringLiteral("alice"));
    }
    {
        // An empty USER is not returned as a name; the fallback text takes its place.
        ScopedEnvironment user("USER", "");
        EXPECT_EQ(GetCurrentUserName(), QStringLiteral("unknown_user"));
    }
    {
        ScopedEnvironment user("USER", "", true);
        EXPECT_EQ(GetCurrentUserName(), QStringLiteral("unknown_user"));
    }
}
