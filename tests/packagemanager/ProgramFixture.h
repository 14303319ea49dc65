/*
 * Runs the package-manager program as a child process against files that belong to a single test.
 * SetUpTestSuite makes one set of keys for the suite, and SetUp then fills a fresh folder with the
 * program, its signed manifest and the accepted roots. A test passes options to Run, which uses
 * Start and condenses the outcome into a ProgramRun, and afterwards looks at the files or counts
 * database rows. Start can be used directly when a test must act while the program is running.
 */
#pragma once

// A private copy of the package-manager program for one test: its own folder with a signed
// package-manager manifest (the cache database in the test's folder), the test PKI's root,
// and a runner that starts it as a child process.

#include "packagemanagercommon/CacheDatabase.h"
#include "tests/support/FileHelpers.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace TarvoInstaller {
namespace Test {

// True only if the tool started, ended by itself within 120 seconds and returned 0. Its output
// goes straight to the test's own output.
inline bool RunTool(QString const& program, QStringList const& arguments,
    QString const& workingDir = QString())
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    if (!workingDir.isEmpty())
        process.setWorkingDirectory(workingDir);
    process.start(program, arguments);
    return process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit
        && process.exitCode() == 0;
}

struct ProgramRun
{
    // Run leaves -1 in place on a timeout, so a hung program matches neither an expected 0 nor an
    // expected 1.
    int exitCode = -1;
    bool crashed = false;
    QString errorOutput;
};

class ProgramFixture : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        pki = new QTemporaryDir;
        ASSERT_TRUE(pki->isValid());
        ASSERT_TRUE(RunTool(QStringLiteral("bash"),
            { QStringLiteral(TARVO_SOURCE_DIR "/scripts/make-test-pki.sh"), pki->path() }));
    }

    static void TearDownTestSuite()
    {
        delete pki;
        pki = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        QString const program = Path("bin/tarvo-packagemanager");
        ASSERT_TRUE(QDir().mkpath(Path("bin")));
        // A copy without debug information: the built program is large.
        ASSERT_TRUE(RunTool(QStringLiteral("objcopy"),
            { QStringLiteral("--strip-debug"), QStringLiteral(TARVO_PACKAGEMANAGER_PROGRAM),
                program }));
        // One arg() call replaces both %1, so the per-machine and the per-user database are the
        // same file in the test's folder.
        QByteArray const manifest = QStringLiteral(R"({"id": "tarvo.packagemanager",
            "version": "1.0.0", "type": "packagemanager",
            "dataBaseLocation": {"perMachine": "%1", "perUser": "%1"},
            "payloads": [{"fileName": "tarvo-packagemanager"}]})")
                                        .arg(DatabasePath())
                                        .toUtf8();
        ASSERT_TRUE(WriteBytes(Path("bin/packagemanager.json"), manifest));
        Sign(Path("bin/packagemanager.json"));
        // Two roots are joined: the suite's own, for manifests signed by Sign, and the sample's,
        // for the components SampleProductTest installs.
        QByteArray roots = ReadBytes(pki->filePath(QStringLiteral("trusted-roots.pem")));
        roots += ReadBytes(QStringLiteral(TARVO_SAMPLE_DIR "/pki/trusted-roots.pem"));
        ASSERT_TRUE(WriteBytes(Path("bin/trusted-roots.pem"), roots));
        ASSERT_TRUE(QDir().mkpath(Path("run")));
        // Access for the owner alone, as the XDG rules require of a runtime folder.
        QFile::setPermissions(Path("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QString Path(QString const& relative) const { return root.filePath(relative); }
    QString DatabasePath() const { return Path("db/packagemanager.db"); }
    QString FileListFolder() const { return Path("db/filelists"); }

    static void Sign(QString const& path)
    {
        ASSERT_TRUE(RunTool(QStringLiteral("bash"),
            { QStringLiteral(TARVO_SOURCE_DIR "/scripts/make-test-pki.sh"), QStringLiteral("sign"),
                pki->path(), path }));
    }

    // The caller owns the returned process. A program that cannot start is noticed at the first
    // wait, not here.
    QProcess* Start(QStringList const& arguments)
    {
        auto* process = new QProcess;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The single-instance lock lives in the runtime folder: one per test.
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), Path("run"));
        process->setProcessEnvironment(environment);
        process->setWorkingDirectory(Path("."));
        process->start(Path("bin/tarvo-packagemanager"), arguments);
        return process;
    }

    ProgramRun Run(QStringList const& arguments)
    {
        std::unique_ptr<QProcess> const process(Start(arguments));
        ProgramRun run;
        // On a timeout the defaults are returned, and destroying the QProcess kills the child.
        if (!process->waitForFinished(120000))
            return run;
        run.crashed = process->exitStatus() != QProcess::NormalExit;
        run.exitCode = process->exitCode();
        run.errorOutput = QString::fromUtf8(process->readAllStandardError());
        return run;
    }

    // Rows in the ownership table: what the database says is installed.
    int OwnershipRows()
    {
        // Without a database file nothing was ever registered, which counts as 0 rows.
        if (!QFile::exists(DatabasePath()))
            return 0;
        PackageManagerCommon::DB::CacheDatabase database(DatabasePath(),
            Core::Database::OpenMode::Read);
        return database.GetRecordsCount(QStringLiteral("component_owner"));
    }

    static QTemporaryDir* pki;
    QTemporaryDir root;
};

// Inline, so that several sources can include this header and still share one definition.
inline QTemporaryDir* ProgramFixture::pki = nullptr;

} // namespace Test
} // namespace TarvoInstaller
