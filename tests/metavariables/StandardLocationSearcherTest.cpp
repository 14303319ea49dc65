/*
 * Checks the built-in variables for user folders, such as the cache, the downloads, the temporary
 * folder and two forms of the home folder. The tests redirect HOME, TMPDIR and SUDO_USER, then
 * read the searcher directly or resolve a bracketed reference through a MetaVariablesManager. The
 * effective home gets its own table because it depends on whether SUDO_USER is set and on the
 * account of the running process.
 */
#include "metavariables/StandardLocationSearcher.h"
#include "metavariables/MetaVariablesManager.h"

#include "core/PathFunctions.h"
#include "tests/metavariables/MetaVariablesTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedEnvironment.h"

#include <QDir>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <memory>

using namespace TarvoInstaller;
using MetaVariables::GetEffectiveUserHomeDir;
using MetaVariables::MetaVariablesManager;
using MetaVariables::StandardLocationSearcher;
using Test::LogCapture;
using Test::ScopedEnvironment;

TEST(StandardLocationSearcherTest, RegistersSixVariablesInOrder)
{
    StandardLocationSearcher searcher(nullptr);
    QStringList names;
    for (const auto& variable : searcher.GetSupportedVariables())
        names.append(variable.name);
    EXPECT_EQ(names,
        (QStringList{ QStringLiteral("ApplicationCache"), QStringLiteral("Downloads"),
            QStringLiteral("LocalApplicationData"), QStringLiteral("UserHome"),
            QStringLiteral("TempFolder"), QStringLiteral("EffectiveUserHome") }));
}

TEST(StandardLocationSearcherTest, LocationTable)
{
    QTemporaryDir home;
    // The variables must be set before the rows are built, because the expected paths are computed
    // from them at that point. SUDO_USER is unset so that EffectiveUserHome follows HOME.
    ScopedEnvironment homeVariable("HOME", home.path().toUtf8());
    ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("tmp")));
    ScopedEnvironment tmp("TMPDIR", home.filePath(QStringLiteral("tmp")).toUtf8());
    ScopedEnvironment sudo("SUDO_USER", QByteArray(), true);
    struct Row
    {
        QString name;
        QString value;
    };
    // The first three values are asked from Qt and not spelled out, so XDG settings of the machine
    // change both sides of the comparison alike.
    const std::vector<Row> rows = {
        { QStringLiteral("ApplicationCache"),
            QStandardPaths::writableLocation(QStandardPaths::CacheLocation) },
        { QStringLiteral("Downloads"),
            QStandardPaths::writableLocation(QStandardPaths::DownloadLocation) },
        { QStringLiteral("LocalApplicationData"),
            QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) },
        { QStringLiteral("UserHome"), home.path() },
        { QStringLiteral("TempFolder"), home.filePath(QStringLiteral("tmp")) },
        { QStringLiteral("EffectiveUserHome"), home.path() },
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name.toStdString());
        // A new manager for each row means that the log entry checked below comes from this row's
        // own lookup.
        MetaVariablesManager manager;
        manager.AddSearcher(std::make_shared<StandardLocationSearcher>(&manager));
        LogCapture capture;
        EXPECT_EQ(manager.ResolveAllNames(QStringLiteral("[") + row.name + QStringLiteral("]/x")),
            row.value + QStringLiteral("/x"));
        EXPECT_TRUE(capture.ContainsText(
            ("<MetaVariablesManager> Searcher 'StandardLocationSearcher' is called for var '"
                + row.name + "'")
                .toStdString()));
    }
}

TEST(StandardLocationSearcherTest, UnlistedNameGivesEmptyResult)
{
    StandardLocationSearcher searcher(nullptr);
    EXPECT_TRUE(searcher.Execute(QStringLiteral("CommonApplicationData")).isEmpty());
    // Names are matched by case: TempFolder is served, tempfolder is not.
    EXPECT_TRUE(searcher.Execute(QStringLiteral("tempfolder")).isEmpty());
}

TEST(StandardLocationSearcherTest, EffectiveUserHomeTable)
{
    const passwd* entry = getpwuid(getuid());
    ASSERT_NE(entry, nullptr);
    // Copied at once, since getpwuid may reuse its storage on the next call.
    const QString accountHome = QString::fromUtf8(entry->pw_dir);
    struct Row
    {
        const char* label;
        bool sudoSet;
        QByteArray sudo;
        bool homeSet;
        QByteArray home;
        QString expected;
    };
    // SUDO_USER counts by being set, not by its content: someone and an empty value both lead to
    // the home of the account that runs the test, and HOME is ignored. Without it HOME is used,
    // and a missing HOME gives an empty string.
    const std::vector<Row> rows = {
        { "sudo keeps caller's HOME", true, "someone", true, "/home/caller", accountHome },
        { "SUDO_USER set but empty", true, "", true, "/home/caller", accountHome },
        { "no sudo", false, {}, true, "/home/caller", QStringLiteral("/home/caller") },
        { "HOME empty", false, {}, true, "", QStringLiteral("") },
        { "neither", false, {}, false, {}, QStringLiteral("") },
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.label);
        ScopedEnvironment sudo("SUDO_USER", row.sudo, !row.sudoSet);
        ScopedEnvironment home("HOME", row.home, !row.homeSet);
        const QString value = GetEffectiveUserHomeDir();
        EXPECT_EQ(value, row.expected);
        // The comparison above would also accept a null string, which would mean undefined, so
        // this is checked separately.
        EXPECT_FALSE(value.isNull());
    }
    // An empty home is a defined value: the reference resolves to nothing.
    ScopedEnvironment sudo("SUDO_USER", QByteArray(), true);
    ScopedEnvironment home("HOME", QByteArray(), true);
    MetaVariablesManager manager;
    manager.AddSearcher(std::make_shared<StandardLocationSearcher>(&manager));
    bool ok = false;
    // With both variables unset the reference vanishes, a[EffectiveUserHome]b becomes ab, and ok
    // stays true.
    EXPECT_EQ(manager.ResolveAllNames(QStringLiteral("a[EffectiveUserHome]b"), ok),
        QStringLiteral("ab"));
    EXPECT_TRUE(ok);
}
