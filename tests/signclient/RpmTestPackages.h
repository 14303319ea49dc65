/*
 * Makes signed and unsigned RPM files and locates the fields inside them. Packages::Get() runs a
 * private constructor that makes two keys, exports them, builds two unsigned packages and signs
 * copies of those; the first failing step leaves its text in m_error and later steps are skipped.
 * LayoutOf() walks the bytes of a finished package and yields the offsets of its sections. A test
 * can then read or alter single fields with BigEndian32() and SetBigEndian32() and store the
 * result through Packages::Write().
 */
#pragma once

// Real RPM packages for tests: built with rpmbuild in a temporary folder and signed with
// rpmsign by an RSA key of a private GNUPGHOME (gpgtest::GpgHome), all at test time.
// Made once per test executable.

#include "tests/signclient/GpgTestSupport.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace rpmtest {

// Runs a program with an argument list; empty on success, else what went wrong.
inline QString RunTool(const QString& program, const QStringList& arguments,
    const QString& gnupgHome = QString())
{
    // Stderr is merged into stdout so that the readAll() below also returns the tool's error
    // messages.
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (!gnupgHome.isEmpty())
    {
        // setProcessEnvironment() replaces the whole environment, so the variable is added to a
        // copy of the current one; otherwise PATH and the like would be lost to the child.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("GNUPGHOME"), gnupgHome);
        process.setProcessEnvironment(environment);
    }
    process.start(program, arguments);
    if (!process.waitForStarted(30000))
        return program + QStringLiteral(" did not start");
    if (!process.waitForFinished(120000))
    {
        // kill() does not wait for the end of the process, so a short second wait lets it go
        // before the QProcess object is destroyed.
        process.kill();
        process.waitForFinished(5000);
        return program + QStringLiteral(" timed out");
    }
    // An exit code means something only after a normal exit, so a crash is tested first and counts
    // as failure too.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return program + QStringLiteral(": ") + QString::fromLocal8Bit(process.readAll());
    return QString();
}

// The caller must make sure that offset to offset + 3 lie inside bytes. For example, the bytes 00
// 00 01 2C give 300.
inline std::uint32_t BigEndian32(const QByteArray& bytes, int offset)
{
    // Read as unsigned, because a plain char of 0x80 or more may be negative and would spread its
    // sign bits over the result.
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData() + offset);
    return (std::uint32_t(b[0]) << 24) | (std::uint32_t(b[1]) << 16) | (std::uint32_t(b[2]) << 8)
        | b[3];
}

// Writes the highest byte first: the shifts are 24, 16, 8 and 0. Writing through operator[]
// detaches a shared QByteArray, so other copies of the same package keep their bytes.
inline void SetBigEndian32(QByteArray& bytes, int offset, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<char>(value >> (24 - 8 * i));
}

// Where the parts of a package lie.
struct Layout
{
    // Number of 16-byte index entries. The first one is at 112, behind the 96-byte lead and the
    // 16-byte introduction of the signature header.
    std::uint32_t signatureEntries = 0;
    // Length of the signature data store in bytes, without the padding that follows it.
    std::uint32_t signatureStore = 0;
    int signatureStoreOffset = 0; // file offset of the signature data store
    int mainHeaderOffset = 0;
    int payloadOffset = 0;

    // File offset of signature index entry i.
    static int Entry(int i) { return 112 + 16 * i; }
    // Index of the first entry with the tag, or -1.
    int FindTag(const QByteArray& package, std::uint32_t tag) const
    {
        for (std::uint32_t i = 0; i < signatureEntries; ++i)
        {
            if (BigEndian32(package, Entry(static_cast<int>(i))) == tag)
                return static_cast<int>(i);
        }
        // Callers must check for -1 before using the index: Entry(-1) is 96, which is the header
        // introduction and no entry.
        return -1;
    }
    // File offset of the data of signature entry i.
    int DataOf(const QByteArray& package, int i) const
    {
        // An entry holds tag, type, offset and count, four bytes each, so the offset is at +8. It
        // counts from the start of the data store, not of the file.
        return signatureStoreOffset + static_cast<int>(BigEndian32(package, Entry(i) + 8));
    }
};

// Expects the bytes of a complete package. With 7 signature entries and a 500-byte store, the
// store starts at 224 and ends at 724, and the main header starts at 728. With 10 entries and a
// 1000-byte store there, the payload starts at 728 + 16 + 160 + 1000 = 1904.
inline Layout LayoutOf(const QByteArray& package)
{
    Layout layout;
    layout.signatureEntries = BigEndian32(package, 104);
    layout.signatureStore = BigEndian32(package, 108);
    layout.signatureStoreOffset = 112 + 16 * static_cast<int>(layout.signatureEntries);
    // The signature header is padded to a multiple of 8. Rounding the file offset gives the same
    // result, because the 96-byte lead is itself a multiple of 8.
    layout.mainHeaderOffset =
        (layout.signatureStoreOffset + static_cast<int>(layout.signatureStore) + 7) / 8 * 8;
    const std::uint32_t entries = BigEndian32(package, layout.mainHeaderOffset + 8);
    const std::uint32_t store = BigEndian32(package, layout.mainHeaderOffset + 12);
    // No rounding here: the payload follows the main header's store directly.
    layout.payloadOffset =
        layout.mainHeaderOffset + 16 + 16 * static_cast<int>(entries) + static_cast<int>(store);
    return layout;
}

class Packages
{
public:
    // The packages of this process, made on first use.
    static Packages& Get()
    {
        // A function-local static is constructed once, so a failed setup is not tried again in
        // this process.
        static Packages packages;
        // Checked on each call, so every test that asks for the packages reports the setup error,
        // not just the first. The check does not end the test; callers need IsValid() before
        // relying on the files.
        EXPECT_TRUE(packages.m_error.isEmpty()) << packages.m_error.toStdString();
        return packages;
    }

    bool IsValid() const { return m_error.isEmpty(); }
    QString Path(const QString& name) const { return m_dir.filePath(name); }
    // The armoured public key of the signing key, and of a second, unrelated key.
    QString KeyFile() const { return Path(QStringLiteral("key.asc")); }
    // The same key as KeyFile(), exported without armour.
    QString BinaryKeyFile() const { return Path(QStringLiteral("key.gpg")); }
    QString OtherKeyFile() const { return Path(QStringLiteral("other-key.asc")); }
    const gpgtest::GpgHome& Home() const { return m_home; }
    const QString& Fingerprint() const { return m_fingerprint; }

    // Built packages: "unsigned.rpm" (no OpenPGP signature), "header-only.rpm" (rpmsign's
    // default: RSA header signature only), "signed.rpm" (header and header-and-payload
    // signatures, SHA-256), "signed-sha1.rpm", "signed-sha512.rpm", "large.rpm" (a
    // payload of several read blocks, both signatures).
    QString Package(const QString& name) const { return Path(name); }
    QByteArray Bytes(const QString& name) const { return gpgtest::ReadFile(Path(name)); }

    // A copy of the package's bytes under a new name; returns its path.
    QString Write(const QString& name, const QByteArray& bytes) const
    {
        // The folder is shared by all tests of the process, so the name should be one that no
        // other test reads.
        const QString path = Path(name);
        EXPECT_TRUE(gpgtest::WriteFile(path, bytes)) << path.toStdString();
        return path;
    }

private:
    Packages()
    {
        if (!m_dir.isValid())
        {
            m_error = QStringLiteral("no temporary folder");
            return;
        }
        // Both keys live in the same home, which is why Sign() has to name its key by this
        // fingerprint.
        m_fingerprint =
            m_home.GenerateKey(QStringLiteral("Package Signer <packages@example.invalid>"));
        const QString other =
            m_home.GenerateKey(QStringLiteral("Somebody Else <else@example.invalid>"));
        if (m_fingerprint.isEmpty() || other.isEmpty())
        {
            m_error = QStringLiteral("gpg could not make the keys");
            return;
        }
        if (!gpgtest::WriteFile(KeyFile(), m_home.ExportKey(m_fingerprint, true))
            || !gpgtest::WriteFile(BinaryKeyFile(), m_home.ExportKey(m_fingerprint, false))
            || !gpgtest::WriteFile(OtherKeyFile(), m_home.ExportKey(other, true)))
        {
            m_error = QStringLiteral("cannot write the key files");
            return;
        }
        m_error = Build(QStringLiteral("tiny"), 0, QStringLiteral("unsigned.rpm"));
        // Runs only after a successful first build, since its result would otherwise overwrite the
        // earlier error.
        if (m_error.isEmpty())
            m_error = Build(QStringLiteral("large"), 300000, QStringLiteral("large-unsigned.rpm"));
        // The sources are the unsigned packages built above, so those builds must come first.
        // Sign() works on a copy, which lets one source serve several rows.
        const struct
        {
            const char* source;
            const char* target;
            bool v3;
            const char* digest;
        } signings[] = {
            { "unsigned.rpm", "header-only.rpm", false, "sha256" },
            { "unsigned.rpm", "signed.rpm", true, "sha256" },
            { "unsigned.rpm", "signed-sha1.rpm", true, "sha1" },
            { "unsigned.rpm", "signed-sha512.rpm", true, "sha512" },
            { "large-unsigned.rpm", "large.rpm", true, "sha256" },
        };
        for (const auto& s : signings)
        {
            if (m_error.isEmpty())
                m_error = Sign(QString::fromLatin1(s.source), QString::fromLatin1(s.target), s.v3,
                    QString::fromLatin1(s.digest));
        }
    }

    // rpmbuild of a noarch package holding one file; payloadBytes > 0 adds a file of that
    // many incompressible bytes, stored uncompressed.
    QString Build(const QString& name, int payloadBytes, const QString& target)
    {
        // A separate top folder for each package name keeps the builds apart.
        const QString top = Path(QStringLiteral("top-") + name);
        if (!QDir().mkpath(top + QStringLiteral("/SPECS"))
            || !QDir().mkpath(top + QStringLiteral("/tmp")))
            return QStringLiteral("cannot make the rpmbuild folders");
        QByteArray spec = "Name: " + name.toUtf8()
            + "\nVersion: 1.0\nRelease: 1\nSummary: test package\n"
              "License: MIT\nBuildArch: noarch\n%description\ntest package\n%install\n"
              "mkdir -p %{buildroot}/opt/tarvo-test\n"
              "echo hello > %{buildroot}/opt/tarvo-test/hello.txt\n";
        // The blob is random, so the bytes and digests of the large package differ from run to run
        // and cannot be compared with fixed values.
        if (payloadBytes > 0)
            spec += "head -c " + QByteArray::number(payloadBytes)
                + " /dev/urandom > %{buildroot}/opt/tarvo-test/blob\n";
        spec += "%files\n/opt/tarvo-test/hello.txt\n";
        // Must follow the same condition as the step that makes the blob: by default rpmbuild
        // fails on a listed file that is missing and on an installed file that is not listed.
        if (payloadBytes > 0)
            spec += "/opt/tarvo-test/blob\n";
        const QString specFile = top + QStringLiteral("/SPECS/") + name + QStringLiteral(".spec");
        if (!gpgtest::WriteFile(specFile, spec))
            return QStringLiteral("cannot write the rpmbuild .spec file");
        // _topdir and _tmppath keep the build inside the temporary folder instead of the user's
        // own rpmbuild tree. The w0 in the payload setting is gzip level 0, which stores without
        // compressing.
        const QString error = RunTool(QStringLiteral("rpmbuild"),
            { QStringLiteral("--define"), QStringLiteral("_topdir ") + top,
                QStringLiteral("--define"),
                QStringLiteral("_tmppath ") + top + QStringLiteral("/tmp"),
                QStringLiteral("--define"), QStringLiteral("_build_id_links none"),
                QStringLiteral("--define"), QStringLiteral("_binary_payload w0.gzdio"),
                QStringLiteral("--quiet"), QStringLiteral("-bb"), specFile });
        if (!error.isEmpty())
            return error;
        // The name follows from Version, Release and BuildArch in the spec above, as in
        // tiny-1.0-1.noarch.rpm; change them together.
        const QString built =
            top + QStringLiteral("/RPMS/noarch/") + name + QStringLiteral("-1.0-1.noarch.rpm");
        // QFile::copy() does not overwrite, so a target name can be used once.
        if (!QFile::copy(built, Path(target)))
            return QStringLiteral("rpmbuild made no ") + built;
        return QString();
    }

    // rpmsign changes the file in place, hence the copy first. The v3 flag adds the
    // header-and-payload signature to the header signature.
    QString Sign(const QString& source, const QString& target, bool v3, const QString& digest)
    {
        if (!QFile::copy(Path(source), Path(target)))
            return QStringLiteral("cannot copy ") + source;
        const QString home = m_home.Path(QString());
        QStringList arguments{ QStringLiteral("--define"), QStringLiteral("__gpg /usr/bin/gpg"),
            QStringLiteral("--define"), QStringLiteral("_gpg_path ") + home,
            QStringLiteral("--define"), QStringLiteral("_gpg_name ") + m_fingerprint,
            QStringLiteral("--define"), QStringLiteral("_gpg_digest_algo ") + digest,
            QStringLiteral("--addsign") };
        if (v3)
            arguments << QStringLiteral("--rpmv3");
        return RunTool(QStringLiteral("rpmsign"), arguments << Path(target), home);
    }

    gpgtest::GpgHome m_home;
    QTemporaryDir m_dir;
    QString m_fingerprint;
    // Empty means that all steps succeeded; otherwise the text of the first failure.
    QString m_error;
};

} // namespace rpmtest
