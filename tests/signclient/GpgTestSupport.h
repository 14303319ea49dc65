#pragma once

// Real OpenPGP data for tests: a private GNUPGHOME in a temporary folder, RSA keys made
// with gpg --batch, exported keys and signatures made at test time. The agent of the
// home is stopped when the home goes.

#include "blocks/SignClient/PgpPacket.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace gpgtest {

struct Result
{
    int exitCode = -1;
    QByteArray output; // standard output
    QByteArray errors; // standard error
};

inline std::string ToStd(const QByteArray& bytes)
{
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

inline QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(bytes) == bytes.size();
}

// A key block as gpg exports it begins with the key packet, a user id packet and the
// self-signature over both. Certified: the octets that signature hashes (RFC 4880,
// section 5.2.4), which make a file a self-signature would "sign".
struct SelfCertification
{
    std::string certified;
    std::string signature; // the signature packet
};

inline SelfCertification SplitKeyBlock(const std::string& block)
{
    auto body = [](const std::string& from, std::string& packet) {
        unsigned int header = 0;
        const unsigned int length = PgpPacket::ParseLengthTag(from.data(), from.size(), header);
        packet = from.substr(0, length);
        return from.substr(header, length - header);
    };
    std::string packet;
    const std::string key = body(block, packet);
    std::string rest = block.substr(packet.size());
    const std::string userId = body(rest, packet);
    rest = rest.substr(packet.size());
    SelfCertification result;
    body(rest, result.signature);
    result.certified =
        std::string{ '\x99', static_cast<char>(key.size() >> 8), static_cast<char>(key.size()) }
        + key + '\xB4' + std::string(3, '\0') + static_cast<char>(userId.size()) + userId;
    return result;
}

class GpgHome
{
public:
    GpgHome()
    {
        QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    ~GpgHome()
    {
        QProcess kill;
        kill.start(QStringLiteral("gpgconf"),
            { QStringLiteral("--homedir"), m_dir.path(), QStringLiteral("--kill"),
                QStringLiteral("all") });
        kill.waitForFinished(10000);
    }
    GpgHome(const GpgHome&) = delete;
    GpgHome& operator=(const GpgHome&) = delete;

    QString Path(const QString& name) const { return m_dir.filePath(name); }

    Result Run(const QStringList& arguments) const
    {
        QProcess process;
        process.start(QStringLiteral("gpg"),
            QStringList{ QStringLiteral("--homedir"), m_dir.path(), QStringLiteral("--batch"),
                QStringLiteral("--yes"), QStringLiteral("--no-tty"),
                QStringLiteral("--pinentry-mode"), QStringLiteral("loopback"),
                QStringLiteral("--passphrase"), QString() }
                + arguments);
        Result result;
        if (!process.waitForStarted(30000))
            return result;
        if (!process.waitForFinished(120000))
        {
            process.kill();
            process.waitForFinished(5000);
            return result;
        }
        result.output = process.readAllStandardOutput();
        result.errors = process.readAllStandardError();
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        return result;
    }

    // Runs gpg and fails the test on a non-zero exit; returns standard output.
    QByteArray Must(const QStringList& arguments) const
    {
        const Result result = Run(arguments);
        EXPECT_EQ(result.exitCode, 0)
            << arguments.join(' ').toStdString() << ": " << ToStd(result.errors);
        return result.output;
    }

    // A new RSA key that can sign (and certify), without passphrase; returns its
    // fingerprint.
    QString GenerateKey(const QString& userId, const QString& algorithm = QStringLiteral("rsa2048"))
    {
        Must({ QStringLiteral("--quick-gen-key"), userId, algorithm, QStringLiteral("sign"),
            QStringLiteral("never") });
        return Fingerprints(userId).value(0);
    }

    // Adds a signing subkey and returns its fingerprint.
    QString AddSigningSubkey(const QString& primaryFingerprint)
    {
        Must({ QStringLiteral("--quick-add-key"), primaryFingerprint, QStringLiteral("rsa2048"),
            QStringLiteral("sign"), QStringLiteral("never") });
        return Fingerprints(primaryFingerprint).value(1);
    }

    // Primary first, then subkeys.
    QStringList Fingerprints(const QString& key) const
    {
        QStringList prints;
        const QByteArray listing =
            Must({ QStringLiteral("--with-colons"), QStringLiteral("--list-keys"), key });
        for (const QByteArray& line : listing.split('\n'))
        {
            if (line.startsWith("fpr:"))
                prints << QString::fromLatin1(line.split(':').value(9));
        }
        return prints;
    }

    QByteArray ExportKey(const QString& key, bool armour) const
    {
        QStringList arguments;
        if (armour)
            arguments << QStringLiteral("--armor");
        return Must(arguments << QStringLiteral("--export") << key);
    }

    // Signs file with key (a fingerprint, "!" appended to use that exact subkey);
    // extra adds options such as --detach-sign, --clearsign, --armor, --textmode.
    QString Sign(const QString& key, const QString& file, const QString& output,
        const QStringList& extra, const QString& digest = QStringLiteral("SHA256")) const
    {
        Must(QStringList{ QStringLiteral("--local-user"), key, QStringLiteral("--digest-algo"),
                 digest, QStringLiteral("--output"), output }
            + extra + QStringList{ file });
        return output;
    }

private:
    QTemporaryDir m_dir;
};

} // namespace gpgtest
