// Construction and configuration loading of the session on the signed sample product.

#include "core/CoreException.h"
#include "core/Log.h"
#include "core/utils/AdminRights.h"
#include "installclient/Installer.h"
#include "installclient/product/Product.h"
#include "tests/installclient/SessionFixture.h"
#include "tests/support/EventWait.h"
#include "tests/support/LogCapture.h"

#include <QCoreApplication>
#include <QDir>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace TarvoInstaller;
using namespace TarvoInstaller::Test;
using InstallClient::Installer;

namespace {

// Shown to the user for a package folder that could not be loaded. The adjacent literals join into
// one string with a single newline after "package.", and the tests compare it whole, so a change
// of wording in the session must be repeated here.
constexpr const char* loadFailed = "Failed to load package.\nTry to download full installer "
                                   "package from remote source again and re-start installation.";

// User-interface errors are kept behind static calls on Core::Log, not in a session, so they
// outlive the session that reported them. The tests here compare the list exactly or count in it,
// and therefore need it empty at the start.
class InstallerLoadingTest : public SessionFixture
{
protected:
    void SetUp() override
    {
        // GoogleTest calls just the most derived SetUp, so the base fixture has to be set up
        // explicitly.
        SessionFixture::SetUp();
        Core::Log::ClearUserInterfaceErrors();
    }

    // A copy of the sample package at relative, its manifest appended to when tampered.
    QString PackageCopy(const char* relative, bool tampered = false)
    {
        // The folder is returned even when a step fails: ASSERT macros need a void function, so
        // the checks below are EXPECT and the test goes on after a failure.
        const QString folder = Path(relative);
        EXPECT_TRUE(CopyTree(SamplePackage(), folder));
        if (tampered)
        {
            QFile manifest(QDir(folder).filePath(QStringLiteral("packagemanifest.json")));
            EXPECT_TRUE(manifest.open(QIODevice::Append));
            // A trailing space keeps the JSON valid but changes the signed bytes, so the load
            // fails on the signature and not on parsing. The file is closed, and the byte flushed,
            // when the block ends and before a caller loads the folder.
            manifest.write(" ");
        }
        return folder;
    }
};

TEST_F(InstallerLoadingTest, LoadsTheManifestsThePackageAndItsProduct)
{
    // The capture must exist before the session, because the line with the executable's location
    // and version is already expected once MakeSession returns.
    LogCapture capture;
    auto session = MakeSession();
    EXPECT_EQ(session->GetLogFolderPrefix(), "tarvo_sample_installer");
    EXPECT_EQ(session->GetInstallerVersion().ToString(), "2.5.0");
    // The database is there before a package has been loaded.
    EXPECT_TRUE(QFileInfo(DatabasePath()).isFile());
    EXPECT_TRUE(
        capture.ContainsText(QStringLiteral("Installer executable location is %1, version is 2.5.0")
                                 .arg(QDir(Path("installer")).filePath(stubName))
                                 .toStdString()));
    session->LoadPackage(SamplePackage());
    // No mode is passed here, and the mode read back next is Install.
    EXPECT_EQ(session->SetActiveProduct("tarvo.sample.product", "1.0.0", ""), 0);
    EXPECT_EQ(session->GetInstallMode(), Core::InstallMode::Install);
    EXPECT_TRUE(session->IsActiveProductSet());
    // Checked before the call as well as after it, so that the message can be put down to
    // LoadInstallerCache and not to construction or LoadPackage.
    EXPECT_FALSE(capture.ContainsText("Installer cache directory is not exist or empty"));
    session->LoadInstallerCache();
    EXPECT_TRUE(capture.ContainsText("Installer cache directory is not exist or empty"));
}

// A bad installer manifest is refused by the constructor itself, with an exception and exactly one
// error for the user, so no half-loaded session is left to handle.
TEST_F(InstallerLoadingTest, RefusesABadInstallerManifest)
{
    const QString noPayload =
        QStringLiteral("<Installer>: Installer manifest '%1' names no payload.")
            .arg(Path("installer/installer.json"));
    struct Case
    {
        const char* name;
        QJsonObject changes;
        bool tamper;
        // When empty, the text is not compared and just the number of errors is checked.
        QString userError;
    };
    // The two cases fail for separate reasons: the first changes no field and breaks the file
    // after it was written, the second leaves the written file alone and empties its payload list.
    const Case cases[] = {
        { "bad signature", {}, true, QString() },
        { "no payload", { { "payloads", QJsonArray() } }, false, noPayload },
    };
    for (const Case& c : cases)
    {
        // Each case expects one error. Without this the second case would count its own and the
        // first one's, 2 instead of 1.
        Core::Log::ClearUserInterfaceErrors();
        const QString path = WriteInstallerManifest(c.changes);
        if (c.tamper)
        {
            // The file object lives in this block so that the extra byte is flushed and the file
            // closed before the session reads it.
            QFile manifest(path);
            ASSERT_TRUE(manifest.open(QIODevice::Append));
            manifest.write(" ");
        }
        EXPECT_THROW(Installer session(path), Core::CoreException) << c.name;
        const QStringList errors = Core::Log::GetUserInterfaceErrors();
        // Fatal, because first() below must not be called on an empty list.
        ASSERT_EQ(errors.size(), 1) << c.name;
        if (!c.userError.isEmpty())
        {
            EXPECT_EQ(errors.first(), c.userError) << c.name;
        }
    }
}

// Unlike a bad signature or a missing payload, these problems do not make the constructor throw.
// They show in the return code of LoadConfigurationManifests, which is why the session is
// constructed here directly.
TEST_F(InstallerLoadingTest, ConfigurationResults)
{
    struct Case
    {
        const char* name;
        QJsonObject changes;
        Core::ReturnCode expected;
    };
    // An emptied packages list is an error, while missing administrator rights have a code of
    // their own. The expected code of the second case depends on the account that runs the test.
    const Case cases[] = {
        { "no package-manager section", { { "packages", QJsonArray() } }, Core::ReturnCode::Error },
        // Run as root and as nobody: only the second lacks the rights.
        { "administrator rights required", { { "adminRightsRequired", true } },
            Core::Utils::HasAdminRights() ? Core::ReturnCode::Success
                                          : Core::ReturnCode::AdminRightsRequired },
        { "administrator rights not required", {}, Core::ReturnCode::Success },
    };
    for (const Case& c : cases)
    {
        // A file left by the previous case would make the existence check below meaningless. Run
        // as root, for example, the second case succeeds and creates the database, and the third
        // would then pass without creating one.
        QFile::remove(DatabasePath());
        Installer session(WriteInstallerManifest(c.changes));
        EXPECT_EQ(session.LoadConfigurationManifests(), c.expected) << c.name;
        // The database is made only by a package manager that was created.
        EXPECT_EQ(QFileInfo::exists(DatabasePath()), c.expected == Core::ReturnCode::Success)
            << c.name;
    }
}

TEST_F(InstallerLoadingTest, AnEmptyLeftoverDatabaseGetsTheSchema)
{
    // The file has to be in place before the session is made. It exists but holds no tables, so
    // its existence alone cannot tell the session that the schema is there.
    ASSERT_TRUE(WriteBytes(DatabasePath(), QByteArray()));
    auto session = MakeSession();
    session->LoadPackage(SamplePackage());
    EXPECT_EQ(session->SetActiveProduct("tarvo.sample.product", "1.0.0", ""), 0);
}

// A folder without a manifest gives the same reason whether it exists or not. The reason in the
// exception is for the caller and names the path, while the user gets the general text.
TEST_F(InstallerLoadingTest, PackageFolderFailures)
{
    struct Case
    {
        const char* name;
        QString folder;
        QString reason;
        // In the order reported: a bad signature gives the specific message first and the general
        // one after it.
        QStringList userErrors;
    };
    // Only "empty" is created. "missing" must stay absent for its case to differ.
    ASSERT_TRUE(QDir().mkpath(Path("empty")));
    const QString tampered = PackageCopy("tampered", true);
    const QString tamperedManifest = QDir(tampered).filePath("packagemanifest.json");
    const Case cases[] = {
        { "empty folder", Path("empty"),
            QStringLiteral("No package manifest found '%1'").arg(Path("empty")), { loadFailed } },
        { "missing folder", Path("missing"),
            QStringLiteral("No package manifest found '%1'").arg(Path("missing")), { loadFailed } },
        { "bad signature", tampered,
            QStringLiteral("Invalid signature of package manifest '%1'").arg(tamperedManifest),
            { QStringLiteral(
                  "Signature verification failed.\nFailed to validate signature of file %1.")
                    .arg(tamperedManifest),
                loadFailed } },
    };
    // One session serves all cases, so a failed load must also leave it able to take the next
    // folder.
    auto session = MakeSession();
    for (const Case& c : cases)
    {
        Core::Log::ClearUserInterfaceErrors();
        try
        {
            session->LoadPackage(c.folder);
            ADD_FAILURE() << c.name;
        }
        catch (const Core::CoreException& exception)
        {
            EXPECT_EQ(exception.GetReason(), c.reason) << c.name;
        }
        EXPECT_EQ(Core::Log::GetUserInterfaceErrors(), c.userErrors) << c.name;
        // 3 is the answer for a product the session does not know, which shows that the failed
        // load registered nothing, not even for the tampered copy whose content is otherwise
        // complete.
        EXPECT_EQ(session->SetActiveProduct("tarvo.sample.product", "1.0.0", ""), 3) << c.name;
    }
}

TEST_F(InstallerLoadingTest, TheInstallerCacheLoadsGoodPackagesPastBadOnes)
{
    const QString cache = InstallerCacheFolder();
    // By name the good package lies between two bad ones, so a loader that stopped at the first
    // failure would miss it in ascending and in descending order.
    PackageCopy("installercache/tarvo.sample.installer/a-bad", true);
    PackageCopy("installercache/tarvo.sample.installer/b-good");
    ASSERT_TRUE(QDir().mkpath(QDir(cache).filePath("c-empty")));
    LogCapture capture;
    auto session = MakeSession();
    // In contrast to LoadPackage, a bad folder does not throw here: it is reported and the loading
    // goes on.
    session->LoadInstallerCache();
    EXPECT_TRUE(
        capture.ContainsText(QStringLiteral("Found installer cache directory, load packages '%1'")
                                 .arg(cache)
                                 .toStdString()));
    // One for a-bad and one for c-empty. Just this text is counted, because a tampered package
    // also reports its signature error.
    EXPECT_EQ(Core::Log::GetUserInterfaceErrors().count(QString::fromLatin1(loadFailed)), 2);
    EXPECT_EQ(session->SetActiveProduct("tarvo.sample.product", "1.0.0", ""), 0);

    // The spies are created after the product was set, so they count what Reload emits and nothing
    // earlier.
    QSignalSpy product(session.get(), &InstallClient::IInstaller::currentProductChanged);
    QSignalSpy reloaded(session.get(), &InstallClient::IInstaller::installedProductsChanged);
    // Reload drops the active product and resets the mode, but the product can be chosen again
    // below without another call to LoadInstallerCache.
    session->Reload();
    EXPECT_FALSE(session->IsActiveProductSet());
    EXPECT_EQ(session->GetInstallMode(), Core::InstallMode::None);
    EXPECT_EQ(product.count(), 1);
    EXPECT_EQ(reloaded.count(), 1);
    EXPECT_EQ(session->SetActiveProduct("tarvo.sample.product", "1.0.0", ""), 0);
}

TEST_F(InstallerLoadingTest, ProductGraphLoadWithAndWithoutAnActiveProduct)
{
    auto session = MakeSession();
    session->LoadPackage(SamplePackage());
    // Distinct marker values: with no active product the call must leave all three arguments as
    // the caller set them.
    QString id = "caller", version = "0", language = "xx";
    session->GetActiveProductFromDownloadConfig(id, version, language);
    EXPECT_EQ(QStringList({ id, version, language }), QStringList({ "caller", "0", "xx" }));

    QSignalSpy loaded(session.get(),
        &InstallClient::IInstaller::LoadProductUnifiedPackagesComplete);
    // A load without an active product is still answered, with false, so a caller waiting for the
    // signal does not hang.
    session->LoadProductUnifiedPackages();
    ASSERT_TRUE(WaitUntil([&] { return loaded.count() == 1; }));
    // takeFirst also removes the entry. The count returns to 0, and the later wait for 1 can be
    // met only by the second load.
    EXPECT_FALSE(loaded.takeFirst().first().toBool());

    ASSERT_EQ(session->SetActiveProduct("tarvo.sample.product", "1.0.0", "",
                  Core::InstallMode::Install),
        0);
    // Made before the load starts, because loading brings its own prerequisite check that nobody
    // here asks for, and its signal must not be missed.
    QSignalSpy checked(session.get(), &InstallClient::IInstaller::PrerequisitesChecked);
    session->LoadProductUnifiedPackages();
    // Building the graph of a real product may take long, hence the larger limit.
    ASSERT_TRUE(WaitUntil([&] { return loaded.count() == 1; }, 60000));
    EXPECT_TRUE(loaded.takeFirst().first().toBool());
    ASSERT_TRUE(WaitUntil([&] { return checked.count() == 1; }));
    EXPECT_EQ(checked.first().first().value<DataModel::PreRequisiteSequence>(),
        DataModel::PreRequisiteSequence::AfterLoading);
}

// A session closed while its graph is still being built waits for the build, which uses the
// session, and its answer goes nowhere.
TEST_F(InstallerLoadingTest, ClosingTheSessionDuringTheGraphLoadWaitsForIt)
{
    auto session = MakeSession();
    session->LoadPackage(SamplePackage());
    ASSERT_EQ(session->SetActiveProduct("tarvo.sample.product", "1.0.0", "",
                  Core::InstallMode::Install),
        0);
    int answers = 0;
    // The counter and the receiver outlive the session, so an answer arriving late would still be
    // counted.
    QObject receiver;
    QObject::connect(session.get(), &InstallClient::IInstaller::LoadProductUnifiedPackagesComplete,
        &receiver, [&answers](bool) { ++answers; });
    session->LoadProductUnifiedPackages();
    // Destroys the session while the build may be running. The destructor has to return only when
    // the build no longer uses it.
    session.reset();
    // An answer queued for the receiver would be delivered by these two calls, so a count of 0
    // means there was none, not that it had yet to arrive.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(answers, 0);
}

TEST_F(InstallerLoadingTest, StartWithAModeButNoProductEndsInFailForTheUser)
{
    auto session = MakeSession();
    // The mode can be set without a product, which gets the start as far as reading the graph,
    // where it fails.
    session->SetInstallerMode(Core::InstallMode::Install);
    QSignalSpy completed(session.get(), &InstallClient::IInstaller::installationCompleted);
    session->StartInstallation();
    // No waiting: this failure is signalled before StartInstallation returns.
    ASSERT_EQ(completed.count(), 1);
    EXPECT_EQ(completed.first().first().value<InstallClient::ExecutionStatus>(),
        InstallClient::ExecutionStatus::Fail);
    EXPECT_EQ(Core::Log::GetUserInterfaceErrors(),
        QStringList{
            "<Installer>: Cannot read active product graph and package: active product is null." });
}

TEST_F(InstallerLoadingTest, SetActiveProductResults)
{
    auto session = MakeSession();
    session->LoadPackage(SamplePackage());
    using Mode = Core::InstallMode;
    struct Case
    {
        const char* id;
        const char* language;
        // An int and not the enum, so that the table can also hold 8, which is refused like None.
        int mode;
        int expected;
    };
    // 0 is accepted, 2 refuses the modes that work on an installed product (here the package is
    // loaded but nothing is installed), 3 means no such product or language, and 4 an unusable
    // mode. The missing product with Mode::None gives 3 and not 4, so the product is looked up
    // before the mode is judged.
    const Case cases[] = {
        { "tarvo.sample.product", "", Mode::Install, 0 },
        { "tarvo.sample.product", "", Mode::Download, 0 },
        { "tarvo.sample.product", "", Mode::ConsoleWriter, 0 },
        { "tarvo.sample.product", "", Mode::Modify, 2 },
        { "tarvo.sample.product", "", Mode::Repair, 2 },
        { "tarvo.sample.product", "", Mode::Remove, 2 },
        { "tarvo.sample.product", "", Mode::Update, 2 },
        { "tarvo.sample.product", "", Mode::None, 4 },
        { "tarvo.sample.product", "", 8, 4 },
        { "tarvo.sample.product", "de-de", Mode::Install, 3 },
        { "tarvo.sample.missing", "", Mode::None, 3 },
        { "", "", Mode::Install, 3 },
    };
    for (const Case& c : cases)
    {
        // Both are reset so that the checks below describe this call alone. Otherwise the product
        // and mode accepted by one case could be taken for the result of the next.
        session->ClearActiveProduct();
        session->SetInstallerMode(Mode::None);
        const int result = session->SetActiveProduct(c.id, "1.0.0", c.language,
            static_cast<Core::InstallMode>(c.mode));
        EXPECT_EQ(result, c.expected) << c.id << " " << c.mode;
        EXPECT_EQ(session->IsActiveProductSet(), c.expected == 0) << c.id << " " << c.mode;
        // A refused call must not store the mode it was given.
        EXPECT_EQ(session->GetInstallMode(), c.expected == 0 ? Mode(c.mode) : Mode::None)
            << c.id << " " << c.mode;
    }
    // A malformed version is a caller's mistake and throws, where an unknown product gives a code.
    EXPECT_THROW(session->SetActiveProduct("tarvo.sample.product", "not.a.version!", "",
                     Mode::Install),
        Core::CoreException);

    // The same product again: nothing logged or emitted.
    QSignalSpy changed(session.get(), &InstallClient::IInstaller::currentProductChanged);
    // The last table case was refused, so no product is active here and this first call emits
    // once. The second finds the same product and adds nothing.
    ASSERT_EQ(session->SetActiveProduct("tarvo.sample.product", "1.0.0", "", Mode::Install), 0);
    ASSERT_EQ(session->SetActiveProduct("tarvo.sample.product", "1.0.0", "", Mode::Install), 0);
    EXPECT_EQ(changed.count(), 1);
    // Clearing is not quiet in the same way: it emits each time, even with no product left, so the
    // count goes from 1 to 3.
    session->ClearActiveProduct();
    session->ClearActiveProduct();
    EXPECT_EQ(changed.count(), 3);
}

} // namespace
