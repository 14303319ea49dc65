// Installing a generated package of 200 components, each with a small archive, through the
// real package-manager program (one run per component, as the installer starts it), against
// extracting the same archives in this process: the difference is what the program costs
// per component beyond the extraction itself.

#include "core/archive/ArchiveFactory.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace TarvoInstaller;

namespace {

int const componentCount = 200;
QString const pkiScript = QStringLiteral(TARVO_SOURCE_DIR "/scripts/make-test-pki.sh");

bool Run(QString const& program, QStringList const& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    return process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit
        && process.exitCode() == 0;
}

bool Write(QString const& path, QByteArray const& content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

QString Sha256(QString const& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLatin1(
        QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex());
}

// The program with its signed manifest and trust file, and the signed components.
struct Package
{
    QTemporaryDir folder;
    QStringList manifests;
    QStringList archives;
    bool ready = false;

    QString Path(QString const& relative) const { return folder.filePath(relative); }

    bool Make()
    {
        QString const pki = Path("pki");
        if (!Run(QStringLiteral("bash"), { pkiScript, pki }))
            return false;
        QString const bin = Path("bin");
        QDir().mkpath(bin);
        // A copy without debug information: the built program is large.
        if (!Run(QStringLiteral("objcopy"),
                { "--strip-debug", QStringLiteral(TARVO_PACKAGEMANAGER_PROGRAM),
                    bin + "/tarvo-packagemanager" }))
            return false;
        QString const manifest = bin + "/packagemanager.json";
        if (!Write(manifest,
                QStringLiteral(R"({"id": "bench.pm", "version": "1.0", "type": "packagemanager",
                    "dataBaseLocation": {"perMachine": "%1", "perUser": "%1"}})")
                    .arg(Path("db/packagemanager.db"))
                    .toUtf8())
            || !Run(QStringLiteral("bash"), { pkiScript, "sign", pki, manifest })
            || !QFile::copy(pki + "/trusted-roots.pem", bin + "/trusted-roots.pem"))
            return false;
        for (int index = 0; index < componentCount; ++index)
        {
            QString const id = QStringLiteral("bench.component%1").arg(index);
            QString const staging = Path("staging/" + id);
            for (int file = 0; file < 5; ++file)
                if (!Write(QStringLiteral("%1/%2/file%3.txt").arg(staging, id).arg(file),
                        QByteArray(1024, char('a' + file))))
                    return false;
            QString const archive = Path("pkg/" + id + "/payload.tar.gz");
            QDir().mkpath(QFileInfo(archive).path());
            if (!Run(QStringLiteral("tar"), { "-czf", archive, "-C", staging, "." }))
                return false;
            QString const path = Path("pkg/" + id + "/manifest.json");
            if (!Write(path,
                    QStringLiteral(R"({"id": "%1", "version": "1.0", "type": "component",
                        "payloads": [{"fileName": "payload.tar.gz", "sha256": "%2"}]})")
                        .arg(id, Sha256(archive))
                        .toUtf8())
                || !Run(QStringLiteral("bash"), { pkiScript, "sign", pki, path }))
                return false;
            manifests << path;
            archives << archive;
        }
        return true;
    }
};

Package& SharedPackage()
{
    static Package package;
    if (!package.ready)
        package.ready = package.Make();
    return package;
}

void BM_InstallComponentsThroughProgram(benchmark::State& state)
{
    Package& package = SharedPackage();
    if (!package.ready)
    {
        state.SkipWithError("the package could not be generated");
        return;
    }
    double programMs = 0;
    double extractionMs = 0;
    int round = 0;
    for (auto _ : state)
    {
        QString const target = package.Path(QStringLiteral("install%1").arg(round));
        QFile::remove(package.Path("db/packagemanager.db"));
        QElapsedTimer timer;
        timer.start();
        for (QString const& manifest : package.manifests)
            if (!Run(package.Path("bin/tarvo-packagemanager"),
                    { "--action", "install", "--component-manifest", manifest, "--product-id",
                        "bench.product", "--product-ver", "1.0", "--install-dir", target,
                        "--package-id", "bench.package", "--package-ver", "1.0" }))
            {
                state.SkipWithError("an install failed");
                return;
            }
        programMs += timer.nsecsElapsed() / 1e6;

        timer.restart();
        for (QString const& archive : package.archives)
        {
            std::unique_ptr<Core::Archive::IArchive> const handler(
                Core::Archive::ArchiveFactory::CreateArchiveHandler(QStringLiteral("libarchive")));
            handler->Extract(archive, target + "-extract");
        }
        extractionMs += timer.nsecsElapsed() / 1e6;
        ++round;
    }
    double const perComponent = programMs / round / componentCount;
    double const extraction = extractionMs / round / componentCount;
    state.counters["ms_per_component"] = perComponent;
    state.counters["extraction_ms_per_component"] = extraction;
    state.counters["overhead_ms_per_component"] = perComponent - extraction;
}

} // namespace

BENCHMARK(BM_InstallComponentsThroughProgram)->Unit(benchmark::kMillisecond)->Iterations(2);
