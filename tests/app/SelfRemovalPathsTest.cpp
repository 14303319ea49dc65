#include "app/SelfRemovalPaths.h"

#include "tests/support/ScopedEnvironment.h"

#include <QList>
#include <gtest/gtest.h>

using namespace TarvoInstaller;

namespace {

struct RefusalCase
{
    const char* path;
    bool refused;
};

TEST(SelfRemovalPathsTest, RefusesSystemFoldersHomeAndRelativePaths)
{
    const TarvoInstaller::Test::ScopedEnvironment home("HOME", "/srv/users/alice");
    const QList<RefusalCase> cases{
        { "/opt/tarvo/installer", false },
        { "/srv/users/alice/tools/installer", false },
        { "/tmp/tarvo-installer-1", false },
        { "/usr/local/tarvo", false },
        { "", true },
        { "relative/folder", true },
        { "/", true },
        { "//", true },
        { "/usr", true },
        { "/usr/lib", true },
        { "/usr/local/bin", true },
        { "/var/log", true },
        { "/etc", true },
        { "/tmp", true },
        { "/home", true },
        { "/root", true },
        { "/srv/users/alice", true },
        { "/srv/users/alice/", true },
        { "/srv/users", true },
        { "/opt/tarvo/../../etc", true },
        { "/opt/tarvo/..", true },
    };
    for (const RefusalCase& row : cases)
    {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(!InstallClient::SelfRemovalRefusal(QString::fromUtf8(row.path)).isEmpty(),
            row.refused);
    }
}

struct EntryCase
{
    const char* name;
    const char* expected;
};

TEST(SelfRemovalPathsTest, KeepsOnlyEntriesInsideTheFolder)
{
    const QString folder = QStringLiteral("/opt/tarvo/installer");
    const QList<EntryCase> cases{
        { "lib/b.so", "/opt/tarvo/installer/lib/b.so" },
        { "./bin//tool", "/opt/tarvo/installer/bin/tool" },
        { "/opt/tarvo/installer/filelist.json", "/opt/tarvo/installer/filelist.json" },
        { "lib/../bin/x", "/opt/tarvo/installer/bin/x" },
        { "../other/file", "" },
        { "lib/../../other", "" },
        { "/etc/passwd", "" },
        { "/opt/tarvo/installer-other/file", "" },
        { ".", "" },
        { "", "" },
    };
    for (const EntryCase& row : cases)
    {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(InstallClient::SelfRemovalEntry(QString::fromUtf8(row.name), folder),
            QString::fromUtf8(row.expected));
    }
}

} // namespace
