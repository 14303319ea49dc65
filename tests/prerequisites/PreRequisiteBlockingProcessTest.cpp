/*
 * Starts real programs from a temporary folder and expects the check to find them by name, by
 * folder or by both. The fixture launches four copies of one executable and remembers their
 * process ids, from which the first test works out the order of the results. That test compares
 * the raw detection with the result and log of a full Execute for each rule. The second covers the
 * console wording and names given as templates.
 */
#include "prerequisites/PreRequisiteBlockingProcess.h"

#include "core/GlobalVariables.h"
#include "metavariables/MetaVariablesManager.h"
#include "tests/prerequisites/PreRequisitesTestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <map>
#include <memory>

using namespace TarvoInstaller;
using namespace TarvoInstaller::PreRequisiteManager;
using Core::InstallMode;
using Sequence = DataModel::PreRequisiteSequence;

namespace {

// Copies of a small program, running under the names and in the folders the rules match;
// they end with the fixture.
class PreRequisiteBlockingProcessTest : public ::testing::Test
{
protected:
    // The process id in the names keeps programs of another test run on the same machine from
    // matching. The last program carries the name in other plus a suffix, so a search that
    // accepted a mere prefix would find it. A fatal failure inside Start returns only from Start,
    // but GoogleTest then skips the test body.
    void SetUp() override
    {
        const QString unique = QString::number(QCoreApplication::applicationPid());
        tool = QStringLiteral("tarvotool") + unique;
        other = QStringLiteral("tarvoother") + unique;
        for (const QString& relative :
            QStringList{ "opt/t/" + tool, "opt/a/bin/x", "opt/a/y", "kits/" + other + "kit" })
            Start(relative);
    }

    void Start(const QString& relative)
    {
        const QString path = folder.filePath(relative);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        // The copy keeps the permissions of its source, so it can be executed, and it runs as a
        // file of its own inside the temporary folder.
        ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), path));
        auto process = std::make_unique<QProcess>();
        // 600 seconds outlast the tests, yet the program still ends by itself should the test
        // process die before its cleanup.
        process->start(path, { QStringLiteral("600") });
        ASSERT_TRUE(process->waitForStarted(10000));
        pids[path] = process->processId();
        processes.push_back(std::move(process));
    }

    QString Path(const QString& relative) const { return folder.filePath(relative); }

    QTemporaryDir folder;
    QString tool;
    QString other;
    std::map<QString, qint64> pids;
    // Declared last: the programs are killed before their folder goes.
    std::vector<std::unique_ptr<QProcess>> processes;
};

DataModel::BlockingProcess Record(const QString& name, const QString& path)
{
    DataModel::BlockingProcess record;
    record.SetName(name);
    record.SetPath(path);
    return record;
}

TEST_F(PreRequisiteBlockingProcessTest, RulesAgainstRunningPrograms)
{
    // Of two programs in /proc order, the entry names sorted as text.
    const QString x = Path("opt/a/bin/x");
    const QString y = Path("opt/a/y");
    // Compared as text, not as numbers: with x at 999 and y at 1000, "1000" sorts before "999", so
    // y is expected first.
    const bool xFirst = QString::number(pids[x]) < QString::number(pids[y]);
    const struct
    {
        const char* name;
        QString fileName;
        QString path;
        QStringList found;
    } rows[] = {
        { "name only", tool, QString(), { Path("opt/t/" + tool) } },
        { "name only, a longer name runs", other, QString(), {} },
        { "path only: every program below it", QString(), Path("opt/a"),
            xFirst ? QStringList{ x, y } : QStringList{ y, x } },
        { "path and name: the exact program", QStringLiteral("y"), Path("opt/a"), { y } },
        { "path naming the program itself", QString(), y, {} },
        { "neither", QString(), QString(), {} },
    };
    // A path alone matches what lies below it, so naming the program file y itself finds nothing.
    // With neither name nor path the check passes instead of matching everything.
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(PreRequisiteBlockingProcess::DetectProcess(row.fileName, row.path), row.found);
        MetaVariables::MetaVariablesManager manager;
        PreRequisiteBlockingProcess check({}, Record(row.fileName, row.path));
        // The id is built from path and name as given, so empty fields leave just the dashes.
        const QString id = QStringLiteral("blocking-process-%1-%2").arg(row.path, row.fileName);
        TarvoInstaller::Test::LogCapture capture;
        const PreRequisiteResult result =
            TarvoInstaller::Test::Only(check.Execute(manager, InstallMode::Install,
                                           Sequence::BeforeInstall, {}),
                id);
        EXPECT_EQ(result.IsEmpty(), row.found.isEmpty());
        if (row.found.isEmpty())
        {
            EXPECT_TRUE(TarvoInstaller::Test::HasLine(capture,
                "MESSAGE : Check for blocking processes passed"));
            continue;
        }
        EXPECT_EQ(result.preRequisiteId.GetType(), DataModel::PreRequisiteType::CriticalRetry);
        // Each program is preceded by a line break tag, the first one included: two hits give
        // Name[<br>first<br>second].
        EXPECT_EQ(result.description,
            QStringLiteral("[PreRequisiteBlockingProcessDescription|Name[<br>%1]]")
                .arg(row.found.join(QStringLiteral("<br>"))));
    }
}

TEST_F(PreRequisiteBlockingProcessTest, ConsoleWordingAndUnresolvedNames)
{
    MetaVariables::MetaVariablesManager manager;
    manager.SetVariable(Core::consoleModeVariableName(), true);
    manager.SetVariable(QStringLiteral("Tool"), tool);
    PreRequisiteBlockingProcess console({}, Record(QStringLiteral("[Tool]"), QString()));
    const PreRequisiteResult found =
        TarvoInstaller::Test::Only(console.Execute(manager, InstallMode::Install,
                                       Sequence::BeforeInstall, {}),
            "blocking-process--[Tool]");
    // In console mode the template ends in Silent. The name was resolved to find the program,
    // while the id still carries the text [Tool].
    EXPECT_EQ(found.description,
        QStringLiteral("[PreRequisiteBlockingProcessDescriptionSilent|Name[<br>%1]]")
            .arg(Path("opt/t/" + tool)));

    // Three fixture programs run below this path. Had the unresolved name been treated as empty,
    // the path rule would have found them, so an empty result shows that the check stopped before
    // searching.
    PreRequisiteBlockingProcess unresolved({}, Record(QStringLiteral("[Undefined]"), Path("opt")));
    TarvoInstaller::Test::LogCapture capture;
    const PreRequisiteResult passed =
        TarvoInstaller::Test::Only(unresolved.Execute(manager, InstallMode::Install,
                                       Sequence::BeforeInstall, {}),
            QStringLiteral("blocking-process-%1-[Undefined]").arg(Path("opt")));
    EXPECT_TRUE(passed.IsEmpty());
    EXPECT_TRUE(TarvoInstaller::Test::HasLine(capture,
        "MESSAGE : fileName not resolved or path not resolved"));
    EXPECT_FALSE(
        TarvoInstaller::Test::HasLine(capture, "MESSAGE : Check for blocking processes passed"));
}

} // namespace
