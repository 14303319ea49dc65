// The installation location (changed by the worker), the download location and the
// download cache location of a session over the sample product. Runs as root and as an
// ordinary user: only an ordinary user meets a folder it may not write.

#include "core/CoreException.h"
#include "installclient/graph/ComponentData.h"
#include "packagemanagercommon/CacheDatabase.h"
#include "tests/installclient/ActiveSample.h"
#include "tests/support/ExceptionReason.h"
#include "tests/support/LogCapture.h"

#include <QDir>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace TarvoInstaller;
using namespace TarvoInstaller::Test;
using namespace TarvoInstaller::InstallClient;

namespace {

// The arguments of InstallationLocationProcessed in the order of the signal. The requested path
// comes back cleaned, so it can differ from the text passed in.
struct Outcome
{
    SetLocationStatus status;
    QString previous;
    QString requested;
};

// Holds the helpers for both kinds of location. A status alone does not tell whether the worker
// was asked, so the tests also count the request and change signals.
class InstallerLocationsTest : public ActiveSampleFixture
{
protected:
    // The answer of one installation-directory request, waiting for the worker when the
    // session asked it.
    static Outcome Request(Installer& session, const QString& path)
    {
        // Must be listening before the call, as some answers are emitted inside
        // SetInstallationLocation.
        QSignalSpy processed(&session, &IInstaller::InstallationLocationProcessed);
        session.SetInstallationLocation(path);
        // QSignalSpy::wait waits for a further signal, so calling it after an immediate answer
        // would use up the 10000 ms and fail.
        if (processed.isEmpty())
        {
            EXPECT_TRUE(processed.wait(10000));
        }
        // A missing or doubled answer becomes an outcome that no test takes for success, since a
        // fatal assertion cannot be used in a function that returns a value.
        if (processed.size() != 1)
            return Outcome{ SetLocationStatus::FailedInternalError, "<no answer>", "" };
        const QList<QVariant> answer = processed.first();
        return Outcome{ answer[0].value<SetLocationStatus>(), answer[1].toString(),
            answer[2].toString() };
    }

    // Permission bits do not stop root, so callers use this folder only when geteuid() is not 0.
    QString ReadOnlyFolder(const char* name)
    {
        const QString folder = Path(name);
        EXPECT_TRUE(QDir().mkpath(folder));
        // Replaces the whole permission set: the owner may list and enter the folder but not
        // create anything in it.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        return folder;
    }

    // Used both as a path that is no directory and as a parent below which no directory can be
    // created.
    QString RegularFile(const char* name)
    {
        EXPECT_TRUE(WriteBytes(Path(name), "a file"));
        return Path(name);
    }
};

} // namespace

// The steps build on each other: the target set here is the location that the failures must keep,
// and the graph caught from its request is what is locked at the end.
TEST_F(InstallerLocationsTest, InstallationLocationStatuses)
{
    LogCapture capture;
    auto session = ActiveSession();
    const QString current = session->GetActiveProductInstallationLocation();
    ASSERT_FALSE(current.isEmpty());
    // Lives through the whole test, so its count is a running total: 0 after the same path, 1
    // after the new folder, and still 1 at the end.
    QSignalSpy changed(session.get(), &IInstaller::InstallationLocationChanged);
    QSignalSpy requested(session.get(), &IInstaller::InstallationDirectorySetRequested);

    // The current path written differently: answered at once, no worker request.
    for (const QString& same : { current + "/", current + "/sub/.." })
    {
        const Outcome outcome = Request(*session, same);
        EXPECT_EQ(outcome.status, SetLocationStatus::Changed);
        // Both spellings come back as the plain current path, so the comparison is made on cleaned
        // paths.
        EXPECT_EQ(outcome.requested, current);
    }
    EXPECT_EQ(requested.size(), 0);
    EXPECT_EQ(changed.size(), 0);

    // A new folder: created, and applied by the worker.
    const QString target = Path("target/product");
    Outcome outcome = Request(*session, target);
    EXPECT_EQ(outcome.status, SetLocationStatus::Changed);
    EXPECT_EQ(outcome.previous, current);
    EXPECT_EQ(outcome.requested, target);
    EXPECT_EQ(changed.size(), 1);
    EXPECT_TRUE(QFileInfo(target).isDir());
    EXPECT_EQ(session->GetActiveProductInstallationLocation(), target);
    // Moving the location does not lock it.
    EXPECT_FALSE(session->IsInstallationDirectoryLocked());

    struct Failure
    {
        const char* name;
        QString path;
        SetLocationStatus status;
        const char* logged; // %1 the path
    };
    const QString file = RegularFile("file.bin");
    std::vector<Failure> failures = {
        { "a regular file", file, SetLocationStatus::FailedNoDirectory,
            "Cannot change installation directory to '%1', because requested path isn't a "
            "directory." },
        { "below a regular file", file + "/sub", SetLocationStatus::FailedNoDirectory,
            "Cannot change installation directory to '%1', because requested path isn't a "
            "directory." },
    };
    if (geteuid() != 0)
        failures.push_back({ "an existing folder it may not write", ReadOnlyFolder("readonly"),
            SetLocationStatus::FailedInsufficientPermissions,
            "Cannot change installation directory to '%1', due to insufficient permissions." });
    for (const Failure& failure : failures)
    {
        // The log is compared as a whole below, so errors from an earlier case must be gone.
        capture.Clear();
        outcome = Request(*session, failure.path);
        EXPECT_EQ(outcome.status, failure.status) << failure.name;
        // A failed request leaves the location where the last successful one put it.
        EXPECT_EQ(outcome.previous, target) << failure.name;
        EXPECT_EQ(capture.EntriesOfLevel("ERROR"),
            std::vector<std::string>{
                "ERROR : " + QString::fromLatin1(failure.logged).arg(failure.path).toStdString() })
            << failure.name;
        EXPECT_EQ(session->GetActiveProductInstallationLocation(), target) << failure.name;
    }
    // Still the one request for the target: the failures were found by the session and never
    // reached the worker.
    EXPECT_EQ(requested.size(), 1);

    // Locked to where an earlier installation went: the worker refuses.
    ASSERT_EQ(requested.size(), 1);
    // The signal carries a pointer to the graph the session itself uses, not a copy. That is why
    // the flag set below is seen by IsInstallationDirectoryLocked at once.
    auto* graph = requested.first().first().value<ComponentGraph*>();
    ASSERT_TRUE(graph && graph->root);
    graph->root->data.installDirectoryLocked = true;
    EXPECT_TRUE(session->IsInstallationDirectoryLocked());
    // The folder itself would be acceptable, so the refusal can come only from the lock.
    outcome = Request(*session, Path("elsewhere"));
    EXPECT_EQ(outcome.status, SetLocationStatus::FailedDirectoryLocked);
    EXPECT_EQ(session->GetActiveProductInstallationLocation(), target);
    EXPECT_EQ(changed.size(), 1);
}

TEST_F(InstallerLocationsTest, ASecondRequestWhileOneIsPendingIsSkipped)
{
    LogCapture capture;
    auto session = ActiveSession();
    QSignalSpy processed(session.get(), &IInstaller::InstallationLocationProcessed);
    // The worker's answer needs the event loop, which does not run between these two calls, so the
    // first request is certain to be pending when the second is made.
    session->SetInstallationLocation(Path("first"));
    session->SetInstallationLocation(Path("second"));
    // The second answer comes at once, before the worker answers the first.
    ASSERT_EQ(processed.size(), 1);
    EXPECT_EQ(processed.first()[0].value<SetLocationStatus>(), SetLocationStatus::Skipped);
    EXPECT_EQ(processed.first()[2].toString(), Path("second"));
    // The folder is created before the pending request is noticed, so even a skipped request
    // leaves it on disk.
    EXPECT_TRUE(QFileInfo(Path("second")).isDir());
    EXPECT_TRUE(capture.ContainsText("Skip SetInstallationLocation"));
    // Runs the event loop, which lets the answer to the first request in as the second entry.
    ASSERT_TRUE(processed.wait(10000));
    EXPECT_EQ(processed[1][0].value<SetLocationStatus>(), SetLocationStatus::Changed);
    // The answer cleared the flag: the next request reaches the worker.
    EXPECT_EQ(Request(*session, Path("third")).status, SetLocationStatus::Changed);
    EXPECT_EQ(session->GetActiveProductInstallationLocation(), Path("third"));
}

TEST_F(InstallerLocationsTest, WithoutActiveProduct)
{
    auto session = MakeSession();
    // With no product there is no location to change, and the session answers locked where the
    // calls below throw.
    EXPECT_TRUE(session->IsInstallationDirectoryLocked());
    const QString noGraph =
        "<Installer>: Cannot get active product's graph: active product or graph is null.";
    EXPECT_EQ(ReasonOf<Core::InvalidOperationException>(
                  [&] { session->SetInstallationLocation(Path("x")); }),
        noGraph);
    EXPECT_EQ(ReasonOf<Core::InvalidOperationException>(
                  [&] { session->GetActiveProductInstallationLocation(); }),
        noGraph);
    // The exception comes before the folder is made, so a refused call leaves nothing on disk.
    EXPECT_FALSE(QFileInfo::exists(Path("x")));
    // The user's download folder with "Tarvo" below it.
    EXPECT_EQ(QFileInfo(session->GetDownloadLocation()).fileName(), "Tarvo");
}

// Download locations need neither a product nor a worker: each call is answered before it returns,
// so nothing here waits.
TEST_F(InstallerLocationsTest, DownloadLocationStatuses)
{
    auto session = MakeSession();
    QSignalSpy processed(session.get(), &IInstaller::DownloadLocationProcessed);
    QSignalSpy changed(session.get(), &IInstaller::DownloadLocationChanged);
    const QString file = RegularFile("file.bin");
    struct Case
    {
        const char* name;
        QString path;
        SetLocationStatus status;
        QString answered;
        int changes; // DownloadLocationChanged so far
    };
    // "dl/" is cleaned to "dl" and emits the first change. "dl/sub/.." cleans to the same path, so
    // it is answered Changed but emits no change, and the failures keep the count at 1.
    std::vector<Case> cases = {
        { "new folder", Path("dl") + "/", SetLocationStatus::Changed, Path("dl"), 1 },
        { "the same again", Path("dl/sub/.."), SetLocationStatus::Changed, Path("dl"), 1 },
        { "below a regular file", file + "/sub", SetLocationStatus::FailedNoDirectory,
            file + "/sub", 1 },
    };
    if (geteuid() != 0)
        cases.push_back({ "a folder it may not write", ReadOnlyFolder("readonly"),
            SetLocationStatus::FailedInsufficientPermissions, Path("readonly"), 1 });
    for (const Case& c : cases)
    {
        // Only the answers are cleared; the change spy keeps its total for the comparison with
        // c.changes.
        processed.clear();
        session->SetDownloadLocation(c.path);
        ASSERT_EQ(processed.size(), 1) << c.name;
        EXPECT_EQ(processed.first()[0].value<SetLocationStatus>(), c.status) << c.name;
        EXPECT_EQ(processed.first()[1].toString(), c.answered) << c.name;
        EXPECT_EQ(changed.size(), c.changes) << c.name;
        // Holds for the failing cases too, because the first case set this folder.
        EXPECT_EQ(session->GetDownloadLocation(), Path("dl")) << c.name;
    }
}

TEST_F(InstallerLocationsTest, DownloadCacheLocationIsLockedByAnEarlierInstallation)
{
    {
        auto session = MakeSession();
        EXPECT_FALSE(session->IsDownloadCacheLocationLocked());
        EXPECT_EQ(session->GetDownloadCacheLocation(), Path("downloadcache"));
        // Before any record exists the location is free, and it is stored cleaned:
        // "cache/../other/" becomes "other".
        EXPECT_TRUE(session->SetDownloadCacheLocation(Path("cache/../other/")));
        EXPECT_EQ(session->GetDownloadCacheLocation(), Path("other"));
    }
    {
        // Written while no session is open, and closed at the end of the block so that the next
        // session finds the record.
        PackageManagerCommon::DB::CacheDatabase database(DatabasePath(),
            Core::Database::OpenMode::ReadWrite);
        // A package recorded for this installer ties the session to the download cache folder
        // stored with it, here "recorded".
        database.PutPackage(PackageManagerCommon::DB::PackageRecord("tarvo.sample.package", "1.0.0",
            installerId, Path("installercache"), Path("recorded"), 0));
    }
    auto session = MakeSession();
    EXPECT_TRUE(session->IsDownloadCacheLocationLocked());
    EXPECT_EQ(session->GetDownloadCacheLocation(), Path("recorded"));
    // The same folder was accepted above. Now the call returns false without throwing and the
    // recorded folder stays.
    EXPECT_FALSE(session->SetDownloadCacheLocation(Path("other")));
    EXPECT_EQ(session->GetDownloadCacheLocation(), Path("recorded"));
}

TEST_F(InstallerLocationsTest, ARequestNoWorkerWouldAnswerFailsAtOnce)
{
    LogCapture capture;
    auto session = ActiveSession();
    // Null for receiver and method removes all connections of this signal, the worker's among
    // them. The spy in Request listens to another signal and is not affected.
    QObject::disconnect(session.get(), &IInstaller::InstallationDirectorySetRequested, nullptr,
        nullptr);
    const Outcome outcome = Request(*session, Path("target"));
    // The session must notice by itself that nobody is listening. If it waited, the request would
    // stay pending and block the later ones.
    EXPECT_EQ(outcome.status, SetLocationStatus::FailedInternalError);
    EXPECT_TRUE(capture.ContainsText("No worker object answers SetInstallationLocation"));
    // Nothing is left pending: the next worker request is answered.
    QSignalSpy checked(session.get(), &IInstaller::PrerequisitesChecked);
    session->CheckPrerequisitesAfterComponentSelection();
    EXPECT_TRUE(checked.wait(10000));
}
