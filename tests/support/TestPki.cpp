/*
 * Runs the PKI script as a child process to make test certificates and to sign files. Get builds
 * one instance per process, whose constructor fills a temporary folder; signing calls then hand
 * that folder back to the script. SignedCopy passes through WriteSigned to Sign, and failures on
 * that path are recorded in the running test and returned as an empty string.
 */
#include "tests/support/TestPki.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace TarvoInstaller {
namespace Test {

QString RunPkiScript(const QStringList& arguments)
{
    QProcess process;
    // Error output is merged in, so the text returned on failure holds both streams.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("bash"),
        QStringList{ QStringLiteral(TARVO_SOURCE_DIR "/scripts/make-test-pki.sh") } + arguments);
    if (!process.waitForStarted(30000))
        return QStringLiteral("make-test-pki.sh did not start");
    if (!process.waitForFinished(120000))
    {
        process.kill();
        // Waits for the killed child to end, so the process object is not destroyed while it still
        // runs.
        process.waitForFinished(5000);
        return QStringLiteral("make-test-pki.sh timed out");
    }
    // The exit code means something only after a normal exit, so a crash is tested first. The
    // "(exit 2)" style suffix keeps the result non-empty even if the script printed nothing, since
    // empty means success.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QString::fromLocal8Bit(process.readAll())
            + QStringLiteral(" (exit %1)").arg(process.exitCode());
    return QString();
}

TestPki& TestPki::Get()
{
    // The script runs once, even when it fails: the stored error then fails each test that calls
    // this.
    static TestPki pki;
    EXPECT_TRUE(pki.m_error.isEmpty()) << pki.m_error.toStdString();
    return pki;
}

TestPki::TestPki()
{
    if (!m_dir.isValid())
        m_error = QStringLiteral("no temporary folder");
    else
        m_error = RunPkiScript(QStringList{ m_dir.path() });
}

QString TestPki::MakeFile(const QString& name, const QByteArray& content) const
{
    const QString path = m_dir.filePath(name);
    EXPECT_TRUE(WriteAll(path, content)) << path.toStdString();
    return path;
}

QString TestPki::Sign(const QString& file, const QStringList& options, const QString& out) const
{
    QStringList arguments{ QStringLiteral("sign"), Dir(), file };
    arguments += options;
    if (!out.isEmpty())
        arguments << QStringLiteral("--out") << out;
    const QString error = RunPkiScript(arguments);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    // The path is worked out from the arguments, not from the script's output: "a.json" gives
    // "a.json.sig". Name another target through out, not within options.
    return error.isEmpty() ? (out.isEmpty() ? file + QStringLiteral(".sig") : out) : QString();
}

QString TestPki::WriteSigned(const QString& path, const QByteArray& content,
    const QStringList& options) const
{
    // The content must be on disk before signing, because the script is given only the path. If
    // signing fails, the written file stays.
    if (!WriteAll(path, content))
    {
        ADD_FAILURE() << "cannot write " << path.toStdString();
        return QString();
    }
    return Sign(path, options).isEmpty() ? QString() : path;
}

QString TestPki::SignedCopy(const QString& source, const QString& path,
    const QStringList& options) const
{
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly))
    {
        ADD_FAILURE() << "cannot read " << source.toStdString();
        return QString();
    }
    // The source is only read; the signature goes beside the copy, leaving the fixture's folder
    // untouched.
    return WriteSigned(path, file.readAll(), options);
}

} // namespace Test
} // namespace TarvoInstaller
