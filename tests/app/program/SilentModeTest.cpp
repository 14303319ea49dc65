// The silent mode on the signed sample product, end to end: install, modify, repair, remove
// and download-only, checked on the installation folder, the cache database and the user log.

#include "tests/app/program/InstallerProgramFixture.h"

#include "packagemanagercommon/CacheDatabase.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <QRegularExpression>
#include <QUrl>

using namespace TarvoInstaller;
using TarvoInstaller::Test::InstallerRun;
using TarvoInstaller::Test::ReadBytes;
using TarvoInstaller::Test::Sha256Hex;
using TarvoInstaller::Test::WriteBytes;

namespace {

// Runs the program with arguments built by Silent() and Install(), then compares what is left on
// disk and in the database. The tests that need another package work on a copy, so the shared
// sample package stays as it is.
class SilentModeTest : public Test::InstallerProgramFixture
{
protected:
    void SetUp() override
    {
        InstallerProgramFixture::SetUp();
        WriteInstallerManifest();
    }

    // Builds the arguments common to the actions, with the extra ones at the end. Some tests later
    // swap or drop an entry by its text, so a changed spelling here must be changed there too.
    QStringList Silent(const char* action, const QStringList& more = {}) const
    {
        return QStringList{ QStringLiteral("--silent"), QStringLiteral("--action=%1").arg(action),
            QStringLiteral("--package-path=") + SamplePackage(),
            QStringLiteral("--product-id=") + sampleProduct, QStringLiteral("--product-ver=1.0.0") }
        + more;
    }

    // Adds what a first install needs beyond the common arguments: the accepted licence and the
    // target folder.
    InstallerRun Install(const QStringList& more = {})
    {
        return Run(Silent("install",
            QStringList{ QStringLiteral("--eula=accept"),
                QStringLiteral("--install-dir=") + InstallDir() }
                + more));
    }

    static QString DownloadablePackage(const QString& folder);
    static bool SetPayloadUrl(const QString& package, const QString& component,
        const QString& fileName, const QString& url);

    // Counts the rows of component_owner. Without a database file the answer is 0, so a run that
    // failed before making one can be checked like a run that was undone. The database is opened
    // for reading and closed on return.
    int OwnedComponents() const
    {
        if (!QFile::exists(DatabasePath()))
            return 0;
        PackageManagerCommon::DB::CacheDatabase database(DatabasePath(),
            Core::Database::OpenMode::Read);
        return database.GetRecordsCount(QStringLiteral("component_owner"));
    }
};

// Files expected from an install that names no components. addon/more.txt is not among them, which
// lets the modify step prove that it added something.
const QStringList defaultFiles{ "bin/sample-tool", "lib/sample.dat" };

TEST_F(SilentModeTest, InstallModifyRepairRemove)
{
    const InstallerRun installed = Install({ QStringLiteral("--download-cache=") + Path("cache") });
    ExpectSuccess(installed, "The installation completed successfully.");
    EXPECT_TRUE(installed.lines.contains(
        QStringLiteral("The download cache location is now %1.").arg(Path("cache"))));
    EXPECT_TRUE(installed.lines.contains(
        QStringLiteral("The product is installed in %1.").arg(InstallDir())));
    const QStringList afterInstall = InstalledFiles();
    for (const QString& file : defaultFiles)
        EXPECT_TRUE(afterInstall.contains(file)) << afterInstall.join(' ').toStdString();
    EXPECT_FALSE(afterInstall.contains("addon/more.txt"));
    // Kept as the baseline for the modify step, which must raise the number, and the removal,
    // which must bring it to 0.
    const int ownedAfterInstall = OwnedComponents();
    EXPECT_GT(ownedAfterInstall, 0);
    ASSERT_EQ(UserLogs().size(), 1);
    EXPECT_TRUE(ReadBytes(InstallDir() + "/logs/" + UserLogs().first())
                    .contains("Installer is started in silent mode"));

    // A second install of the same product is refused; the cache of the first one stays.
    const InstallerRun again = Install({ QStringLiteral("--download-cache=") + Path("other") });
    // The refusal is also visible in the cache setting: the run asks for "other", but the message
    // must name "cache", the folder locked by the first install.
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.lines.contains(
        QStringLiteral("The download cache location cannot be changed to %1: it is locked to %2.")
            .arg(Path("other"), Path("cache"))))
        << again.output.toStdString();

    // The value is a list separated by colons. It repeats the core component next to the two new
    // ones.
    const InstallerRun modified = Run(Silent("modify",
        { "--components=tarvo.sample.core:tarvo.sample.examples:tarvo.sample.addon" }));
    ExpectSuccess(modified, "The installation completed successfully.");
    const QStringList afterModify = InstalledFiles();
    EXPECT_TRUE(afterModify.contains("addon/more.txt")) << afterModify.join(' ').toStdString();
    EXPECT_TRUE(afterModify.contains("examples/hello.txt"));
    EXPECT_GT(OwnedComponents(), ownedAfterInstall);

    // Damages the installation by one file. Repair must bring back exactly the listing from
    // before, so a file too many fails the test as well.
    ASSERT_TRUE(QFile::remove(InstallDir() + "/lib/sample.dat"));
    ExpectSuccess(Run(Silent("repair")), "The installation completed successfully.");
    EXPECT_EQ(InstalledFiles(), afterModify);

    // The tests reach no update server: nothing newer is found, which update mode ends with 2.
    const InstallerRun update = Run(Silent("update"));
    EXPECT_EQ(update.exitCode, 2) << update.output.toStdString();
    EXPECT_TRUE(update.lines.contains("Checking for updates...")) << update.output.toStdString();
    EXPECT_TRUE(update.lines.contains("No updates were found."));
    EXPECT_EQ(InstalledFiles(), afterModify);

    // Without a version the one installed version is taken.
    QStringList remove = Silent("remove");
    // removeAll() compares whole entries, so this text must match the one built in Silent(). If it
    // did not, the version would stay and the test would no longer cover its absence.
    remove.removeAll(QStringLiteral("--product-ver=1.0.0"));
    const InstallerRun removed = Run(remove);
    ExpectSuccess(removed, "The removal completed successfully.");
    // No file may remain, including those added by the modify step, and no owner row either.
    EXPECT_EQ(InstalledFiles(), QStringList());
    EXPECT_EQ(OwnedComponents(), 0);
}

TEST_F(SilentModeTest, ComponentsThatDoNotExistEndWithThree)
{
    // The double colon leaves an empty item between the two names. The message must name no.such
    // alone, and the valid core component must not be installed on its own.
    const InstallerRun run = Install({ "--components=tarvo.sample.core::no.such" });
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 3) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains("These components were not found: no.such"))
        << run.output.toStdString();
    EXPECT_EQ(InstalledFiles(), QStringList());
}

// A copy of the sample package whose manifest also names a bootstrapper, which download-only
// runs fetch with the payloads; re-signed with the test PKI.
QString SilentModeTest::DownloadablePackage(const QString& folder)
{
    // Returns the folder on success and an empty string as soon as a step fails, so callers need
    // to check one value.
    if (CopySamplePackage(folder).isEmpty())
        return QString();
    // The bootstrapper is an archive that the download unpacks.
    const QString bootstrapperPath = folder + QStringLiteral("/bootstrapper/bootstrapper.tar.gz");
    if (!WriteBytes(folder + "/bootstrapper-files/bootstrapper", "#!/bin/sh\n"))
        return QString();
    // tar does not create the folder of its output file, so it has to exist first.
    QDir().mkpath(QFileInfo(bootstrapperPath).path());
    QProcess tar;
    // With -C the archive holds paths relative to bootstrapper-files rather than the temporary
    // path.
    tar.start("tar", { "-czf", bootstrapperPath, "-C", folder + "/bootstrapper-files", "." });
    if (!tar.waitForFinished(30000) || tar.exitStatus() != QProcess::NormalExit
        || tar.exitCode() != 0)
        return QString();
    // Size and checksum in the new entry are taken from the finished archive, so packing has to
    // come before this edit. Changing the archive afterwards would make the manifest wrong.
    const bool signedManifest =
        EditSigned(folder + QStringLiteral("/packagemanifest.json"), [&](QJsonObject& manifest) {
            QJsonArray includes = manifest.value("includes").toArray();
            includes.append(QJsonObject{ { "id", "tarvo.sample.bootstrapper" },
                { "version", "1.0.0" }, { "type", "bootstrapper" },
                { "payloads",
                    QJsonArray{ QJsonObject{ { "fileName", "bootstrapper/bootstrapper.tar.gz" },
                        { "url", QUrl::fromLocalFile(bootstrapperPath).toString() },
                        { "size", QFileInfo(bootstrapperPath).size() },
                        { "sha256", Sha256Hex(ReadBytes(bootstrapperPath)) } } } } });
            manifest.insert("includes", includes);
        });
    return signedManifest ? folder : QString();
}

TEST_F(SilentModeTest, DownloadOnlyFillsTheDownloadFolder)
{
    const QString package = DownloadablePackage(Path("package"));
    ASSERT_FALSE(package.isEmpty());
    const QString folder = Path("download");
    QStringList arguments = Silent("downloadonly", { QStringLiteral("--download-dir=") + folder });
    // Silent() has put the path of the shared sample into --package-path; this replaces it with
    // the copy inside that argument.
    arguments.replaceInStrings(SamplePackage(), package);
    // The bootstrapper comes through the download manager from a file: URL, which the
    // switch for tests without a network would stop.
    const InstallerRun run =
        Run(arguments, { { "TARVO_SUPPRESS_INTERNET_CONNECTION", QString() } });
    ExpectSuccess(run, "The installation completed successfully.");
    QStringList files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    // Only file names are collected, so the check does not depend on the subfolders the download
    // uses.
    while (it.hasNext())
        files.append(QFileInfo(it.next()).fileName());
    EXPECT_TRUE(files.contains("core.tar.gz")) << files.join(' ').toStdString();
    // Downloading must not install anything, so the installation folder is not even created.
    EXPECT_FALSE(QFile::exists(InstallDir()));
}

TEST_F(SilentModeTest, DownloadFolderThatCannotBeMadeEndsWithOne)
{
    // A plain file stands where a parent folder is needed, so blocker/sub cannot be created, not
    // even by root.
    ASSERT_TRUE(WriteBytes(Path("blocker"), "a file, not a folder"));
    const InstallerRun run =
        Run(Silent("downloadonly", { QStringLiteral("--download-dir=") + Path("blocker/sub") }));
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 1) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains("cannot be used")) << run.output.toStdString();
}

// Points the payload fileName of the component in folder at url, then re-signs the component
// manifest and brings the checksums of the content and package manifests up to date.
bool SilentModeTest::SetPayloadUrl(const QString& package, const QString& component,
    const QString& fileName, const QString& url)
{
    // The component manifest is changed and signed first, then ResignPackage() updates what
    // depends on its checksum. The reverse order would record the checksum of the old manifest. If
    // the edit fails, the second step is skipped and false is returned.
    return EditSigned(package + "/" + component + "/manifest.json", [&](QJsonObject& json) {
        QJsonArray payloads = json.value("payloads").toArray();
        for (int i = 0; i < payloads.size(); ++i)
        {
            // toObject() gives a copy, so the changed payload must be put back into the array, and
            // the array back into the manifest below.
            QJsonObject payload = payloads.at(i).toObject();
            if (payload.value("fileName").toString() == fileName)
                payload.insert("url", url);
            payloads.replace(i, payload);
        }
        json.insert("payloads", payloads);
    }) && ResignPackage(package);
}

TEST_F(SilentModeTest, ConnectionLostDuringTheRunIsRolledBack)
{
    const QString package = DownloadablePackage(Path("package"));
    ASSERT_FALSE(package.isEmpty());
    // Nothing listens on the discard port: the payload's server cannot be reached.
    const QString url = QStringLiteral("http://127.0.0.1:9/hello.txt");
    ASSERT_TRUE(SetPayloadUrl(package, "sample.examples", "hello.txt", url));
    // With the local file gone, the payload can come only from its URL.
    ASSERT_TRUE(QFile::remove(package + "/sample.examples/hello.txt"));
    // The core component is still complete in the package, while the examples need the dead
    // server. One failing component must therefore undo the whole install.
    QStringList arguments = Silent("install",
        { "--eula=accept", QStringLiteral("--install-dir=") + InstallDir(),
            "--components=tarvo.sample.core:tarvo.sample.examples" });
    arguments.replaceInStrings(SamplePackage(), package);
    const InstallerRun run =
        Run(arguments, { { "TARVO_SUPPRESS_INTERNET_CONNECTION", QString() } });
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 1) << run.output.toStdString();
    EXPECT_TRUE(run.lines.contains(
        "The installer cannot connect to the internet. Check your network and proxy settings."))
        << run.output.toStdString();
    // Nothing of the core component may be left either, neither a file nor an owner row.
    EXPECT_EQ(InstalledFiles(), QStringList()) << run.output.toStdString();
    EXPECT_EQ(OwnedComponents(), 0);
}

} // namespace
