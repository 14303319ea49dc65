#pragma once

// The test PKI of scripts/make-test-pki.sh, made once per test executable in its own
// temporary folder, and signatures made by the same script as a child process.

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace signtest {

inline QString PkiScript()
{
    return QStringLiteral(TARVO_SOURCE_DIR "/scripts/make-test-pki.sh");
}

// Runs the script; empty on success, otherwise its output and exit code.
inline QString RunPkiScript(const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("bash"), QStringList{ PkiScript() } + arguments);
    if (!process.waitForStarted(30000))
        return QStringLiteral("make-test-pki.sh did not start");
    if (!process.waitForFinished(120000))
    {
        process.kill();
        process.waitForFinished(5000);
        return QStringLiteral("make-test-pki.sh timed out");
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QString::fromLocal8Bit(process.readAll())
            + QStringLiteral(" (exit %1)").arg(process.exitCode());
    return QString();
}

inline std::string ReadAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::string();
    const QByteArray bytes = file.readAll();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

inline bool WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(bytes) == bytes.size();
}

class TestPki
{
public:
    // The PKI of this process, made on first use; fails the calling test when the
    // script fails.
    static TestPki& Get()
    {
        static TestPki pki;
        EXPECT_TRUE(pki.m_error.isEmpty()) << pki.m_error.toStdString();
        return pki;
    }

    bool IsValid() const { return m_error.isEmpty(); }
    QString Dir() const { return m_dir.path(); }
    QString Path(const QString& name) const { return m_dir.filePath(name); }
    // PEM text of a certificate ("root", "foreign-root", ...).
    std::string Certificate(const QString& name) const { return ReadAll(Path(name + ".pem")); }

    // A fresh data file in the PKI's folder.
    QString MakeFile(const QString& name, const QByteArray& content) const
    {
        const QString path = m_dir.filePath(name);
        EXPECT_TRUE(WriteAll(path, content)) << path.toStdString();
        return path;
    }

    // Signs the file with the script's sign command; returns the signature path
    // (file + ".sig" unless out is given), empty on failure.
    QString Sign(const QString& file, const QStringList& options = QStringList(),
        const QString& out = QString()) const
    {
        QStringList arguments{ QStringLiteral("sign"), Dir(), file };
        arguments += options;
        if (!out.isEmpty())
            arguments << QStringLiteral("--out") << out;
        const QString error = RunPkiScript(arguments);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        return error.isEmpty() ? (out.isEmpty() ? file + QStringLiteral(".sig") : out) : QString();
    }

private:
    TestPki()
    {
        if (!m_dir.isValid())
            m_error = QStringLiteral("no temporary folder");
        else
            m_error = RunPkiScript(QStringList{ m_dir.path() });
    }

    QTemporaryDir m_dir;
    QString m_error;
};

} // namespace signtest
