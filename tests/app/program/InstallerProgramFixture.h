#pragma once

// A private installer for one test: a temporary root holding a copy of the installer program
// with its translation, a signed installer manifest and the trusted roots beside it, a copy
// of the package-manager program (its cache database inside the root), a home and a runtime
// folder. Runs the program as a child process and collects what it printed.
//
//   root/installer       tarvo-installer, installer.json (+ .sig), trusted-roots.pem, inst.*.qm
//   root/pm              tarvo-packagemanager, packagemanager.json (+ .sig), database in db/
//   root/home            HOME: the sample product installs below it (the tests run as nobody)
//   root/run             XDG_RUNTIME_DIR
//   root/logs            the main log of each run ("--log-dir")
//   root/tmp             TMPDIR: the default log folder, used until "--log-dir" applies

#include "tests/support/FileHelpers.h"
#include "tests/support/SetupManifests.h"
#include "tests/support/TestPki.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <unistd.h>

namespace TarvoInstaller {
namespace Test {

struct InstallerRun
{
    int exitCode = -1;
    bool finished = false;
    bool crashed = false;
    QStringList lines;
    QString output;
};

class InstallerProgramFixture : public ::testing::Test
{
protected:
    static constexpr const char* installerId = "tarvo.sample.installer";
    static constexpr const char* sampleProduct = "tarvo.sample.product";

    void SetUp() override { NewRoot(); }

    // A fresh root. An installer with nothing installed removes its own folders after a run
    // (detached), so a test that runs it again starts over in a new root.
    void NewRoot()
    {
        root = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(root->isValid());
        root->setAutoRemove(qEnvironmentVariableIsEmpty("TARVO_KEEP_TEST_ROOT"));
        ASSERT_TRUE(TestPki::Get().IsValid());
        ASSERT_FALSE(Programs().path().isEmpty());
        for (const char* folder : { "installer", "pm/db", "home", "run", "logs", "tmp" })
            ASSERT_TRUE(QDir().mkpath(Path(folder)));
        QFile::setPermissions(Path("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ASSERT_TRUE(Place("tarvo-installer", "installer/tarvo-installer"));
        ASSERT_TRUE(Place("tarvo-packagemanager", "pm/tarvo-packagemanager"));
        for (const QString& qm :
            QDir(QStringLiteral(TARVO_PROGRAM_DIR)).entryList({ QStringLiteral("*.qm") }))
            ASSERT_TRUE(
                QFile::copy(QStringLiteral(TARVO_PROGRAM_DIR "/") + qm, Path("installer/") + qm));
        const QByteArray roots = ReadBytes(TestPki::Get().Path(QStringLiteral("root.pem")))
            + ReadBytes(QStringLiteral(TARVO_SAMPLE_DIR "/pki/root.pem"));
        ASSERT_TRUE(WriteBytes(Path("installer/trusted-roots.pem"), roots));
        ASSERT_TRUE(WriteBytes(Path("pm/trusted-roots.pem"), roots));
        WritePackageManagerManifest();
    }

    QString Path(const QString& relative) const { return root->filePath(relative); }
    QString Path(const char* relative) const { return root->filePath(QString::fromUtf8(relative)); }
    static QString SamplePackage() { return QStringLiteral(TARVO_SAMPLE_DIR "/package"); }
    QString DatabasePath() const { return SetupManifests::DatabasePath(QDir(root->path())); }
    QString InstallDir() const { return Path("product"); }

    // The installer manifest with the given members replaced, signed.
    void WriteInstallerManifest(const QJsonObject& changes = {})
    {
        QJsonObject manifest = SetupManifests::Installer(QDir(root->path()), installerId,
            QStringLiteral("tarvo-installer"), ReadBytes(Path("installer/tarvo-installer")));
        for (auto it = changes.begin(); it != changes.end(); ++it)
            manifest.insert(it.key(), it.value());
        const QString path = Path("installer/installer.json");
        ASSERT_EQ(TestPki::Get().WriteSigned(path, QJsonDocument(manifest).toJson()), path);
    }

    InstallerRun Run(const QStringList& arguments, const QMap<QString, QString>& environment = {})
    {
        QProcess process;
        QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
        variables.insert(QStringLiteral("HOME"), Path("home"));
        variables.insert(QStringLiteral("XDG_RUNTIME_DIR"), Path("run"));
        variables.insert(QStringLiteral("TMPDIR"), Path("tmp"));
        variables.insert(QStringLiteral("TARVO_STATISTICS_DISABLE"), QStringLiteral("1"));
        variables.insert(QStringLiteral("TARVO_SUPPRESS_INTERNET_CONNECTION"), QStringLiteral("1"));
        variables.remove(QStringLiteral("SUDO_USER"));
        for (auto it = environment.cbegin(); it != environment.cend(); ++it)
        {
            if (it.value().isNull())
                variables.remove(it.key());
            else
                variables.insert(it.key(), it.value());
        }
        process.setProcessEnvironment(variables);
        process.setWorkingDirectory(root->path());
        process.setStandardErrorFile(QProcess::nullDevice());
        process.start(Path("installer/tarvo-installer"),
            withLogDir ? arguments + QStringList{ QStringLiteral("--log-dir"), Path("logs") }
                       : arguments);
        InstallerRun run;
        run.finished = process.waitForFinished(180000);
        if (!run.finished)
        {
            process.kill();
            process.waitForFinished(5000);
        }
        run.crashed = process.exitStatus() != QProcess::NormalExit;
        run.exitCode = process.exitCode();
        run.output = QString::fromUtf8(process.readAllStandardOutput());
        run.lines = run.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        return run;
    }

    // The lines of the newest main log of a run, in "--log-dir" or in the default log folder;
    // the log of a self-removal child that a run started is left out.
    QStringList MainLogLines() const
    {
        QFileInfo newest;
        QStringList lines;
        for (const char* folder : { "logs", "tmp" })
        {
            QDirIterator it(Path(folder), { QStringLiteral("installer*.log") }, QDir::Files,
                QDirIterator::Subdirectories);
            while (it.hasNext())
            {
                const QFileInfo log(it.next());
                const QString text = QString::fromUtf8(ReadBytes(log.filePath()));
                if (text.contains(QLatin1String("Run in selfremove mode")))
                    continue;
                if (!newest.exists() || log.lastModified() > newest.lastModified())
                {
                    newest = log;
                    lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
                }
            }
        }
        return lines;
    }

    // Installed files below folder (the installation folder when none), relative; the user
    // logs left out.
    QStringList InstalledFiles(QString folder = QString()) const
    {
        if (folder.isNull())
            folder = InstallDir();
        QStringList files;
        QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
        {
            const QString file = QDir(folder).relativeFilePath(it.next());
            if (!file.startsWith(QLatin1String("logs/")))
                files.append(file);
        }
        files.sort();
        return files;
    }

    QStringList UserLogs() const
    {
        return QDir(InstallDir() + QStringLiteral("/logs")).entryList({ QStringLiteral("*.log") });
    }

    void ExpectSuccess(const InstallerRun& run, const char* line) const
    {
        ASSERT_TRUE(run.finished);
        EXPECT_FALSE(run.crashed);
        EXPECT_EQ(run.exitCode, 0)
            << run.output.toStdString()
            << MainLogLines()
                   .filter(QRegularExpression(" : ERROR : |packagemanifest.json|ootstrap"))
                   .join('\n')
                   .toStdString();
        EXPECT_TRUE(run.lines.contains(QString::fromUtf8(line))) << run.output.toStdString();
    }

    using JsonChange = std::function<void(QJsonObject&)>;

    // A copy of the signed sample package in folder; the folder, or a null text when a file
    // cannot be copied.
    static QString CopySamplePackage(const QString& folder)
    {
        return CopyTree(SamplePackage(), folder) ? folder : QString();
    }

    // Rewrites the JSON object in path with change and signs it with the test PKI.
    static bool EditSigned(const QString& path, const JsonChange& change)
    {
        QJsonObject json = QJsonDocument::fromJson(ReadBytes(path)).object();
        change(json);
        return !TestPki::Get().WriteSigned(path, QJsonDocument(json).toJson()).isEmpty();
    }

    // The payload entries given the size and checksum of their files below folder.
    static QJsonArray RefreshPayloads(QJsonArray payloads, const QString& folder)
    {
        for (int i = 0; i < payloads.size(); ++i)
        {
            QJsonObject payload = payloads.at(i).toObject();
            const QString file = folder + QLatin1Char('/') + payload.value("fileName").toString();
            payload.insert("size", QFileInfo(file).size());
            payload.insert("sha256", Sha256Hex(ReadBytes(file)));
            payloads.replace(i, payload);
        }
        return payloads;
    }

    // After component manifests of package changed: the content manifest lists their sizes
    // and checksums and the package manifest those of the content manifest, each further
    // changed by its edit, both re-signed.
    static bool ResignPackage(const QString& package, const JsonChange& contentChange = {},
        const JsonChange& packageChange = {})
    {
        const auto refresh = [&](const char* member, const char* type) {
            return [=](QJsonObject& json) {
                QJsonArray entries = json.value(member).toArray();
                for (int i = 0; i < entries.size(); ++i)
                {
                    QJsonObject entry = entries.at(i).toObject();
                    if (type == nullptr || entry.value("type").toString() == type)
                        entry.insert("payloads",
                            RefreshPayloads(entry.value("payloads").toArray(), package));
                    entries.replace(i, entry);
                }
                json.insert(member, entries);
            };
        };
        const auto then = [](const JsonChange& first, const JsonChange& second) {
            return [=](QJsonObject& json) {
                first(json);
                if (second)
                    second(json);
            };
        };
        return EditSigned(package + "/content.json",
                   then(refresh("packages", nullptr), contentChange))
            && EditSigned(package + "/packagemanifest.json",
                then(refresh("includes", "contentmanifest"), packageChange));
    }

    std::unique_ptr<QTemporaryDir> root;
    // Whether Run adds "--log-dir root/logs".
    bool withLogDir = true;

private:
    // Both programs without their debug information, made once per process.
    static QTemporaryDir& Programs()
    {
        static QTemporaryDir folder;
        static const bool stripped = [] {
            for (const QString& program : { QStringLiteral(TARVO_INSTALLER_PROGRAM),
                     QStringLiteral(TARVO_PACKAGEMANAGER_PROGRAM) })
            {
                QProcess strip;
                strip.start(QStringLiteral("objcopy"),
                    { QStringLiteral("--strip-debug"), program,
                        folder.filePath(QFileInfo(program).fileName()) });
                if (!strip.waitForFinished(120000) || strip.exitStatus() != QProcess::NormalExit
                    || strip.exitCode() != 0)
                    return false;
            }
            return true;
        }();
        if (!stripped)
            folder.remove();
        return folder;
    }

    // A hard link where the file system allows one (the program then finds its own folder
    // through the link's path), otherwise a copy.
    bool Place(const char* name, const char* target) const
    {
        const QString source = Programs().filePath(QString::fromUtf8(name));
        const QString destination = Path(target);
        if (::link(QFile::encodeName(source).constData(),
                QFile::encodeName(destination).constData())
            == 0)
            return true;
        return QFile::copy(source, destination);
    }

    void WritePackageManagerManifest()
    {
        const QJsonObject manifest = SetupManifests::PackageManager(QDir(root->path()),
            ReadBytes(Path("pm/tarvo-packagemanager")));
        const QString path = Path("pm/packagemanager.json");
        ASSERT_EQ(TestPki::Get().WriteSigned(path, QJsonDocument(manifest).toJson()), path);
    }
};

} // namespace Test
} // namespace TarvoInstaller
