/*
 * Prepares a benchmark fixture by driving external tools (bash, objcopy, tar) and writing below
 * one temporary folder. Shared() runs Make(), which creates the key folder first, then the
 * program, then the components, because both later steps sign with those keys. MakeComponent fills
 * the manifests for installs through the program and the archives for ExtractAll. Every step
 * reports failure as false, which ends the chain and leaves ready false, so callers test ready
 * before using anything else.
 */
#pragma once

// A generated package for the install benchmarks: a copy of the package-manager program with
// its signed manifest and trust file, and 200 signed components, each in a folder of its own
// with one small archive. Made once per process in a temporary folder; the benchmark's target
// defines TARVO_PACKAGEMANAGER_PROGRAM.

#include "core/archive/ArchiveFactory.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>

namespace TarvoInstaller {
namespace Bench {

inline const int componentCount = 200;
// TARVO_SOURCE_DIR has to be a string literal, since it is joined to the path at compile time. The
// script is called in two forms: with a folder to create the keys, and with "sign", that folder
// and a file.
inline const QString pkiScript = QStringLiteral(TARVO_SOURCE_DIR "/scripts/make-test-pki.sh");

// True only for a normal exit with code 0 within 120 seconds. A program that cannot be started
// also gives false, because waitForFinished then fails. Error output goes through to the console,
// while standard output is captured and dropped.
inline bool Run(QString const& program, QStringList const& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    return process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit
        && process.exitCode() == 0;
}

inline bool Write(QString const& path, QByteArray const& content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

struct GeneratedPackage
{
    // QTemporaryDir deletes the folder in its destructor, so the paths handed out below hold only
    // as long as this object lives.
    QTemporaryDir folder;
    // Same order as archives: entry i of both lists belongs to the same component.
    QStringList manifests;
    QStringList archives;
    bool ready = false;

    static GeneratedPackage& Shared()
    {
        static GeneratedPackage package;
        if (!package.ready)
            package.ready = package.Make();
        return package;
    }

    QString Path(QString const& relative) const { return folder.filePath(relative); }
    QString Program() const { return Path("bin/tarvo-packagemanager"); }
    QString Database() const { return Path("db/packagemanager.db"); }

    // Milliseconds to extract every archive below target in this process.
    double ExtractAll(QString const& target) const
    {
        QElapsedTimer timer;
        timer.start();
        for (QString const& archive : archives)
        {
            // A new handler for each archive, created inside the timed span, so its cost counts as
            // extraction time.
            std::unique_ptr<Core::Archive::IArchive> const handler(
                Core::Archive::ArchiveFactory::CreateArchiveHandler(QStringLiteral("libarchive")));
            handler->Extract(archive, target);
        }
        return timer.nsecsElapsed() / 1e6;
    }

private:
    // The first failing step ends the work; ready is set by Shared() from the result.
    bool Make()
    {
        QString const pki = Path("pki");
        if (!Run(QStringLiteral("bash"), { pkiScript, pki }) || !MakeProgram(pki))
            return false;
        for (int index = 0; index < componentCount; ++index)
            if (!MakeComponent(pki, QStringLiteral("bench.component%1").arg(index)))
                return false;
        return true;
    }

    // The && chain fixes the order: the manifest has to be on disk before it is signed, and the
    // trust file ends up beside the program in bin.
    bool MakeProgram(QString const& pki)
    {
        QString const bin = Path("bin");
        QDir().mkpath(bin);
        QString const manifest = bin + "/packagemanager.json";
        // A copy without debug information: the built program is large.
        return Run(QStringLiteral("objcopy"),
                   { "--strip-debug", QStringLiteral(TARVO_PACKAGEMANAGER_PROGRAM), Program() })
            && Write(manifest,
                QStringLiteral(R"({"id": "bench.pm", "version": "1.0", "type": "packagemanager",
                    "dataBaseLocation": {"perMachine": "%1", "perUser": "%1"}})")
                    .arg(Database())
                    .toUtf8())
            && Run(QStringLiteral("bash"), { pkiScript, "sign", pki, manifest })
            && QFile::copy(pki + "/trusted-roots.pem", bin + "/trusted-roots.pem");
    }

    bool MakeComponent(QString const& pki, QString const& id)
    {
        // The id appears twice in the path (staging/ID/ID/file0.txt). tar packs from the first
        // one, so each archive holds a folder named after its component and the components do not
        // overwrite each other in a common target.
        QString const staging = Path("staging/" + id);
        for (int file = 0; file < 5; ++file)
            if (!Write(QStringLiteral("%1/%2/file%3.txt").arg(staging, id).arg(file),
                    QByteArray(1024, char('a' + file))))
                return false;
        QString const archive = Path("pkg/" + id + "/payload.tar.gz");
        QDir().mkpath(QFileInfo(archive).path());
        if (!Run(QStringLiteral("tar"), { "-czf", archive, "-C", staging, "." }))
            return false;
        QFile payload(archive);
        if (!payload.open(QIODevice::ReadOnly))
            return false;
        // Size and hash are taken from the finished archive, and the manifest is signed last,
        // after both are written into it.
        QByteArray const bytes = payload.readAll();
        QString const path = Path("pkg/" + id + "/manifest.json");
        if (!Write(path,
                QStringLiteral(R"({"id": "%1", "version": "1.0", "type": "component",
                    "installDir": {"id": "bench.dir"},
                    "payloads": [{"fileName": "payload.tar.gz", "size": %2, "sha256": "%3"}]})")
                    .arg(id)
                    .arg(bytes.size())
                    .arg(QString::fromLatin1(
                        QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()))
                    .toUtf8())
            || !Run(QStringLiteral("bash"), { pkiScript, "sign", pki, path }))
            return false;
        // Reached only when all steps succeeded, so the lists hold complete components only.
        manifests << path;
        archives << archive;
        return true;
    }
};

} // namespace Bench
} // namespace TarvoInstaller
