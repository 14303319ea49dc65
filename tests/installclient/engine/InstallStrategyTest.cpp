// The strategies of the install, modify, repair and remove modes over the signed sample with
// the real package-manager program: each run ends with the install folder and the database
// rows it should leave, a killed program and a stop end the run with everything undone.

#include "StrategyRunFixture.h"

#include "installclient/engine/strategies/DownloadOnlyStrategy.h"
#include "installclient/engine/strategies/InstallStrategy.h"
#include "installclient/engine/strategies/RemoveStrategy.h"
#include "installclient/engine/strategies/RepairStrategy.h"
#include "installclient/graph/GraphDump.h"
#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <thread>

using namespace TarvoInstaller;
using namespace TarvoInstaller::InstallClient;
using namespace TarvoInstaller::InstallClient::InstallerState;
namespace T = TarvoInstaller::Test;

namespace {

// Ends a successful run's messages; failed runs must not contain it at all.
const QString processCompleted = QStringLiteral("100 Process completed.");
// The product and core are not listed, yet a full install is expected to leave rows for them too.
const QStringList allComponents = { "docs", "examples", "addon" };

// Runs within one test work on the same folders and database, so a later run starts from what the
// earlier one left. That is how a test chains install, modify, repair and remove.
class InstallStrategyTest : public T::StrategyRunFixture
{
protected:
    // Rows that name a component.
    QStringList RowsOf(const QString& name) const
    {
        // A substring match: a row counts for a component as soon as its name appears anywhere in
        // the row.
        return Rows().filter(QStringLiteral("tarvo.sample.") + name);
    }

    // A program that starts the real one and kills it and itself with SIGKILL when it is
    // asked to carry out action on the component named by marker.
    QString KillingProgram(const QString& action, const QString& marker) const
    {
        // The script must lie beside tarvo-packagemanager, since it finds the real program through
        // its own folder.
        const QString script = Path("bin/killing.sh");
        // The pattern needs the action before the marker in the joined arguments. On a match the
        // real program is started in the background and killed, then the shell kills itself, so
        // the caller sees a process ended by a signal and not an exit code. Any other call is
        // handed over with exec, which keeps the real program's process id and exit code.
        T::WriteBytes(script,
            ("#!/bin/sh\ncase \"$*\" in *" + action + "*" + marker
                + "*) \"$(dirname \"$0\")/tarvo-packagemanager\" \"$@\" & kill -KILL $!; "
                  "kill -KILL $$;;\nesac\nexec \"$(dirname \"$0\")/tarvo-packagemanager\" "
                  "\"$@\"\n")
                .toUtf8());
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return script;
    }

    // Installs the product with every optional component through the real program. Callers check
    // the returned status themselves, as nothing is asserted here.
    T::StrategyOutcome InstallAll()
    {
        T::LoadedProduct loaded = Load(Core::Install);
        Select(loaded, allComponents, true);
        InstallStrategy strategy;
        T::StrategyOutcome outcome = Run(strategy, loaded);
        // Has to be read before returning, because the loaded package goes away with this scope.
        installedPackageUserLog = loaded.package->GetUserLogFileLocation();
        return outcome;
    }

    // Filled by InstallAll; empty when no user log was open during that install.
    QString installedPackageUserLog;
};

TEST_F(InstallStrategyTest, InstallModifyRepairRemoveLeaveTheTreeAndRowsExpected)
{
    // Keeps whatever goes to the runtime folder inside the test's own folder.
    T::ScopedEnvironment runtime("XDG_RUNTIME_DIR", Path("run").toUtf8());
    // What a run that died in an upgrade set aside goes with the next run.
    const QString abandoned = Path("icache/.removed-999999999-abcdef");
    // The number in the folder name is a process id above the kernel's limit, so its owner counts
    // as dead.
    ASSERT_TRUE(T::WriteBytes(abandoned + "/old,v=0.9/packagemanifest.json", "{}"));
    const T::StrategyOutcome installed = InstallAll();
    ASSERT_EQ(installed.status, ExecutionStatus::Success) << installed.errors;
    EXPECT_FALSE(QFileInfo::exists(abandoned));
    EXPECT_EQ(installed.completions, 1);
    EXPECT_EQ(installed.messages.last(), processCompleted);
    // The snapshot maps paths below the install folder to content hashes, so comparing trees later
    // reveals changed files as well as missing or extra ones.
    const QMap<QString, QString> afterInstall = Tree();
    EXPECT_TRUE(QFileInfo(Path("install/bin/sample-tool")).isExecutable());
    EXPECT_EQ(afterInstall.value("examples/hello.txt"),
        T::Sha256Hex(T::ReadBytes(T::sampleFolder + "/sample.examples/hello.txt")));
    for (const char* file : { "lib/sample.dat", "doc/guide.txt", "addon/more.txt" })
        EXPECT_TRUE(afterInstall.contains(file)) << file;
    for (const char* name : { "product", "core", "docs", "examples", "addon" })
        EXPECT_FALSE(RowsOf(name).isEmpty()) << name;
    EXPECT_TRUE(QFile::exists(PackageCache() + "/packagemanifest.json"));
    EXPECT_TRUE(QFile::exists(StateManifest()));
    // No user log is open: the package is told no place for it.
    EXPECT_TRUE(installedPackageUserLog.isEmpty());

    // Modify: the documentation goes, everything else stays as it was.
    {
        // Modifying uses InstallStrategy too. The product is loaded in Modify mode and deselecting
        // docs is what makes the run remove it.
        T::LoadedProduct loaded = Load(Core::Modify);
        Select(loaded, { "docs" }, false);
        InstallStrategy strategy;
        const T::StrategyOutcome modified = Run(strategy, loaded);
        ASSERT_EQ(modified.status, ExecutionStatus::Success) << modified.errors;
    }
    // Derived from the first snapshot instead of read again, so that an unwanted change made by
    // the modify run cannot slip into the expectation.
    QMap<QString, QString> expected = afterInstall;
    expected.remove("doc/guide.txt");
    // The folder goes with its file; an empty doc folder must not stay behind.
    expected.remove("doc");
    EXPECT_EQ(Tree(), expected);
    EXPECT_TRUE(RowsOf("docs").isEmpty());
    // Taken after the modify run, because the repair is compared with the rows without docs.
    const QStringList afterModify = Rows();
    for (const char* name : { "product", "core", "examples", "addon" })
        EXPECT_FALSE(RowsOf(name).isEmpty()) << name;

    // Repair: a deleted and a damaged file come back, the rows stay.
    ASSERT_TRUE(QFile::remove(Path("install/bin/sample-tool")));
    // One file is missing and one has the wrong content: a repair that only looked for missing
    // files would pass the first case and fail this one.
    ASSERT_TRUE(T::WriteBytes(Path("install/examples/hello.txt"), "damaged"));
    {
        T::LoadedProduct loaded = Load(Core::Repair);
        RepairStrategy strategy;
        const T::StrategyOutcome repaired = Run(strategy, loaded);
        ASSERT_EQ(repaired.status, ExecutionStatus::Success) << repaired.errors;
        EXPECT_EQ(repaired.messages.last(), processCompleted);
    }
    // The expectation still lacks doc/guide.txt, so this also shows that a repair does not bring
    // back a component removed earlier.
    EXPECT_EQ(Tree(), expected);
    EXPECT_EQ(Rows(), afterModify);

    // Remove: nothing of the product is left, its installer cache folder neither.
    {
        T::LoadedProduct loaded = Load(Core::Remove);
        RemoveStrategy strategy;
        // Watches for ReadyToStart, which a removal must not emit.
        QSignalSpy ready(&strategy, &IInstallStrategy::ReadyToStart);
        // A removal, once started, runs to its end.
        const T::StrategyOutcome removed =
            Run(strategy, loaded, QString(), [](BaseStrategy& running) { running.Stop(); });
        // Success despite the Stop call made from the callback; an install stopped in the same way
        // ends with Cancel.
        ASSERT_EQ(removed.status, ExecutionStatus::Success) << removed.errors;
        EXPECT_EQ(removed.messages.last(), processCompleted);
        EXPECT_EQ(ready.count(), 0);
    }
    EXPECT_TRUE(Tree().isEmpty()) << QStringList(Tree().keys()).join(' ').toStdString();
    EXPECT_TRUE(Rows().filter("tarvo.sample").isEmpty()) << Rows().join('\n').toStdString();
    EXPECT_FALSE(QFileInfo::exists(PackageCache()));
    // The product's own cache folder is gone, but the installer cache root stays.
    EXPECT_TRUE(QFileInfo(InstallerCache()).isDir());
}

TEST_F(InstallStrategyTest, UserLogBelongsInTheInstallFolder)
{
    T::ScopedEnvironment runtime("XDG_RUNTIME_DIR", Path("run").toUtf8());
    // The log is opened outside the install folder, while the package must be told a place inside
    // it: logs/install.user.log becomes install/logs/install.user.log.
    ASSERT_TRUE(T::WriteBytes(Path("logs/install.user.log"), ""));
    Core::Log::OpenUserLogFile(Path("logs/install.user.log"), true);
    const T::StrategyOutcome outcome = InstallAll();
    // Closed before the assertion, since a failing ASSERT leaves the test at once and the log
    // would stay open for the tests after it.
    Core::Log::CloseUserLogFile();
    ASSERT_EQ(outcome.status, ExecutionStatus::Success) << outcome.errors;
    EXPECT_EQ(installedPackageUserLog, Path("install/logs/install.user.log"));
}

TEST_F(InstallStrategyTest, KilledProgramRollsBackWhatRanBefore)
{
    T::ScopedEnvironment runtime("XDG_RUNTIME_DIR", Path("run").toUtf8());
    T::LoadedProduct loaded = Load(Core::Install);
    Select(loaded, allComponents, true);
    InstallStrategy strategy;
    // Only the call that installs the addon is killed; calls for other components reach the real
    // program, so there is finished work to undo.
    const T::StrategyOutcome outcome =
        Run(strategy, loaded, KillingProgram("install", "sample.addon"));
    // Rollback is a status of its own, distinct from Fail, which runs that end before their
    // operations report.
    EXPECT_EQ(outcome.status, ExecutionStatus::Rollback) << outcome.errors;
    // Completion is reported once for the whole run, not once for the failure and again for the
    // rollback.
    EXPECT_EQ(outcome.completions, 1);
    EXPECT_FALSE(outcome.messages.contains(processCompleted));
    EXPECT_TRUE(Rows().filter("tarvo.sample").isEmpty()) << Rows().join('\n').toStdString();
    // The components before the killed one were removed again.
    for (const char* file : { "bin/sample-tool", "lib/sample.dat", "examples/hello.txt" })
        EXPECT_FALSE(QFileInfo::exists(Path("install/") + file)) << file;
}

TEST_F(InstallStrategyTest, FailedRemovalKeepsThePackageCache)
{
    T::ScopedEnvironment runtime("XDG_RUNTIME_DIR", Path("run").toUtf8());
    // The install uses the real program, so the removal starts from a complete product.
    ASSERT_EQ(InstallAll().status, ExecutionStatus::Success);
    T::LoadedProduct loaded = Load(Core::Remove);
    RemoveStrategy strategy;
    // The kill hits the removal of core, leaving the product only partly removed.
    const T::StrategyOutcome outcome =
        Run(strategy, loaded, KillingProgram("remove", "sample.core"));
    // Which of the other statuses is reported is left open; what matters is that it is not
    // Success.
    EXPECT_NE(outcome.status, ExecutionStatus::Success);
    EXPECT_EQ(outcome.completions, 1);
    EXPECT_FALSE(outcome.messages.contains(processCompleted));
    // The product's rows are still in the database, so its cached manifest must still be there as
    // well.
    EXPECT_TRUE(QFile::exists(PackageCache() + "/packagemanifest.json"));
    EXPECT_FALSE(RowsOf("product").isEmpty());
}

TEST_F(InstallStrategyTest, PackageIdsThatLeaveTheirFolderAreRefused)
{
    T::ScopedEnvironment runtime("XDG_RUNTIME_DIR", Path("run").toUtf8());
    // The manifest reader refuses "/" already; ".." passes it.
    const char* const ids[] = { "..", "tarvo..sample" };
    int index = 0;
    for (const char* id : ids)
    {
        // The index gives each id its own folder, pkg0 and pkg1, so one changed manifest does not
        // overwrite the other.
        const QString folder = SignedSampleCopy(QStringLiteral("pkg%1").arg(index++),
            [&](QJsonObject& manifest) { manifest["id"] = QLatin1String(id); });
        T::LoadedProduct loaded = Load(Core::Install, folder);
        // Loading succeeds with such an id, which shows that the refusal comes from the strategy's
        // run and not from the reader.
        ASSERT_NE(loaded.graph, nullptr) << id;
        Select(loaded, allComponents, true);
        InstallStrategy strategy;
        const T::StrategyOutcome outcome = Run(strategy, loaded);
        // Refused both when ".." is the whole id and when it only occurs inside one, as in
        // "tarvo..sample".
        EXPECT_EQ(outcome.status, ExecutionStatus::Fail) << id;
        EXPECT_EQ(outcome.completions, 1) << id;
        EXPECT_TRUE(
            QDir(Path("icache")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty())
            << id;
        EXPECT_TRUE(Tree().isEmpty()) << id;

        // A download does not build a folder from such an id either: the result location stays the
        // chosen folder itself.
        DownloadOnlyStrategy download;
        download.SetPackage(loaded.package.get());
        download.SetDownloadLocation(Path("downloads"));
        EXPECT_EQ(download.GetResultLocation(), Path("downloads")) << id;
    }
}

TEST_F(InstallStrategyTest, StopCancels)
{
    T::ScopedEnvironment runtime("XDG_RUNTIME_DIR", Path("run").toUtf8());
    struct Row
    {
        const char* name;
        // True calls Stop before the strategy runs, false from the callback during the run.
        bool beforeExecute;
    };
    for (const Row& row :
        { Row{ "stop before the run", true }, Row{ "stop during the run", false } })
    {
        T::LoadedProduct loaded = Load(Core::Install);
        Select(loaded, allComponents, true);
        InstallStrategy strategy;
        if (row.beforeExecute)
            strategy.Stop();
        // Limits the row to a single Stop call, should the callback come more than once.
        bool stopped = false;
        const T::StrategyOutcome outcome =
            Run(strategy, loaded, QString(), [&](BaseStrategy& running) {
                if (!stopped && !row.beforeExecute)
                {
                    // The join that follows blocks this callback until Stop has returned, so Stop
                    // must not wait for the thread that is running the callback, or both would
                    // hang.
                    stopped = true;
                    // As the front end does: from a thread of its own.
                    std::thread([&running] { running.Stop(); }).join();
                }
            });
        // Both ways of stopping end alike: Cancel, one completion, and neither files nor rows
        // left.
        EXPECT_EQ(outcome.status, ExecutionStatus::Cancel) << row.name << outcome.errors;
        EXPECT_EQ(outcome.completions, 1) << row.name;
        EXPECT_TRUE(Tree().isEmpty()) << row.name;
        EXPECT_TRUE(Rows().filter("tarvo.sample").isEmpty()) << row.name;

        // The flag stays until Resume: the next run of the same strategy is cancelled too,
        // and after Resume it installs.
        T::LoadedProduct again = Load(Core::Install);
        Select(again, allComponents, true);
        // No callback is passed here, so the Cancel can only come from the flag kept since the
        // earlier Stop.
        EXPECT_EQ(Run(strategy, again).status, ExecutionStatus::Cancel) << row.name;
        strategy.Resume();
        T::LoadedProduct resumed = Load(Core::Install);
        Select(resumed, allComponents, true);
        EXPECT_EQ(Run(strategy, resumed).status, ExecutionStatus::Success) << row.name;
        // Removes the product again, because the next row expects an empty tree after its
        // cancelled run.
        T::LoadedProduct installed = Load(Core::Remove);
        RemoveStrategy remover;
        EXPECT_EQ(Run(remover, installed).status, ExecutionStatus::Success) << row.name;
    }
}

TEST_F(InstallStrategyTest, RunsThatEndBeforeTheirOperations)
{
    struct Row
    {
        const char* name;
        bool withGraph;
        bool deselectRoot;
        int mode; // 0 install, 1 repair, 2 remove
    };
    // The first three rows take away the graph from each strategy; the last keeps it but leaves
    // the root unselected.
    const Row rows[] = {
        { "install without graph", false, false, 0 },
        { "repair without graph", false, false, 1 },
        { "remove without graph", false, false, 2 },
        { "install with the root deselected", true, true, 0 },
    };
    for (const Row& row : rows)
    {
        // Always loaded for an install, even for the repair and remove rows, as only the missing
        // graph matters there.
        T::LoadedProduct loaded = Load(Core::Install);
        if (row.deselectRoot)
            loaded.graph->root->data.selected = 0;
        // Dropped after the root has been changed. A row that deselects the root needs its graph,
        // both above and for the dump check at the end.
        if (!row.withGraph)
            loaded.graph = nullptr;
        std::unique_ptr<BaseStrategy> strategy;
        if (row.mode == 0)
            strategy = std::make_unique<InstallStrategy>();
        else if (row.mode == 1)
            strategy = std::make_unique<RepairStrategy>();
        else
            strategy = std::make_unique<RemoveStrategy>();
        const T::StrategyOutcome outcome = Run(*strategy, loaded);
        EXPECT_EQ(outcome.status, ExecutionStatus::Fail) << row.name;
        EXPECT_EQ(outcome.completions, 1) << row.name;
        // The run fails before its first progress message, but completion is still reported once.
        EXPECT_TRUE(outcome.messages.isEmpty()) << row.name;
        EXPECT_FALSE(QFileInfo::exists(PackageCache())) << row.name;
        if (row.deselectRoot)
        {
            // With the root deselected the run gets as far as writing the graph dump, so this
            // failure comes later than that of a missing graph.
            const QString dot = DotFilePath(loaded.graph->root->data.GetManifest()->GetObjectId(),
                ".before_install");
            EXPECT_TRUE(QFileInfo::exists(dot)) << row.name;
        }
    }
}

} // namespace
