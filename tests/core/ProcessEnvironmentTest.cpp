/*
 * Checks that the current user comes from the USER variable and that the startup path is the
 * folder of the running executable.
 */
#include "core/ProcessEnvironment.h"
#include "tests/support/ScopedEnvironment.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using TarvoInstaller::Core::Utils::ApplicationStartupPath;
using TarvoInstaller::Core::Utils::GetCurrentUser;
using TarvoInstaller::Test::ScopedEnvironment;

namespace {

TEST(ProcessEnvironment, CurrentUserComesFromTheEnvironment)
{
    struct Case
    {
        QByteArray value;
        bool unset;
        QString user;
    };
    // An unset and an empty USER both give the placeholder name. The value is not checked as a
    // path segment, so "../x" comes back whole.
    const std::vector<Case> cases{
        { "alice", false, "alice" }, { "", true, "unknown_user" }, { "", false, "unknown_user" },
        { "caf\xe9", false, QString::fromUtf8("caf\xc3\xa9") }, // read as Latin-1
        { "../x", false, "../x" }, // unchanged here
    };
    for (const Case& c : cases)
    {
        ScopedEnvironment user("USER", c.value, c.unset);
        EXPECT_EQ(GetCurrentUser().toStdString(), c.user.toStdString()) << c.value.toStdString();
    }
}

TEST(ProcessEnvironment, StartupPathIsTheExecutablesFolder)
{
    // On Linux this link leads to the running binary, whatever the working directory or the
    // command line says.
    const QString executable = QFile::symLinkTarget("/proc/self/exe");
    ASSERT_FALSE(executable.isEmpty());
    EXPECT_EQ(ApplicationStartupPath().toStdString(),
        QFileInfo(executable).absolutePath().toStdString());
}

} // namespace
