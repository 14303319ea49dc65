// The licence text and its copy, the errors for the user, the splash image, the proxy record
// and the connection check of the session.

#include "core/CoreException.h"
#include "core/Log.h"
#include "installclient/Installer.h"
#include "installclient/Proxy.h"
#include "installclient/update/UpdateTypes.h"
#include "tests/installclient/SessionFixture.h"
#include "tests/support/EventWait.h"
#include "tests/support/ExceptionReason.h"
#include "tests/support/LogCapture.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QUrl>

#include <gtest/gtest.h>

using namespace TarvoInstaller;
using namespace TarvoInstaller::Test;
using InstallClient::IInstaller;

namespace {

// The two helpers put display records in different places: PackageWithLicence gives one to the
// product inside a package, Splash makes one for the installer itself. The splash test uses both
// to show which of them is taken.
class InstallerTextsTest : public SessionFixture
{
protected:
    // The sample package with a licence file and an embedded splash for its product,
    // signed again by the test PKI.
    QString PackageWithLicence()
    {
        // Works on a copy, so that the sample package shared with the other tests stays as it is.
        // The licence is named by its full path outside the package, so a test can write or remove
        // that file without touching the signed content.
        const QString folder = Path("package");
        EXPECT_TRUE(CopyTree(SamplePackage(), folder));
        const QString manifestPath = QDir(folder).filePath("packagemanifest.json");
        QJsonObject manifest = QJsonDocument::fromJson(ReadBytes(manifestPath)).object();
        // Qt's JSON values are copies. A change to the product reaches the file only because the
        // product is put back into the array and the array into the manifest.
        QJsonArray packages = manifest.value("packages").toArray();
        QJsonObject product = packages.first().toObject();
        product.insert("display",
            QJsonObject{ { "localized",
                QJsonArray{
                    QJsonObject{ { "language", "en-us" }, { "title", "Tarvo Sample Product" },
                        { "licenseText", QJsonObject{ { "fileName", Path("eula.txt") } } },
                        { "splashScreen", QJsonObject{ { "base64", "UFJPRA==" } } } } } } });
        packages.replace(0, product);
        manifest.insert("packages", packages);
        // The copied manifest and its signature go first, so that the pair found afterwards is the
        // one written below.
        QFile::remove(manifestPath);
        QFile::remove(manifestPath + ".sig");
        EXPECT_EQ(TestPki::Get().WriteSigned(manifestPath, QJsonDocument(manifest).toJson()),
            manifestPath);
        return folder;
    }

    // A display record with a single en-us entry; media is taken as it is, so a case can leave out
    // any of its fields.
    static QJsonObject Splash(const QJsonObject& media)
    {
        return QJsonObject{ { "localized",
            QJsonArray{ QJsonObject{ { "language", "en-us" }, { "title", "Installer" },
                { "splashScreen", media } } } } };
    }
};

// Follows the licence file through its states: no active product, file present, copied to several
// targets, and file gone. The last part uses what the copies left behind.
TEST_F(InstallerTextsTest, LicenceTextAndItsCopy)
{
    auto session = MakeSession();
    EXPECT_EQ(ReasonOf<Core::InvalidOperationException>([&] { session->GetEulaFilename(); }),
        "<Installer>: Attempt to read product license extension with NULL active product.");
    ASSERT_TRUE(WriteBytes(Path("eula.txt"), "Licence text\nsecond line\n"));
    session->LoadPackage(PackageWithLicence());
    ASSERT_EQ(session->SetActiveProduct("tarvo.sample.product", "1.0.0", "",
                  Core::InstallMode::Install),
        0);
    // With the product active the name is available; the same call threw before.
    EXPECT_EQ(session->GetEulaFilename(), Path("eula.txt"));
    EXPECT_EQ(session->GetEULAText(), "Licence text\nsecond line\n");

    ASSERT_TRUE(WriteBytes(Path("out/existing.txt"), "earlier"));
    ASSERT_TRUE(QDir().mkpath(Path("out/folder")));
    // content is what the target must hold afterwards, also where the copy is refused.
    struct Case
    {
        const char* name;
        QString target;
        bool expected;
        QByteArray content;
    };
    // Copying onto its own path must not empty the licence, and missing parent folders are made on
    // the way. An existing file is replaced, while an existing folder is refused and reads as
    // empty.
    const Case cases[] = {
        { "its own path", Path("eula.txt"), true, "Licence text\nsecond line\n" },
        { "a folder that does not exist yet", Path("out/new/deeper/eula.txt"), true,
            "Licence text\nsecond line\n" },
        { "an existing file", Path("out/existing.txt"), true, "Licence text\nsecond line\n" },
        { "an existing folder", Path("out/folder"), false, QByteArray() },
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(session->SaveEulaAs(c.target), c.expected) << c.name;
        EXPECT_EQ(ReadBytes(c.target), c.content) << c.name;
    }
    // The refused copy did not replace the folder with a file.
    EXPECT_TRUE(QFileInfo(Path("out/folder")).isDir());

    // With the file gone the text is empty rather than an error, and a copy is refused.
    ASSERT_TRUE(QFile::remove(Path("eula.txt")));
    EXPECT_EQ(session->GetEULAText(), "");
    EXPECT_FALSE(session->SaveEulaAs(Path("out/existing.txt")));
    // The refused copy leaves its target alone: existing.txt still holds the licence from the
    // third case above, not the "earlier" it began with.
    EXPECT_EQ(ReadBytes(Path("out/existing.txt")), "Licence text\nsecond line\n");

    // The errors are recorded through the log and not by this session, so entries from before
    // could still be there.
    Core::Log::ClearUserInterfaceErrors();
    // With nothing recorded the user still gets one general message. The first recorded error
    // takes its place, as the next check shows.
    EXPECT_EQ(session->GetUserInterfaceErrors(),
        QStringList{
            "Installer has failed.\nThe application has encountered errors which caused "
            "failure. For more details, click on the log link at the bottom of the dialog." });
    Core::Log::LogUserInterfaceError("Disk full");
    EXPECT_EQ(session->GetUserInterfaceErrors(), QStringList{ "Disk full" });
}

// The order of choice is a file that exists, then the embedded data, then an empty text. A file
// name that cannot be used is passed over without an error.
TEST_F(InstallerTextsTest, SplashImageSources)
{
    ASSERT_TRUE(WriteBytes(Path("splash.png"), "png"));
    ASSERT_TRUE(QDir().mkpath(Path("splash-folder")));
    struct Case
    {
        const char* name;
        QJsonObject media;
        QString expected;
    };
    // Where a case has both a file and data, the result shows which was taken: a file URL or a
    // data URL. Data without the prefix gets it, and data that already has it does not get it
    // twice.
    const Case cases[] = {
        { "a file", { { "fileName", Path("splash.png") }, { "base64", "QUJD" } },
            QUrl::fromLocalFile(Path("splash.png")).toString() },
        { "a folder, then the data",
            { { "fileName", Path("splash-folder") }, { "base64", "QUJD" } },
            "data:image/png;base64,QUJD" },
        { "an unresolved name, then the data",
            { { "fileName", "[NoSuchVariable]/s.png" }, { "base64", "QUJD" } },
            "data:image/png;base64,QUJD" },
        { "data with its prefix", { { "base64", "data:image/png;base64,QUJD" } },
            "data:image/png;base64,QUJD" },
        { "nothing", {}, "" },
    };
    for (const Case& c : cases)
    {
        // The splash belongs to the installer's own settings, so each case needs a session of its
        // own.
        auto session = MakeSession({ { "display", Splash(c.media) } });
        const QString splash = session->GetSplashScreen();
        EXPECT_EQ(splash, c.expected) << c.name;
        // Qt treats a null string as equal to an empty one, so the comparison above cannot tell
        // them apart.
        EXPECT_FALSE(splash.isNull()) << c.name;
    }
    // The product's own embedded splash wins while it is active.
    auto session = MakeSession({ { "display", Splash({ { "base64", "QUJD" } }) } });
    session->LoadPackage(PackageWithLicence());
    ASSERT_EQ(session->SetActiveProduct("tarvo.sample.product", "1.0.0", "",
                  Core::InstallMode::Install),
        0);
    EXPECT_EQ(session->GetSplashScreen(), "data:image/png;base64,UFJPRA==");
    session->ClearActiveProduct();
    // Nothing of the product's splash is kept: once the product is cleared, the installer's own
    // data is back.
    EXPECT_EQ(session->GetSplashScreen(), "data:image/png;base64,QUJD");
}

TEST_F(InstallerTextsTest, UserLogOfAProductWithoutACopyIsTheOpenLog)
{
    LogCapture capture;
    auto session = MakeSession();
    session->LoadPackage(SamplePackage());
    // One id the package does not have and one it has but that was never installed. Neither has a
    // log copy of its own, and both get the same answer.
    const InstallClient::Index cases[] = {
        { "tarvo.sample.missing", Core::Version("1.0.0"), "" },
        { "tarvo.sample.product", Core::Version("1.0.0"), "" },
    };
    for (const InstallClient::Index& index : cases)
    {
        // The fallback is the log open at this moment, which here is the file of the capture.
        EXPECT_EQ(session->GetUserLogFileLocation(index), capture.Path()) << index.id.toStdString();
        // The message carries the id asked for, so the entry of one case cannot satisfy the other.
        EXPECT_TRUE(capture.ContainsText(
            QStringLiteral("Cannot get location of user log file for product model '%1,v=1.0.0'")
                .arg(index.id)
                .toStdString()));
    }
}

// Both requests return before their work is done, so each result is awaited through a signal. The
// spies are made before the request they belong to.
TEST_F(InstallerTextsTest, UpdateRequestsTravelThroughTheWorkerThread)
{
    auto session = MakeSession();
    session->LoadPackage(SamplePackage());
    QSignalSpy finished(session.get(), &IInstaller::CheckOfProductUpdateFinished);
    QSignalSpy running(session.get(), &IInstaller::CheckForProductUpdateInProgressChanged);
    session->StartProductUpdateCheck();
    ASSERT_TRUE(WaitUntil([&] { return finished.count() == 1; }));
    EXPECT_EQ(finished.first().first().value<InstallClient::ExecutionStatus>(),
        InstallClient::ExecutionStatus::Success);
    // Finding no update is a success with an empty list, not a failure.
    EXPECT_TRUE(finished.first().last().value<InstallClient::ProductsWithUpdate>().isEmpty());
    // Two changes, on and off again; only after the second may the session say that no check is
    // running.
    EXPECT_TRUE(WaitUntil([&] { return running.count() == 2; }));
    EXPECT_FALSE(session->GetProductUpdateCheckInProgress());

    // The end of an update download is the end of an action: the completion slots run.
    session->SetTSIPConsentStatus(InstallClient::TSIPConsentStatus::Yes);
    QSignalSpy completed(session.get(), &IInstaller::installationCompleted);
    // The check above found no update, so this version has nothing to download. The request still
    // ends, with Fail.
    session->StartProductUpdateDownload({ "tarvo.sample.product", Core::Version("9.0.0"), "" });
    ASSERT_TRUE(WaitUntil([&] { return completed.count() == 1; }));
    EXPECT_EQ(completed.first().first().value<InstallClient::ExecutionStatus>(),
        InstallClient::ExecutionStatus::Fail);
    // The consent given above, Yes, is stored as "1" under the home folder.
    EXPECT_EQ(ReadBytes(Path("home/tarvo/tsip")), "1");
}

TEST_F(InstallerTextsTest, ProxyRecordAndConnectionCheck)
{
    auto session = MakeSession();
    // A raw pointer to one record of the session: the second call returns the same address and not
    // a copy, so a change made through it is seen by whoever asks next.
    InstallClient::Proxy* proxy = session->GetProxy();
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(session->GetProxy(), proxy);
    // The values of a session in which nobody has set a proxy.
    EXPECT_EQ(proxy->mode, InstallClient::SystemProxy);
    EXPECT_TRUE(proxy->server.isEmpty());
    EXPECT_EQ(proxy->port, 0);

    // Nothing listens on the discard port of 127.0.0.1.
    const QString closed = QStringLiteral("http://127.0.0.1:9/");
    // How often each signal must come for one value of the switch.
    struct Case
    {
        const char* suppress;
        int ok;
        int failed;
    };
    // "TRUE" and "1" both suppress the check, which then reports the connection as good although
    // the address is closed. "0" counts as not set, so the address is really tried and fails.
    const Case cases[] = { { "TRUE", 1, 0 }, { "1", 1, 0 }, { "0", 0, 1 } };
    for (const Case& c : cases)
    {
        // Local to the loop body, so each value holds for one round only.
        ScopedEnvironment suppress("TARVO_SUPPRESS_INTERNET_CONNECTION", c.suppress);
        // New spies in each round, so the counts start from zero.
        QSignalSpy ok(session.get(), &IInstaller::connectionOk);
        QSignalSpy failed(session.get(), &IInstaller::connectionFailed);
        session->CheckInternetConnection(closed);
        // Asked right after the call without any waiting: the signal has to come before
        // CheckInternetConnection returns.
        EXPECT_EQ(ok.count(), c.ok) << c.suppress;
        EXPECT_EQ(failed.count(), c.failed) << c.suppress;
        // Asked of the network whatever the switch says.
        EXPECT_FALSE(session->ReturnInternetConnectionCheckResult(closed)) << c.suppress;
    }
}

} // namespace
