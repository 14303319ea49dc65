// What the end of the process deletes of the installer, and the command line of the child
// it starts, recorded by a stub at the installed installer's place.

#include "installclient/SelfRemover.h"
#include "installclient/Installer.h"
#include "packagemanagercommon/CacheDatabase.h"
#include "packagemanagercommon/CacheDatabaseRecords.h"
#include "tests/installclient/SessionFixture.h"
#include "tests/support/EventWait.h"
#include "tests/support/LogCapture.h"

#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace TarvoInstaller;
using namespace TarvoInstaller::Test;

namespace {

// Adds a cache root under the test folder to the session fixture, since the application cache is
// among the locations handed over for deletion.
class SelfRemoverTest : public SessionFixture
{
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        cache.emplace("XDG_CACHE_HOME", Path("xdgcache").toUtf8());
    }

    // The stub creates this file when it runs, so its existence tells whether a child was started.
    QString Recorded() const { return Path("installer/args.txt"); }

    // Optional so that it can be built in SetUp, once the path is known; it then lasts as long as
    // the fixture object.
    std::optional<ScopedEnvironment> cache;
};

TEST_F(SelfRemoverTest, NoPackageLeftStartsTheInstalledInstallerWithEveryLocation)
{
    LogCapture capture;
    auto session = MakeSession();
    InstallClient::SelfRemover remover = session->GetSelfRemover();
    const QString applicationCache =
        QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    // Stops the test before Run if the cache root was not redirected, so that a location outside
    // the test folder is not passed on.
    ASSERT_TRUE(applicationCache.startsWith(Path("xdgcache")));
    // QMap keeps its keys sorted, and the --property arguments are expected in that same order.
    const QMap<QString, QString> expected{
        { "applicationCacheLocation", applicationCache },
        { "installerCacheLocation", InstallerCacheFolder() },
        { "installerLocation", Path("installer") },
        { "packageManagerDataBaseLocation", DatabasePath() },
        { "packageManagerLocation", Path("pm") },
    };
    EXPECT_EQ(remover.GetLocations(), expected);
    ASSERT_TRUE(remover.Run());
    // Run returning true means the child was started, not that it has already written its
    // arguments, hence the wait.
    ASSERT_TRUE(WaitUntil([&] { return QFileInfo::exists(Recorded()); }));
    // The stub writes one argument per line; skipping empty parts drops the one after the final
    // newline.
    const QStringList arguments =
        QString::fromUtf8(ReadBytes(Recorded())).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(arguments,
        (QStringList{ "--log-dir=" + QFileInfo(capture.Path()).absolutePath(), "--self-remove",
            "--property=applicationCacheLocation=" + applicationCache,
            "--property=installerCacheLocation=" + InstallerCacheFolder(),
            "--property=installerLocation=" + Path("installer"),
            "--property=packageManagerDataBaseLocation=" + DatabasePath(),
            "--property=packageManagerLocation=" + Path("pm") }));
}

TEST_F(SelfRemoverTest, NothingStartsThatWouldDeleteTooMuchOrRunTheWrongProgram)
{
    struct Case
    {
        const char* name;
        std::function<void()> prepare;
        // Tells the two refusals apart: a remaining package leaves no locations at all, while a
        // changed program still has all five and is refused only by Run.
        int locations;
    };
    const Case cases[] = {
        { "a package of this installer is left",
            [this] {
                // The record carries this installer's id, which is what ties the package to it.
                // The database object ends with the lambda, before the remover is asked for.
                PackageManagerCommon::DB::CacheDatabase database(DatabasePath(),
                    Core::Database::OpenMode::ReadWrite);
                database.Open();
                database.PutPackage(PackageManagerCommon::DB::PackageRecord("tarvo.sample.package",
                    "1.0.0", installerId, Path("installercache"), "", 0));
            },
            0 },
        { "the program differs from the manifest",
            [this] {
                // Appending keeps the script in place but changes its content, so it no longer
                // matches what the manifest describes.
                QFile stub(Path("installer/") + stubName);
                ASSERT_TRUE(stub.open(QIODevice::Append));
                stub.write("exit 3\n");
            },
            5 },
    };
    for (const Case& c : cases)
    {
        // Drops the package recorded by the first case; left in place, it would give the second
        // case 0 locations instead of 5.
        QFile::remove(DatabasePath());
        auto session = MakeSession();
        // Runs after the session exists but before the remover is taken from it, so the remover
        // has to notice changes made since the session was created.
        c.prepare();
        InstallClient::SelfRemover remover = session->GetSelfRemover();
        EXPECT_EQ(remover.GetLocations().size(), c.locations) << c.name;
        EXPECT_FALSE(remover.Run()) << c.name;
        EXPECT_FALSE(QFileInfo::exists(Recorded())) << c.name;
    }
}

TEST_F(SelfRemoverTest, EmptyAndRelativeLocationsAreNeverPassed)
{
    // Built without a session, so it holds only what is appended here. Of four calls one entry
    // remains: the empty and the relative path are dropped, and the second "twice" replaces the
    // first.
    InstallClient::SelfRemover remover;
    remover.AppendLocationToRemove("empty", "");
    remover.AppendLocationToRemove("relative", "some/folder");
    remover.AppendLocationToRemove("twice", Path("first"));
    remover.AppendLocationToRemove("twice", Path("second"));
    EXPECT_EQ(remover.GetLocations(), (QMap<QString, QString>{ { "twice", Path("second") } }));
}

} // namespace
