#pragma once

// A session of its own for one test, on the signed sample product: a temporary root with
// the home folder, the runtime folder, the installer cache, a private copy of the
// package-manager program (its cache database inside the root) and a signed installer
// manifest whose executable is a recording stub. Roots of the test PKI and of the sample
// are trusted by this process and by the program (trusted-roots.pem beside it).
//
//   root/home            HOME (the product installs below it when not root)
//   root/run             XDG_RUNTIME_DIR
//   root/installer       installer location, holding the stub "tarvo-installer"
//   root/installercache  installer cache (the installer id is a folder below it)
//   root/pm              the program, packagemanager.json, the database in root/pm/db

#include "core/Log.h"
#include "core/LogNamingPolicy.h"
#include "core/utils/AdminRights.h"
#include "installclient/Installer.h"
#include "tests/support/FileHelpers.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/SetupManifests.h"
#include "tests/support/TestPki.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace TarvoInstaller {
namespace Test {

// While it lives, the main log is "session.log" in the given folder, for tests that read it.
class SessionLog
{
public:
    explicit SessionLog(const QString& folder)
    {
        Core::Log::UpdateLocation(Core::LogNamingPolicyFixedFolder(folder));
        Core::Log::OpenLogFile(QStringLiteral("session.log"));
    }

    ~SessionLog()
    {
        Core::Log::CloseUserLogFile();
        Core::Log::CloseLogFile();
        Core::Log::ResetNamingPolicy();
    }

    SessionLog(const SessionLog&) = delete;
    SessionLog& operator=(const SessionLog&) = delete;
};

// Writes the arguments it was started with, one a line, to args.txt beside itself.
inline QByteArray RecordingStub()
{
    return "#!/bin/sh\nd=$(dirname \"$0\")\nfor a in \"$@\"; do echo \"$a\" >> \"$d/args.tmp\"; "
           "done\nmv \"$d/args.tmp\" \"$d/args.txt\"\n";
}

class SessionFixture : public ::testing::Test
{
protected:
    static constexpr const char* installerId = "tarvo.sample.installer";
    static constexpr const char* stubName = "tarvo-installer";

    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(TestPki::Get().IsValid());
        ASSERT_EQ(TestPki::Get().TrustRoot(), "");
        std::string error;
        ASSERT_EQ(addCA(ReadBytes(QStringLiteral(TARVO_SAMPLE_DIR "/pki/root.pem")).constData(),
                      error),
            1)
            << error;
        for (const char* folder : { "home", "run", "installer", "installercache", "pm/db" })
            ASSERT_TRUE(QDir().mkpath(Path(folder)));
        QFile::setPermissions(Path("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        home.emplace("HOME", Path("home").toUtf8());
        runtime.emplace("XDG_RUNTIME_DIR", Path("run").toUtf8());
        sudo.emplace("SUDO_USER", QByteArray(), true);
        WriteProgram();
        ASSERT_TRUE(WriteBytes(Path("installer/") + stubName, RecordingStub()));
        QFile::setPermissions(Path("installer/") + stubName,
            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QString Path(const QString& relative) const { return root.filePath(relative); }
    QString Path(const char* relative) const { return root.filePath(QString::fromUtf8(relative)); }
    static QString SamplePackage() { return QStringLiteral(TARVO_SAMPLE_DIR "/package"); }
    QString DatabasePath() const { return SetupManifests::DatabasePath(QDir(root.path())); }
    QString InstallerCacheFolder() const { return Path("installercache/") + installerId; }

    // The installer manifest with the given changes of its members, signed; its path.
    QString WriteInstallerManifest(const QJsonObject& changes = {})
    {
        QJsonObject manifest = SetupManifests::Installer(QDir(root.path()), installerId,
            QString::fromLatin1(stubName), RecordingStub());
        for (auto it = changes.begin(); it != changes.end(); ++it)
            manifest.insert(it.key(), it.value());
        const QString path = Path("installer/installer.json");
        EXPECT_EQ(TestPki::Get().WriteSigned(path, QJsonDocument(manifest).toJson()), path);
        return path;
    }

    // A session over a fresh installer manifest, its configuration loaded.
    std::unique_ptr<InstallClient::Installer> MakeSession(const QJsonObject& changes = {})
    {
        auto session = std::make_unique<InstallClient::Installer>(WriteInstallerManifest(changes));
        session->SetLogDir(Path("logs"));
        EXPECT_EQ(session->LoadConfigurationManifests(), Core::ReturnCode::Success);
        return session;
    }

    QTemporaryDir root;

private:
    // The program without its debug information, made once per process.
    static QString StrippedProgram()
    {
        static QTemporaryDir folder;
        static const bool stripped = [] {
            QProcess strip;
            strip.start(QStringLiteral("objcopy"),
                { QStringLiteral("--strip-debug"), QStringLiteral(TARVO_PACKAGEMANAGER_PROGRAM),
                    folder.filePath(QStringLiteral("tarvo-packagemanager")) });
            return strip.waitForFinished(120000) && strip.exitStatus() == QProcess::NormalExit
                && strip.exitCode() == 0;
        }();
        return stripped ? folder.filePath(QStringLiteral("tarvo-packagemanager")) : QString();
    }

    void WriteProgram()
    {
        const QString program = Path("pm/tarvo-packagemanager");
        ASSERT_TRUE(QFile::copy(StrippedProgram(), program));
        const QJsonObject manifest =
            SetupManifests::PackageManager(QDir(root.path()), ReadBytes(program));
        const QString path = Path("pm/packagemanager.json");
        ASSERT_EQ(TestPki::Get().WriteSigned(path, QJsonDocument(manifest).toJson()), path);
        const QByteArray roots = ReadBytes(TestPki::Get().Path(QStringLiteral("root.pem")))
            + ReadBytes(QStringLiteral(TARVO_SAMPLE_DIR "/pki/root.pem"));
        ASSERT_TRUE(WriteBytes(Path("pm/trusted-roots.pem"), roots));
    }

    std::optional<ScopedEnvironment> home;
    std::optional<ScopedEnvironment> runtime;
    std::optional<ScopedEnvironment> sudo;
};

} // namespace Test
} // namespace TarvoInstaller
