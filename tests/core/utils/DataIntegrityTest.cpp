/*
 * Verifies file checksums against known digests, through both forms of VerifyFileChecksum and the
 * hash functions beneath them. The list form picks one checksum and turns failures into false plus
 * a log entry, whereas the single form takes an algorithm and a text and throws when the file is
 * missing. Most cases write a small temporary file holding "abc", whose digests are the constants
 * below, and compare the result and the log text.
 */
#include "core/utils/DataIntegrity.h"
#include "core/CoreException.h"
#include "core/utils/Hash.h"
#include "datamodel/CheckSum.h"
#include "tests/support/FileHelpers.h"
#include "tests/support/LogCapture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace TarvoInstaller;
using TarvoInstaller::Test::LogCapture;
using namespace TarvoInstaller::Core::Utils;
using Core::ChecksumAlgorithm;
using DataModel::CheckSum;

namespace {

// Digest in lower case, as the hash code produces it; tests that need the other case call toUpper.
const QString abc256 =
    QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
const QString abc384 = QStringLiteral("cb00753f45a35e8bb5a03d699ac65007272c32ab0eded1631a8b605a43ff"
                                      "5bed8086072ba1e7cc2358baeca134c825a7");
const QString abc512 =
    QStringLiteral("ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a"
                   "836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f");
// Far shorter than a digest of these algorithms, so it cannot match whatever the file contains.
const QString wrong = QStringLiteral("00ff");

// Builds a filled CheckSum in one expression, so that table rows can list them inline. The
// algorithm is not checked, which lets a row pass a value outside the enumeration.
CheckSum Sum(ChecksumAlgorithm algorithm, const QString& value)
{
    CheckSum sum;
    sum.SetAlgorithm(algorithm);
    sum.SetValue(value);
    return sum;
}

QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& content)
{
    const QString path = dir.filePath(name);
    // The full qualification is needed: the plain name would find this function, which takes
    // different arguments, and not the shared helper.
    TarvoInstaller::Test::WriteFile(path, content);
    return path;
}

} // namespace

TEST(DataIntegrityTest, ChecksumToVerifyIsFirstOfStrongest)
{
    struct Row
    {
        std::vector<ChecksumAlgorithm> algorithms;
        int expected; // position; -1 for the end
    };
    using A = ChecksumAlgorithm;
    // Strength decides before position, and position decides among equals. With sha256, sha512,
    // sha512 the answer is 1: the sha512 at 1 beats the sha256 at 0, and the equal one at 2 does
    // not replace it.
    const std::vector<Row> rows = {
        { {}, -1 },
        { { A::sha256 }, 0 },
        { { A::sha256, A::sha512, A::sha512 }, 1 },
        { { A::sha384, A::sha256 }, 0 },
        { { A::sha256, A::sha384, A::sha256 }, 1 },
        { { A::sha512, A::sha384, A::sha512 }, 0 },
    };
    for (const Row& row : rows)
    {
        QVector<CheckSum> sums;
        for (const A algorithm : row.algorithms)
            sums.append(Sum(algorithm, wrong));
        const auto chosen = GetChecksumToVerify(sums);
        // The result is an iterator into sums itself, so it can be compared with positions in that
        // vector. cbegin and cend are used because they do not detach the Qt container, which
        // could move its data. An empty list gives cend.
        EXPECT_EQ(row.expected < 0 ? sums.cend() : sums.cbegin() + row.expected, chosen);
    }
}

TEST(DataIntegrityTest, AlgorithmMapping)
{
    EXPECT_EQ(AsQtHashAlgorithm(ChecksumAlgorithm::sha256), QCryptographicHash::Sha256);
    EXPECT_EQ(AsQtHashAlgorithm(ChecksumAlgorithm::sha384), QCryptographicHash::Sha384);
    EXPECT_EQ(AsQtHashAlgorithm(ChecksumAlgorithm::sha512), QCryptographicHash::Sha512);
    try
    {
        // The cast makes a value that the mapping does not know. It must end in an exception with
        // the number in its text, not in some default algorithm.
        AsQtHashAlgorithm(static_cast<ChecksumAlgorithm>(3));
        FAIL() << "no exception";
    }
    catch (const Core::CoreException& e)
    {
        EXPECT_EQ(e.GetReason(),
            QStringLiteral("<AsQtHashAlgorithm>: Checksum algorithm 3 is not supported."));
    }
}

TEST(DataIntegrityTest, ListFormTable)
{
    QTemporaryDir dir;
    const QString file = WriteFile(dir, "payload.bin", "abc");
    const QString missing = dir.filePath("missing.bin");
    const std::string f = file.toStdString();
    const std::string m = missing.toStdString();
    using A = ChecksumAlgorithm;

    struct Row
    {
        const char* name;
        QString path;
        QVector<CheckSum> sums;
        bool result;
        std::string lastEntry;
    };
    // The rows also fix the order of the checks. A missing file is refused even with an empty
    // list, while an existing file with an empty list passes with a warning. An unsupported
    // algorithm or a failing read raises an exception further down, which this form catches and
    // logs as an ERROR with the reason.
    const std::vector<Row> rows = {
        { "no checksum listed", file, {}, true,
            "WARNING : <VerifyFileChecksum>: Cannot verify checksum for '" + f
                + "': no integrity checkers present in manifest." },
        { "no checksum listed, file missing", missing, {}, false,
            "WARNING : <VerifyFileChecksum>: file '" + m + "' does not exist." },
        { "missing file", missing, { Sum(A::sha256, abc256) }, false,
            "WARNING : <VerifyFileChecksum>: file '" + m + "' does not exist." },
        { "sha256 correct", file, { Sum(A::sha256, abc256) }, true,
            "MESSAGE : <VerifyFileChecksum>: Checksum of the file '" + f + "' is correct." },
        { "sha384 correct", file, { Sum(A::sha384, abc384) }, true,
            "MESSAGE : <VerifyFileChecksum>: Checksum of the file '" + f + "' is correct." },
        { "upper case matches", file, { Sum(A::sha512, abc512.toUpper()) }, true,
            "MESSAGE : <VerifyFileChecksum>: Checksum of the file '" + f + "' is correct." },
        { "first strongest decides, weak wrong one ignored", file,
            { Sum(A::sha256, wrong), Sum(A::sha512, abc512), Sum(A::sha512, wrong) }, true,
            "MESSAGE : <VerifyFileChecksum>: Checksum of the file '" + f + "' is correct." },
        { "first strongest wrong", file, { Sum(A::sha512, wrong), Sum(A::sha512, abc512) }, false,
            "WARNING : <VerifyFileChecksum>: Checksum of the file '" + f + "' is not correct." },
        { "prefix of the digest", file, { Sum(A::sha256, abc256.left(63)) }, false,
            "WARNING : <VerifyFileChecksum>: Checksum of the file '" + f + "' is not correct." },
        { "unsupported algorithm", file, { Sum(static_cast<A>(7), abc256) }, false,
            "ERROR : File '" + f
                + "' checksum verification failed. Reason: <AsQtHashAlgorithm>: Checksum algorithm "
                  "7 is not supported." },
        { "folder cannot be read", dir.path(), { Sum(A::sha256, abc256) }, false,
            "ERROR : File '" + dir.path().toStdString()
                + "' checksum verification failed. Reason: Checksum calculation failed. Unable to "
                  "open file for reading." },
    };
    // A fresh capture per row keeps the entries apart. Just the last one is compared, since other
    // entries may come before the verdict.
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        LogCapture capture;
        EXPECT_EQ(VerifyFileChecksum(row.path, row.sums), row.result);
        const std::vector<std::string> entries = capture.Entries();
        ASSERT_FALSE(entries.empty());
        EXPECT_EQ(entries.back(), row.lastEntry);
    }
}

TEST(DataIntegrityTest, SingleFormComparesWholeTextsAndLogsDigest)
{
    QTemporaryDir dir;
    const QString file = WriteFile(dir, "payload.bin", "abc");
    LogCapture capture;
    EXPECT_TRUE(VerifyFileChecksum(file, ChecksumAlgorithm::sha256, abc256.toUpper()));
    // Case is ignored but nothing is trimmed: one trailing blank makes the texts differ.
    EXPECT_FALSE(VerifyFileChecksum(file, ChecksumAlgorithm::sha256, abc256 + " "));
    // The first entry belongs to the first call. It shows the calculated digest in lower case and
    // the expected one exactly as it was passed in.
    EXPECT_EQ(capture.Entries().front(),
        "DEBUG : <VerifyFileChecksum>: '" + file.toStdString() + "' checksum is '"
            + abc256.toStdString() + "', expected checksum: '" + abc256.toUpper().toStdString()
            + "'.");
}

TEST(DataIntegrityTest, SingleFormThrowsForMissingFile)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath("missing");
    try
    {
        // The list form answers false for a missing file; this one throws, and the exception
        // carries the path separately from the reason.
        VerifyFileChecksum(missing, ChecksumAlgorithm::sha256, abc256);
        FAIL() << "no exception";
    }
    catch (const Core::IO::FileNotFoundException& e)
    {
        EXPECT_EQ(e.GetReason(), QStringLiteral("Cannot check checksum of non-existing file."));
        EXPECT_EQ(e.GetFile(), missing);
    }
}

TEST(DataIntegrityTest, DigestsOfRealFiles)
{
    QTemporaryDir dir;
    const QString empty = WriteFile(dir, "empty", QByteArray());
    EXPECT_EQ(Core::Crypto::FileHashAsString(empty, QCryptographicHash::Sha256),
        QStringLiteral("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"));
    // Content larger than one read block, compared with an in-memory digest.
    QByteArray content;
    // The values repeat every 251 bytes, a prime, so blocks of a power-of-two size differ from
    // their neighbours and a repeated or swapped block would change the digest. The 17 extra bytes
    // make the length odd, so such blocks cannot divide it evenly and the last read is short.
    for (int i = 0; i < 3 * 1024 * 1024 + 17; ++i)
        content.append(static_cast<char>(i * 31 % 251));
    const QString large = WriteFile(dir, "large", content);
    // OpenSSL's digests and, for Keccak, Qt's own code.
    for (const auto algorithm : { QCryptographicHash::Md5, QCryptographicHash::Sha1,
             QCryptographicHash::Sha256, QCryptographicHash::Sha384, QCryptographicHash::Sha512,
             QCryptographicHash::Sha3_256, QCryptographicHash::Keccak_256 })
    {
        SCOPED_TRACE(static_cast<int>(algorithm));
        EXPECT_EQ(Core::Crypto::FileHash(large, algorithm),
            QCryptographicHash::hash(content, algorithm));
    }
    // Each byte takes two lower-case digits with the leading zero kept, so 10 becomes "0a" and 255
    // becomes "ff".
    EXPECT_EQ(Core::Crypto::HashToHexString({ 10, 255 }), "0aff");
    EXPECT_EQ(Core::Crypto::HashToHexString({}), "");
}

// What an ordinary user sees: a file without read permission. Root reads every file, so
// this case runs in the unprivileged run of this executable.
TEST(DataIntegrityTest, UnreadableFileIsRefused)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every file; checked by the unprivileged run";
    QTemporaryDir dir;
    const QString file = WriteFile(dir, "secret", "abc");
    // The file still exists, so it passes the existence check and fails later, when it is opened
    // for reading.
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::WriteOwner));
    LogCapture capture;
    EXPECT_FALSE(
        VerifyFileChecksum(file, QVector<CheckSum>{ Sum(ChecksumAlgorithm::sha256, abc256) }));
    EXPECT_EQ(capture.Entries().back(),
        "ERROR : File '" + file.toStdString()
            + "' checksum verification failed. Reason: Checksum calculation failed. Unable to open "
              "file for reading.");
}
