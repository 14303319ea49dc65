// Whole runs of the signed sample product through IInstaller with the real package-manager
// program: install, modify, repair and remove, each ending with the installation folder,
// the cache database and the user logs expected. Runs as nobody, into its home folder.

#include "core/Log.h"
#include "installclient/Installer.h"
#include "installclient/engine/ISequenceExecutor.h"
#include "installclient/engine/InstallProgressInfo.h"
#include "packagemanagercommon/CacheDatabase.h"
#include "tests/installclient/SessionFixture.h"
#include "tests/support/EventWait.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace TarvoInstaller;
using namespace TarvoInstaller::Test;
using InstallClient::ExecutionStatus;
using InstallClient::IInstaller;
using InstallClient::Installer;
using Mode = Core::InstallMode;

namespace {

constexpr const char* productId = "tarvo.sample.product";
// The product in the form the log file names carry: id, then ",v=" and the version, so the install
// log is install.tarvo.sample.product,v=1.0.0.log.
constexpr const char* objectId = "tarvo.sample.product,v=1.0.0";

// Paths are relative to folder, so one expected list fits whatever home folder the fixture uses.
// Hidden files count, empty folders do not show, and a folder that does not exist gives an empty
// list.
QStringList Files(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    // The iterator promises no order, while the expected lists are compared position by position.
    files.sort();
    return files;
}

// Each helper is one step of a run: Session wires and loads, Load activates a product in a mode,
// Select changes the choice, Start runs it and gathers the signals. A fatal assertion inside Load
// or Select returns only from that helper; the calling test goes on with its next line.
class InstallerRunTest : public SessionFixture
{
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        sessionLog.emplace(Path("logs"));
    }

    // Optional because it can only be built in SetUp. It goes with the fixture, after the test
    // body and therefore after every session a test holds in a local variable.
    std::optional<SessionLog> sessionLog;

    // A session as the run-mode start-up wires it, the sample package loaded.
    std::unique_ptr<Installer> Session()
    {
        auto session = MakeSession();
        // Connected before anything is loaded, so that the first product change already opens a
        // user log. The session is also the receiver, so both connections end with it.
        QObject::connect(session.get(), &IInstaller::currentProductChanged, session.get(),
            &IInstaller::OpenUserLogFile);
        // Qt calls slots in connection order. Being connected ahead of the spies in Start, this
        // copy runs before they count a completion emitted in the session's own thread.
        QObject::connect(session.get(), &IInstaller::installationCompleted, session.get(),
            &IInstaller::CopyRemoveUserLogFiles);
        session->LoadPackage(SamplePackage());
        session->LoadInstallerCache();
        return session;
    }

    // Active product in mode, its graph built with the mode's filters.
    void Load(Installer& session, Mode mode)
    {
        // 0 means accepted; the main test below gets 1 where a product is refused.
        ASSERT_EQ(session.SetActiveProduct(productId, "1.0.0", "", mode), 0);
        // The spy has to exist before the request, since a signal emitted while the call is still
        // running would otherwise be lost.
        QSignalSpy loaded(&session, &IInstaller::LoadProductUnifiedPackagesComplete);
        session.LoadProductUnifiedPackages();
        ASSERT_TRUE(WaitUntil([&] { return loaded.count() == 1; }, 60000));
        // The signal comes for a failed load too; its first argument tells which it was.
        ASSERT_TRUE(loaded.first().first().toBool());
    }

    // Runs request and requires exactly one selection signal for it, so a request that changes the
    // selection in two steps would fail here.
    void Select(Installer& session, const std::function<void()>& request)
    {
        QSignalSpy changed(&session, &IInstaller::ComponentsSelectionChanged);
        request();
        ASSERT_TRUE(WaitUntil([&] { return changed.count() == 1; }));
    }

    // What one run reported. The defaults are also what a run that timed out returns, so comparing
    // its status with Success or Fail then fails. Messages and percentages are parallel: the same
    // position in both belongs to one started operation.
    struct Run
    {
        ExecutionStatus status = ExecutionStatus::Unknown;
        int completions = 0;
        QStringList messages;
        QList<unsigned int> percentages;
    };

    // Starts the run, waits up to 240000 ms (four minutes) for its end and reads the spies
    // afterwards.
    Run Start(Installer& session)
    {
        QSignalSpy completed(&session, &IInstaller::installationCompleted);
        QSignalSpy started(&session, &IInstaller::installOperationStarted);
        session.StartInstallation();
        Run run;
        if (!WaitUntil([&] { return completed.count() > 0; }, 240000))
            return run;
        // Counted right after the wait ends, so a second completion that comes later is not in
        // this number; the main test keeps a spy of its own over all runs for that.
        run.completions = completed.count();
        run.status = completed.first().first().value<ExecutionStatus>();
        for (const QList<QVariant>& arguments : started)
        {
            // The spy stored copies of the shared pointers, which keep the info objects alive
            // until they are read here.
            const auto info =
                arguments.first().value<std::shared_ptr<InstallClient::IInstallProgressInfo>>();
            run.messages << info->GetMessage();
            run.percentages << info->GetProgress();
        }
        return run;
    }

    // Opens the database anew, read-only, for each count, so the number comes from the file and
    // not from anything the session remembers.
    int Rows(const char* table)
    {
        PackageManagerCommon::DB::CacheDatabase database(DatabasePath(),
            Core::Database::OpenMode::Read);
        return database.GetRecordsCount(QString::fromLatin1(table));
    }

    // Told to the session only before the install. The later runs are not given it again and must
    // still work in this folder.
    QString InstallDir() const { return Path("home/apps/sample"); }
};

// One session carries five runs, and each starts from the files and rows the one before it left.
// The sections therefore cannot be reordered or run alone.
TEST_F(InstallerRunTest, InstallModifyRepairRemove)
{
    auto session = Session();
    // A doubled completion of one run would show up while the later runs go on.
    QSignalSpy allCompletions(session.get(), &IInstaller::installationCompleted);
    Load(*session, Mode::Install);
    Select(*session, [&] { session->SelectAllComponents(); });
    QSignalSpy location(session.get(), &IInstaller::InstallationLocationProcessed);
    session->SetInstallationLocation(InstallDir());
    ASSERT_TRUE(WaitUntil([&] { return location.count() == 1; }));
    ASSERT_EQ(location.first().first().value<InstallClient::SetLocationStatus>(),
        InstallClient::SetLocationStatus::Changed);
    QSignalSpy checked(session.get(), &IInstaller::PrerequisitesChecked);
    session->CheckPrerequisitesBeforeInstall();
    ASSERT_TRUE(WaitUntil([&] { return checked.count() == 1; }));
    EXPECT_TRUE(session->GetCriticalPrerequisites().isEmpty());

    const Run install = Start(*session);
    ASSERT_EQ(install.status, ExecutionStatus::Success);
    EXPECT_EQ(install.completions, 1);
    ASSERT_FALSE(install.messages.isEmpty());
    // One word, a position, a total and some text, as in "Word 2 of 5: text". A single message of
    // this form among all is enough.
    const QRegularExpression component(QStringLiteral("^\\S+ \\d+ of \\d+: .+$"));
    EXPECT_TRUE(std::any_of(install.messages.cbegin(), install.messages.cend(),
        [&](const QString& message) { return component.match(message).hasMatch(); }))
        << install.messages.join(QLatin1Char('|')).toStdString();
    // Progress may stand still between two operations but may not go back.
    EXPECT_TRUE(std::is_sorted(install.percentages.cbegin(), install.percentages.cend()));
    // 100 only with the closing line of a successful run.
    EXPECT_EQ(install.messages.last(), "Process completed.");
    EXPECT_EQ(install.percentages.last(), 100u);
    // This index needs two entries. The closing line does not match the pattern above, so a
    // message that matched it means there are at least two.
    EXPECT_LT(install.percentages[install.percentages.size() - 2], 100u);
    const QString installLog = QStringLiteral("logs/install.%1.log").arg(objectId);
    // Written in sorted order, because Files returns it so and the lists are compared by position.
    const QStringList everything{ "addon/more.txt", "bin/sample-tool", "doc/guide.txt",
        "examples/hello.txt", "examples/run-example.sh", "lib/sample.dat", installLog,
        "sample-tool.bash" };
    EXPECT_EQ(Files(InstallDir()), everything);
    EXPECT_GT(Rows("component_owner"), 0);
    // The folders a successful install used are protected; it has no download folder.
    Core::Log::FlushLogMessages();
    // Read only after the flush above, as messages still waiting to be written would be missing
    // from the file.
    const QString mainLog = QString::fromUtf8(ReadBytes(Path("logs/session.log")));
    for (const char* line : { "Protecting install location", "Protecting installer cache location",
             "Protecting database location" })
        EXPECT_TRUE(mainLog.contains(QLatin1String(line))) << line;
    EXPECT_FALSE(mainLog.contains("Protecting download location"));
    EXPECT_EQ(session->GetUserLogFileLocation({ productId, Core::Version("1.0.0"), "" }),
        QDir(InstallDir()).filePath(QStringLiteral("logs/install.%1.log").arg(objectId)));

    // Installed now: Install is refused, the form without mode keeps nothing active.
    session->Reload();
    EXPECT_EQ(session->SetActiveProduct(productId, "1.0.0", "", Mode::Install), 1);
    EXPECT_EQ(session->SetActiveProduct(productId, "1.0.0", ""), 1);
    EXPECT_EQ(session->GetInstallMode(), Mode::None);

    // Modify: the documentation goes, the rest stays.
    Load(*session, Mode::Modify);
    // The baseline for the modify run and for the repair after it, taken before the change is
    // made.
    const int ownersBefore = Rows("component_owner");
    Select(*session, [&] {
        session->DeselectComponent({ "tarvo.sample.docs", Core::Version("1.0.0"), "" });
    });
    ASSERT_EQ(Start(*session).status, ExecutionStatus::Success);
    // One component deselected costs one owner row.
    EXPECT_EQ(Rows("component_owner"), ownersBefore - 1);
    // This list is carried through the following runs: doc/guide.txt leaves it now, and each run
    // adds its own log while the earlier logs stay.
    QStringList modified = everything;
    modified.removeOne("doc/guide.txt");
    modified << QStringLiteral("logs/modify.%1.log").arg(objectId);
    // The new name was appended at the end and has to take its sorted place before the comparison.
    modified.sort();
    EXPECT_EQ(Files(InstallDir()), modified);

    // Repair puts back what was lost.
    ASSERT_TRUE(QFile::remove(QDir(InstallDir()).filePath("bin/sample-tool")));
    session->Reload();
    Load(*session, Mode::Repair);
    ASSERT_EQ(Start(*session).status, ExecutionStatus::Success);
    modified << QStringLiteral("logs/repair.%1.log").arg(objectId);
    modified.sort();
    EXPECT_EQ(Files(InstallDir()), modified);
    // Repair restores the lost file but does not bring back the component that Modify took out.
    EXPECT_EQ(Rows("component_owner"), ownersBefore - 1);

    // The same mode again: a fresh strategy, and one completion only.
    Load(*session, Mode::Repair);
    // There was no Reload before this load, so the second repair starts from the session just as
    // the first one left it.
    const Run again = Start(*session);
    EXPECT_EQ(again.status, ExecutionStatus::Success);
    EXPECT_EQ(again.completions, 1);
    EXPECT_EQ(again.messages.last(), "Process completed.");

    // Remove leaves neither files nor rows nor the product's logs.
    session->Reload();
    Load(*session, Mode::Remove);
    const Run remove = Start(*session);
    ASSERT_EQ(remove.status, ExecutionStatus::Success);
    EXPECT_EQ(Rows("component_owner"), 0);
    EXPECT_EQ(Files(InstallDir()), QStringList());
    // Asked separately because Files lists no folders: an empty logs folder would pass the check
    // above.
    EXPECT_FALSE(QFileInfo::exists(QDir(InstallDir()).filePath("logs")));
    // One install, one modify, two repairs and one remove.
    EXPECT_EQ(allCompletions.count(), 5);
}

// With no product active the run must still answer: one completion with Fail, and not a single
// operation started before it. Without that completion, Start would wait out its whole time limit.
TEST_F(InstallerRunTest, StartWithoutModeEndsOnceInFail)
{
    auto session = Session();
    const Run run = Start(*session);
    EXPECT_EQ(run.status, ExecutionStatus::Fail);
    EXPECT_EQ(run.completions, 1);
    EXPECT_TRUE(run.messages.isEmpty());
}

} // namespace
