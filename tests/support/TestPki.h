#pragma once

// The test PKI of scripts/make-test-pki.sh, made once per test executable in its own
// temporary folder, and signatures made by the same script as a child process.
//
//   const TarvoInstaller::Test::TestPki& pki = TarvoInstaller::Test::TestPki::Get();
//   ASSERT_EQ(pki.TrustRoot(), "");   // the signing library now trusts the test root
//   const QString path = pki.SignedCopy(fixture, folder.filePath("manifest.json"));
//
// TrustRoot calls the signing library's addCA: a test that uses it links Tarvo::SignClient.

#include "blocks/SignClient/sv_lib.h"
#include "tests/support/FileHelpers.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <string>

namespace TarvoInstaller {
namespace Test {

// Runs the script; empty on success, otherwise its output and exit code.
QString RunPkiScript(const QStringList& arguments);

class TestPki
{
public:
    // The PKI of this process, made on first use; fails the calling test when the
    // script fails.
    static TestPki& Get();

    bool IsValid() const { return m_error.isEmpty(); }
    QString Dir() const { return m_dir.path(); }
    QString Path(const QString& name) const { return m_dir.filePath(name); }
    // PEM text of a certificate ("root", "foreign-root", ...).
    std::string Certificate(const QString& name) const { return ReadAll(Path(name + ".pem")); }

    // A fresh data file in the PKI's folder.
    QString MakeFile(const QString& name, const QByteArray& content) const;

    // Signs the file with the script's sign command; returns the signature path
    // (file + ".sig" unless out is given), empty on failure.
    QString Sign(const QString& file, const QStringList& options = QStringList(),
        const QString& out = QString()) const;

    // Writes content to path and signs it there; returns path, empty on failure (which
    // fails the calling test).
    QString WriteSigned(const QString& path, const QByteArray& content,
        const QStringList& options = QStringList()) const;

    // Copies the file source (a fixture) to path and signs the copy; as WriteSigned.
    QString SignedCopy(const QString& source, const QString& path,
        const QStringList& options = QStringList()) const;

    // Adds the test root to the signing library's process-wide trust store; empty on
    // success, otherwise the library's reason.
    std::string TrustRoot() const
    {
        std::string error;
        if (addCA(Certificate(QStringLiteral("root")).c_str(), error) == 1)
            return std::string();
        return error.empty() ? std::string("addCA refused the test root") : error;
    }

private:
    TestPki();

    QTemporaryDir m_dir;
    QString m_error;
};

} // namespace Test
} // namespace TarvoInstaller
