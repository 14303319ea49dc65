// The package-manager program as the installer starts it: each action's files and rows in
// a real cache database, refused file lists and options, links on removal, a killed run.

#include "packagemanagercommon/Session.h"
#include "tests/packagemanager/ProgramFixture.h"
#include "tests/support/ScopedEnvironment.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>

#include <csignal>

using namespace TarvoInstaller;
using Test::ReadBytes;
using Test::Sha256Hex;
using Test::WriteBytes;

namespace {

// Arguments passes this as --product-id and FileListOf builds the file list's folder name from it,
// so the two stay in step when it changes.
QString const productId = QStringLiteral("test.product");

// Builds what a run needs: signed components, command lines and saved sessions. A test usually
// calls MakeComponent once, feeds the returned manifest path through Arguments into Run, then
// compares the install folder, the file list and OwnershipRows with what the action should have
// left behind.
class PackageManagerProgramTest : public Test::ProgramFixture
{
protected:
    // A session whose one deferred action runs program with argument, and an IDE action
    // for an IDE that is not here; the session file's path.
    QString SaveSession(QString const& sessionId, QString const& program, QString const& argument,
        bool ignoreFailure)
    {
        // CompleteSession passes the same id and the same logs folder on the command line. Those
        // two values are what the child process has to find the saved session, so they must agree.
        PackageManagerCommon::Session session(sessionId, Path("logs"));
        DataModel::DeferredCustomAction action(QStringLiteral("action"));
        action.SetFileName(program);
        action.PushBackParameter(argument);
        action.SetIgnoreFailure(ignoreFailure);
        session.Append(action);
        DataModel::ActionInstall plugin;
        plugin.SetId(QStringLiteral("org.sample.plugin"));
        plugin.SetFileName(QStringLiteral("plugin.jar"));
        session.Append(QVector<DataModel::ActionInstall>{ plugin });
        // A true result means that saving failed. EXPECT is used because a fatal assertion needs a
        // function returning void, so the path is returned even after a failure.
        EXPECT_FALSE(session.Save());
        return session.GetFilePath();
    }

    TarvoInstaller::Test::ProgramRun CompleteSession(QString const& sessionId)
    {
        return Run(
            { "--action", "complete-session", "--session", sessionId, "--log-dir", Path("logs") });
    }

    // A signed component manifest in pkg/<id>/ with an archive of tree and, when given, a
    // plain executable file "tool.sh". Returns the manifest's path.
    QString MakeComponent(QString const& id, QMap<QString, QByteArray> const& tree,
        bool plainFile = true)
    {
        // The staging tree stays apart from pkg/<id>, which holds just the manifest and the
        // payloads it names.
        QString const folder = Path("pkg/" + id);
        QString const staging = Path("staging/" + id);
        // The tree needs at least one entry: the staging folder comes into being through these
        // writes alone, and tar -C fails on a folder that is missing.
        for (auto it = tree.constBegin(); it != tree.constEnd(); ++it)
            EXPECT_TRUE(WriteBytes(staging + "/" + it.key(), it.value()));
        // tar does not create the folder of its output file, so this has to come before it.
        EXPECT_TRUE(QDir().mkpath(folder));
        EXPECT_TRUE(TarvoInstaller::Test::RunTool(QStringLiteral("tar"),
            { QStringLiteral("-czf"), folder + "/payload.tar.gz", QStringLiteral("-C"), staging,
                QStringLiteral(".") }));
        // The checksum is taken from the finished archive. A payload changed after this function
        // returns no longer matches the manifest, which CorruptPayloadPlacesNothing relies on.
        QJsonArray payloads{ QJsonObject{ { "fileName", "payload.tar.gz" },
            { "sha256", Sha256Hex(ReadBytes(folder + "/payload.tar.gz")) } } };
        if (plainFile)
        {
            EXPECT_TRUE(WriteBytes(folder + "/tool.sh", "#!/bin/sh\necho tool\n"));
            // The owner's execute bit matters: InstallTwiceThenRemoveTwice checks that the
            // installed copy is executable too.
            QFile::setPermissions(folder + "/tool.sh",
                QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther);
            payloads.append(QJsonObject{ { "fileName", "tool.sh" },
                { "sha256", Sha256Hex(ReadBytes(folder + "/tool.sh")) } });
        }
        // The version becomes part of the file list's name, see FileListOf, and the folder id
        // "test.dir" is the one Arguments passes as --install-dir-id.
        QJsonObject const manifest{ { "id", id }, { "version", "1.0.0" }, { "type", "component" },
            { "payloads", payloads }, { "installDir", QJsonObject{ { "id", "test.dir" } } } };
        QString const path = folder + "/manifest.json";
        EXPECT_TRUE(WriteBytes(path, QJsonDocument(manifest).toJson()));
        // Signing comes last, because a later change to the manifest would no longer fit its
        // signature. A failure in Sign marks the test as failed but does not stop this function.
        Sign(path);
        return path;
    }

    // Repair, remove and unregister get no install folder, so those runs must learn from what the
    // install recorded where the files are.
    QStringList Arguments(QString const& action, QString const& manifest) const
    {
        QStringList arguments{ "--action", action, "--component-manifest", manifest, "--log-dir",
            Path("logs"), "--product-id", productId, "--product-ver", "1.0", "--session",
            "tarvo.sessionmanifest.1" };
        if (action == QLatin1String("install"))
            arguments << "--install-dir" << Path("install") << "--install-dir-id"
                      << "test.dir"
                      << "--package-id"
                      << "test.package"
                      << "--package-ver"
                      << "1.0"
                      << "--installer-id"
                      << "test.installer";
        return arguments;
    }

    // For "test.core" this gives db/filelists/test.product,v=1.0/test.core,v=1.0.0.json. The 1.0
    // is the --product-ver from Arguments and the 1.0.0 is the version in MakeComponent's
    // manifest; a change to either one needs the same change here.
    QString FileListOf(QString const& id) const
    {
        return FileListFolder() + "/" + productId + ",v=1.0/" + id + ",v=1.0.0.json";
    }

    // Relative paths of every entry below the install folder, links marked with "@".
    QStringList InstallTree() const
    {
        QStringList entries;
        QString const base = Path("install");
        // A std::function, because the lambda has to call itself by name. A folder is added before
        // its contents and siblings come in name order, which fixes the order the tests expect. A
        // missing install folder gives an empty list.
        std::function<void(QString const&)> walk = [&](QString const& folder) {
            // Hidden brings in dot files, and System brings in links whose target is gone; without
            // them leftovers of these kinds would go unseen.
            for (QFileInfo const& info : QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden
                         | QDir::System | QDir::NoDotAndDotDot,
                     QDir::Name))
            {
                QString const name = QDir(base).relativeFilePath(info.filePath());
                entries << (info.isSymLink() ? name + "@" : name);
                // isDir looks through a link, so a link to a folder counts as a folder here. The
                // second check keeps the walk from leaving the install folder through it.
                if (info.isDir() && !info.isSymLink())
                    walk(info.filePath());
            }
        };
        walk(base);
        return entries;
    }

    // The nested paths make the install create folders and the removal clean them up again:
    // "share" holds nothing but "doc", so both must go once guide.txt is deleted.
    QMap<QString, QByteArray> const tree{ { "bin/run", "run" },
        { "share/doc/guide.txt", "guide" } };
};

// Both actions must be repeatable. The second install succeeds and still leaves one ownership row
// instead of two, and the second remove succeeds although nothing is installed any more.
TEST_F(PackageManagerProgramTest, InstallTwiceThenRemoveTwice)
{
    QString const manifest = MakeComponent("test.core", tree);
    for (int round = 0; round < 2; ++round)
    {
        TarvoInstaller::Test::ProgramRun const run = Run(Arguments("install", manifest));
        ASSERT_EQ(run.exitCode, 0) << run.errorOutput.toStdString();
        EXPECT_EQ(OwnershipRows(), 1);
    }
    // The plain payload tool.sh lands directly in the install folder, beside the entries unpacked
    // from the archive.
    EXPECT_EQ(InstallTree(),
        (QStringList{ "bin", "bin/run", "share", "share/doc", "share/doc/guide.txt", "tool.sh" }));
    EXPECT_EQ(ReadBytes(Path("install/share/doc/guide.txt")), "guide");
    EXPECT_TRUE(QFileInfo(Path("install/tool.sh")).isExecutable());

    PackageManagerCommon::DB::CacheDatabase database(DatabasePath(),
        Core::Database::OpenMode::Read);
    // The tuple's later entries are compared with the options of the install run: the product id,
    // the install folder and the package id.
    auto const states = database.GetComponentStateByObjectId("test.core", "1.0.0", "");
    ASSERT_EQ(states.size(), 1);
    EXPECT_EQ(std::get<1>(states.first()).GetId(), productId);
    EXPECT_EQ(std::get<2>(states.first()).GetPath(), Path("install"));
    EXPECT_EQ(std::get<3>(states.first()).GetId(), "test.package");
    // Closed before the remove runs below, so that this process does not hold the database open
    // while the child changes it.
    database.Close();

    // The list names files relative to the token "[InstallDir]", and folderMapping says which real
    // folder the token stands for.
    QJsonObject const list = QJsonDocument::fromJson(ReadBytes(FileListOf("test.core"))).object();
    EXPECT_EQ(list["type"].toString(), "filelistmanifest");
    EXPECT_EQ(list["folderMapping"].toObject()["[InstallDir]"].toString(), Path("install"));
    QStringList listed;
    for (QJsonValue const& file : list["files"].toArray())
    {
        QString const name = file.toObject()["fileName"].toString();
        listed << name;
        // Drops the 12 characters of "[InstallDir]" and keeps the slash: "[InstallDir]/bin/run"
        // becomes "/bin/run", which is appended to the install folder's path.
        QString const path = Path("install") + name.mid(QStringLiteral("[InstallDir]").size());
        EXPECT_EQ(file.toObject()["sha256"].toString(), Sha256Hex(ReadBytes(path)))
            << name.toStdString();
    }
    // Sorted first, so the test does not depend on the order in which the program writes the
    // entries. Folders are not listed: three files here against six entries in InstallTree.
    listed.sort();
    EXPECT_EQ(listed,
        (QStringList{ "[InstallDir]/bin/run", "[InstallDir]/share/doc/guide.txt",
            "[InstallDir]/tool.sh" }));

    // After the first round the install folder, the file list and the product's own folder of
    // lists must be gone, and the second round must leave it that way.
    for (int round = 0; round < 2; ++round)
    {
        TarvoInstaller::Test::ProgramRun const run = Run(Arguments("remove", manifest));
        ASSERT_EQ(run.exitCode, 0) << run.errorOutput.toStdString();
        EXPECT_EQ(OwnershipRows(), 0);
        EXPECT_FALSE(QFileInfo::exists(Path("install")));
        EXPECT_FALSE(QFileInfo::exists(FileListOf("test.core")));
        EXPECT_FALSE(QFileInfo::exists(FileListFolder() + "/" + productId + ",v=1.0"));
    }
}

TEST_F(PackageManagerProgramTest, RepairPutsFilesBackAndUnregisterKeepsThem)
{
    QString const manifest = MakeComponent("test.core", tree);
    ASSERT_EQ(Run(Arguments("install", manifest)).exitCode, 0);
    // One file is missing and one has wrong contents, so repair has to notice both kinds of
    // damage.
    ASSERT_TRUE(QFile::remove(Path("install/bin/run")));
    ASSERT_TRUE(WriteBytes(Path("install/share/doc/guide.txt"), "damaged"));

    TarvoInstaller::Test::ProgramRun const repair = Run(Arguments("repair", manifest));
    ASSERT_EQ(repair.exitCode, 0) << repair.errorOutput.toStdString();
    EXPECT_EQ(ReadBytes(Path("install/bin/run")), "run");
    EXPECT_EQ(ReadBytes(Path("install/share/doc/guide.txt")), "guide");
    EXPECT_EQ(OwnershipRows(), 1);

    // Unregister drops the database row but leaves the files in place. The repair that follows
    // therefore fails for want of a registration, not for want of files.
    ASSERT_EQ(Run(Arguments("unregister", manifest)).exitCode, 0);
    EXPECT_EQ(OwnershipRows(), 0);
    EXPECT_EQ(ReadBytes(Path("install/bin/run")), "run");
    // Nothing registered is left to repair.
    TarvoInstaller::Test::ProgramRun const again = Run(Arguments("repair", manifest));
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.errorOutput.contains("is not installed")) << again.errorOutput.toStdString();
}

TEST_F(PackageManagerProgramTest, CorruptPayloadPlacesNothing)
{
    QString const manifest = MakeComponent("test.core", tree);
    // Only the payload changes, after its checksum went into the signed manifest, so the signature
    // still fits and the checksum is what fails. The archive is intact and comes first in the
    // manifest; that the install folder is still missing shows that nothing was unpacked before
    // tool.sh was checked.
    ASSERT_TRUE(WriteBytes(Path("pkg/test.core/tool.sh"), "#!/bin/sh\necho changed\n"));
    TarvoInstaller::Test::ProgramRun const run = Run(Arguments("install", manifest));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errorOutput.contains("does not match its checksum"))
        << run.errorOutput.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Path("install")));
    EXPECT_EQ(OwnershipRows(), 0);
}

TEST_F(PackageManagerProgramTest, FileListOutsideTheInstallFolderIsRefused)
{
    QString const manifest = MakeComponent("test.core", tree);
    ASSERT_EQ(Run(Arguments("install", manifest)).exitCode, 0);
    ASSERT_TRUE(WriteBytes(Path("outside/victim.txt"), "keep"));
    // Kept so that each round starts from the genuine list and adds a single bad entry to it.
    QByteArray const original = ReadBytes(FileListOf("test.core"));

    // Three spellings of the same file: one step up from the install folder, an absolute path
    // without the token, and a path that enters bin and then goes up twice. The last resolves from
    // install/bin to the test's root and from there into outside.
    QStringList const hostile{ "[InstallDir]/../outside/victim.txt", Path("outside/victim.txt"),
        "[InstallDir]/bin/../../outside/victim.txt" };
    for (QString const& entry : hostile)
    {
        QJsonObject list = QJsonDocument::fromJson(original).object();
        QJsonArray files = list["files"].toArray();
        files.append(QJsonObject{ { "fileName", entry } });
        list["files"] = files;
        ASSERT_TRUE(WriteBytes(FileListOf("test.core"), QJsonDocument(list).toJson()));

        // The genuine entries are still in the list, so the program could delete some files before
        // it meets the bad one. It must refuse the whole list instead, which also leaves the
        // component installed for the next round.
        TarvoInstaller::Test::ProgramRun const run = Run(Arguments("remove", manifest));
        EXPECT_EQ(run.exitCode, 1) << entry.toStdString();
        EXPECT_TRUE(run.errorOutput.contains("outside")) << run.errorOutput.toStdString();
        EXPECT_EQ(ReadBytes(Path("outside/victim.txt")), "keep");
        EXPECT_EQ(ReadBytes(Path("install/bin/run")), "run") << "nothing is removed";
        EXPECT_EQ(OwnershipRows(), 1);
    }
}

TEST_F(PackageManagerProgramTest, LinksInTheInstallFolderAreNotFollowed)
{
    QString const manifest = MakeComponent("test.core", tree);
    ASSERT_EQ(Run(Arguments("install", manifest)).exitCode, 0);
    // The doc folder replaced by a link to a folder outside that holds a file of the same
    // name, and the listed tool replaced by a link to a file outside.
    ASSERT_TRUE(WriteBytes(Path("outside/doc/guide.txt"), "outside guide"));
    ASSERT_TRUE(WriteBytes(Path("outside/tool.sh"), "outside tool"));
    ASSERT_TRUE(QDir(Path("install/share/doc")).removeRecursively());
    ASSERT_TRUE(QFile::link(Path("outside/doc"), Path("install/share/doc")));
    ASSERT_TRUE(QFile::remove(Path("install/tool.sh")));
    ASSERT_TRUE(QFile::link(Path("outside/tool.sh"), Path("install/tool.sh")));

    TarvoInstaller::Test::ProgramRun const run = Run(Arguments("remove", manifest));
    EXPECT_EQ(run.exitCode, 0) << run.errorOutput.toStdString();
    EXPECT_EQ(ReadBytes(Path("outside/doc/guide.txt")), "outside guide");
    EXPECT_EQ(ReadBytes(Path("outside/tool.sh")), "outside tool");
    // The tool.sh link itself is deleted but not its target. The doc link stays, as it is not a
    // folder the install made, and so share is not empty and stays as well; bin is gone.
    EXPECT_EQ(InstallTree(), (QStringList{ "share", "share/doc@" }));
    EXPECT_EQ(OwnershipRows(), 0);
}

TEST_F(PackageManagerProgramTest, BadOptionsExitOneWithOneErrorLine)
{
    // A valid signed component, so that the rows using it fail because of their options and not
    // because of the manifest.
    QString const manifest = MakeComponent("test.core", tree, false);
    struct Case
    {
        QStringList arguments;
        char const* expected;
    };
    // Arguments already holds --product-ver and --product-id, so those rows give the option twice,
    // and the expected message requires the later value to count. The expected texts are
    // fragments; the missing manifest is checked just for the "Error: " prefix.
    std::vector<Case> const cases{
        { {}, "Option 'action' is required" },
        { { "--action", "bogus" }, "Unknown action 'bogus'." },
        { { "--action", "install", "--component-manifest", manifest }, "is required for action" },
        { Arguments("install", manifest) << "--unknown"
                                         << "x",
            "Unknown option '--unknown'." },
        { Arguments("remove", manifest) << "--product-ver"
                                        << "not-a-version",
            "holds no version" },
        { Arguments("remove", manifest) << "--product-id"
                                        << "../escape",
            "holds no id" },
        { Arguments("remove", manifest) << "--product-lang"
                                        << "en/../../x",
            "holds no id" },
        { Arguments("remove", Path("pkg/missing/manifest.json")), "Error: " },
        { { "--action", "complete-session" }, "Option 'session' is required" },
    };
    for (Case const& row : cases)
    {
        TarvoInstaller::Test::ProgramRun const run = Run(row.arguments);
        EXPECT_FALSE(run.crashed);
        EXPECT_EQ(run.exitCode, 1) << row.arguments.join(' ').toStdString();
        QStringList errorLines;
        // Other output on the error stream is allowed; exactly one line may start with "Error: ".
        // The size is asserted before first() is used, which must not be called on an empty list.
        for (QString const& line : run.errorOutput.split('\n', Qt::SkipEmptyParts))
            if (line.startsWith("Error: "))
                errorLines << line;
        ASSERT_EQ(errorLines.size(), 1) << run.errorOutput.toStdString();
        EXPECT_TRUE(errorLines.first().contains(row.expected)) << errorLines.first().toStdString();
    }
    EXPECT_EQ(OwnershipRows(), 0);
}

TEST_F(PackageManagerProgramTest, SecondProgramWhileTheLockIsHeldFails)
{
    QString const manifest = MakeComponent("test.core", tree, false);
    // Start sets the child's XDG_RUNTIME_DIR to this run folder, so the test takes the very lock
    // file the program will try to take.
    QLockFile lock(Path("run/.packagemanager_lock_file"));
    ASSERT_TRUE(lock.tryLock());
    TarvoInstaller::Test::ProgramRun const run = Run(Arguments("install", manifest));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errorOutput.contains("Error: Another package manager is running."))
        << run.errorOutput.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Path("install")));
    // Released by hand, as the lock would otherwise last until the end of the test. The same
    // command then succeeds, which shows that the lock alone caused the failure.
    lock.unlock();
    EXPECT_EQ(Run(Arguments("install", manifest)).exitCode, 0);
}

TEST_F(PackageManagerProgramTest, KilledInstallLeavesNoRowsForMissingFiles)
{
    QMap<QString, QByteArray> big;
    // 3000 small files make the placing last long enough to be interrupted. They spread over 30
    // folders with 100 files each: index 31 becomes data/1/file31.txt, filled with 512 times 'f',
    // since 31 % 26 is 5.
    for (int index = 0; index < 3000; ++index)
        big.insert(QStringLiteral("data/%1/file%2.txt").arg(index % 30).arg(index),
            QByteArray(512, char('a' + index % 26)));
    QString const manifest = MakeComponent("test.big", big, false);

    // Start and not Run, because Run returns only after the program has ended.
    std::unique_ptr<QProcess> const process(Start(Arguments("install", manifest)));
    // Killed as soon as the list of what it may place exists, while it places the files.
    QElapsedTimer timer;
    timer.start();
    // No event loop runs here, so waitForFinished(1) is also what lets QProcess notice a change of
    // state; a plain sleep would leave state() stale. The loop ends when the list appears, when
    // the program stops or after 60 seconds.
    while (!QFileInfo::exists(FileListOf("test.big")) && process->state() != QProcess::NotRunning
        && timer.elapsed() < 60000)
        process->waitForFinished(1);
    // This must hold before the kill: QProcess gives 0 as the id when nothing runs, and kill with
    // 0 signals the caller's own process group, the test included.
    ASSERT_EQ(process->state(), QProcess::Running) << "the install ended before the kill";
    ::kill(static_cast<pid_t>(process->processId()), SIGKILL);
    ASSERT_TRUE(process->waitForFinished(10000));
    // Confirms that the signal ended the program and that it did not finish by itself in between.
    EXPECT_EQ(process->exitStatus(), QProcess::CrashExit);
    // The file list exists before the ownership row does. A run cut off between the two claims no
    // installed component, yet leaves a list from which the remove below can clean up.
    EXPECT_EQ(OwnershipRows(), 0);
    // Whatever was placed is found and removed again.
    TarvoInstaller::Test::ProgramRun const remove = Run(Arguments("remove", manifest));
    EXPECT_EQ(remove.exitCode, 0) << remove.errorOutput.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Path("install")));
    EXPECT_EQ(OwnershipRows(), 0);
}

TEST_F(PackageManagerProgramTest, CompleteSessionRunsDeferredActionsAndDeletesTheFile)
{
    struct Case
    {
        QString program;
        bool ignoreFailure;
        int exitCode;
    };
    QString const marker = Path("marker");
    // Traced by row: touch creates the marker; a failing program counts as success when failures
    // are ignored and as exit code 1 when not; a bare "touch" is refused, so a name is not looked
    // up in PATH; a program that does not exist fails too.
    std::vector<Case> const cases{
        { "/usr/bin/touch", false, 0 },
        { "/bin/false", true, 0 },
        { "/bin/false", false, 1 },
        { "touch", false, 1 },
        { Path("missing-program"), false, 1 },
    };
    int round = 0;
    for (Case const& row : cases)
    {
        QString const sessionId = QStringLiteral("tarvo.sessionmanifest.%1").arg(++round);
        QString sessionFile;
        ASSERT_NO_FATAL_FAILURE(
            sessionFile = SaveSession(sessionId, row.program, marker, row.ignoreFailure));
        // The marker of the first round would otherwise still be there in later rounds and look
        // like the work of their programs.
        QFile::remove(marker);
        TarvoInstaller::Test::ProgramRun const run = CompleteSession(sessionId);
        EXPECT_EQ(run.exitCode, row.exitCode) << row.program.toStdString();
        EXPECT_EQ(QFileInfo::exists(marker), row.program == "/usr/bin/touch");
        // The session file is deleted after failed rounds as well, so a failing action is not left
        // behind to run again.
        EXPECT_FALSE(QFileInfo::exists(sessionFile));
    }
    // The Eclipse action is logged as skipped: no Eclipse here.
    bool skipped = false;
    // The rounds share one logs folder, so a single log with the message is enough.
    for (QFileInfo const& log : QDir(Path("logs")).entryInfoList({ "packagemanager.*.log" }))
        skipped = skipped || ReadBytes(log.filePath()).contains("org.sample.plugin' skipped");
    EXPECT_TRUE(skipped);
}

// The program changes its own environment while it starts; the programs a session runs get
// the caller's, with or without the variable.
TEST_F(PackageManagerProgramTest, DeferredActionsGetTheCallersEnvironment)
{
    char const name[] = "QT_ENABLE_REGEXP_JIT";
    struct Case
    {
        bool set;
        int exitCode;
    };
    // printenv fails when the variable is not there.
    std::vector<Case> const cases{ { false, 1 }, { true, 0 } };
    int round = 0;
    for (Case const& row : cases)
    {
        // Start copies the test's environment when it is called, so this object has to live until
        // CompleteSession returns. With set false the third argument is true and the variable must
        // be absent.
        TarvoInstaller::Test::ScopedEnvironment const environment(name, "1", !row.set);
        QString const sessionId = QStringLiteral("tarvo.sessionmanifest.env%1").arg(++round);
        // printenv gets the variable's name as its argument. Failures are not ignored, so its
        // result reaches the program's exit code: 1 without the variable, 0 with it.
        ASSERT_NO_FATAL_FAILURE(SaveSession(sessionId, "/usr/bin/printenv", name, false));
        EXPECT_EQ(CompleteSession(sessionId).exitCode, row.exitCode) << row.set;
    }
}

} // namespace
