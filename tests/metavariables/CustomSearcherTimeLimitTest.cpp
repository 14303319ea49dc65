// Its own executable: the program under test runs into the 30-second limit.

#include "metavariables/CustomSearcher.h"
#include "metavariables/MetaVariablesManager.h"

#include "tests/support/LogCapture.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>

using namespace TarvoInstaller;
using MetaVariables::CustomSearcher;
using MetaVariables::MetaVariablesManager;

// The script's sleep of 300 seconds is far longer than the limit, so it cannot end by itself
// first, and the test takes about 30 seconds.
TEST(CustomSearcherTimeLimitTest, SlowProgramIsKilledAfterTheLimit)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString program = dir.filePath(QStringLiteral("slow"));
    const QString pidFile = dir.filePath(QStringLiteral("pid"));
    QFile file(program);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The shell writes its own pid to the path in its first argument, and exec keeps that pid for
    // sleep, so the recorded number names the process that must die. A=1 goes out before the wait,
    // yet the result must be empty.
    file.write("#!/bin/sh\necho $$ > \"$1\"\necho A=1\nexec sleep 300\n");
    file.close();
    ASSERT_TRUE(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    MetaVariablesManager manager;
    CustomSearcher searcher(&manager, { QStringLiteral("A") }, program, QString(), { pidFile },
        QString(), {});
    TarvoInstaller::Test::LogCapture capture;
    EXPECT_TRUE(searcher.Execute(QStringLiteral("A")).isEmpty());
    EXPECT_TRUE(capture.ContainsText(("<MetaVariablesManager> Process with command '" + program
        + " " + pidFile + "' has not finished in 30 seconds")
                                         .toStdString()));

    QFile pid(pidFile);
    ASSERT_TRUE(pid.open(QIODevice::ReadOnly));
    bool ok = false;
    const pid_t child = static_cast<pid_t>(pid.readAll().trimmed().toInt(&ok));
    ASSERT_TRUE(ok);
    // Killed and reaped when the search returned.
    EXPECT_EQ(::kill(child, 0), -1);
    // Signal 0 merely probes the pid. A killed child that nobody has waited for would still be
    // found, so ESRCH proves the reaping too.
    EXPECT_EQ(errno, ESRCH);
}
