// The C entry points of the shared library, end to end: real files, real PKCS#7 signatures
// made by scripts/make-test-pki.sh (the test root added with addCA), real RPM packages and
// gpg signatures made at test time. Every text is
// released with free.
#include "blocks/SignClient/sv_lib.h"
#include "tests/signclient/RpmTestPackages.h"
#include "tests/support/TestPki.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>

using rpmtest::Packages;
using TarvoInstaller::Test::TestPki;
using TarvoInstaller::Test::WriteAll;

namespace {

// Keeps its own copy of the text, so a test can still compare it after the library's buffer has
// been released.
struct Outcome
{
    int status;
    std::string text;
};

// Takes ownership of the result: the text is copied first and freed afterwards, so call it once
// per result. A null text becomes "<null>", because a std::string must not be built from a null
// pointer; the comparison in the test then fails with a readable value.
Outcome Take(VerificationResult result)
{
    Outcome outcome{ result.status,
        result.text ? std::string(result.text) : std::string("<null>") };
    std::free(result.text);
    return outcome;
}

// The toUtf8 temporaries live until the end of the full expression, so both pointers stay valid
// during the library call. Storing constData() in a variable first would leave it dangling.
Outcome Check(const QString& file, const QString& signature, bool checkChain = true)
{
    return Take(verify_detached_x509(file.toUtf8().constData(), signature.toUtf8().constData(),
        checkChain));
}

// Shared by the fallback of InternalDetail and by the table of bad signature files; it starts
// right after the file name.
const char NotDer[] = ". File operation error: File format is not supported: "
                      "Signature file is not a valid DER-encrypted file";

// The detail after "Internal error occured while verifying <file>" of a status-5 case.
std::string InternalDetail(const std::string& name)
{
    if (name == "sha3")
        return ". Error during processing PKCS7 structure: File operation error: File format is "
               "not supported: "
               "Unknown object Numerical Identifier (NID) for hash algorithm";
    if (name == "no-signer")
        return ". File operation error: Invalid structure of the file: Signature is corrupted. "
               "Signature does not "
               "contain any signer information";
    if (name == "ecdsa")
        return ". Error during processing PKCS7 structure: Unsupported format of the public key";
    // Reached by "pem" and "trailing-byte". A new case with a null detail needs a branch above
    // unless it expects this same text.
    return NotDer;
}

class VerificationEntryPointsTest : public ::testing::Test
{
protected:
    // Runs once before the first test of the suite. The root has to be trusted before a case with
    // checkChain set can give status 0; an empty string from TrustRoot means that it worked.
    static void SetUpTestSuite()
    {
        TestPki& pki = TestPki::Get();
        ASSERT_TRUE(pki.IsValid());
        ASSERT_EQ(pki.TrustRoot(), "");
    }
    TestPki& Pki() { return TestPki::Get(); }
};

struct SignedCase
{
    // Also part of the data file's name and the key for InternalDetail, so it has to be unique in
    // the table.
    const char* name;
    QStringList options;
    bool checkChain;
    int status;
    // Null selects the "Internal error occured" wording, where the file name stands in the middle
    // of the text and not at its start.
    const char* detail; // after "<file>": the rest of the text
};

TEST_F(VerificationEntryPointsTest, SignaturesGiveTheirStatusAndText)
{
    // Several rows work as pairs. "foreign" and "foreign-unchained" use the same signer and differ
    // only in checkChain, which turns status 3 into 0. "two-signers" passes while
    // "second-signer-foreign" fails, so one good signer does not make up for a bad one. "no-eku"
    // passes but "server-auth-only" does not: a missing extended key usage is accepted, one
    // without code signing is refused. "expired" records that an expired signer certificate still
    // gives status 0.
    const SignedCase cases[] = {
        { "sha256", {}, true, 0, " is signed." },
        { "noattr", { "--noattr" }, true, 0, " is signed." },
        { "sha512", { "--md", "sha512" }, true, 0, " is signed." },
        { "sha1", { "--md", "sha1" }, true, 0, " is signed." },
        { "pss", { "--pss" }, true, 0, " is signed." },
        { "pss-noattr-sha384", { "--pss", "--noattr", "--md", "sha384" }, true, 0, " is signed." },
        { "two-signers", { "--signer", "codesign", "--signer", "noeku" }, true, 0, " is signed." },
        { "expired", { "--signer", "expired" }, true, 0, " is signed." },
        { "no-eku", { "--signer", "noeku" }, true, 0, " is signed." },
        { "foreign-unchained", { "--signer", "foreign" }, false, 0, " is signed." },
        { "foreign", { "--signer", "foreign" }, true, 3, " has invalid hash. " },
        { "second-signer-foreign", { "--signer", "codesign", "--signer", "foreign" }, true, 3,
            " has invalid hash. " },
        { "server-auth-only", { "--signer", "serverauth" }, true, 3,
            " has invalid hash. Signer certificate is not valid for code signing." },
        { "data-object", { "--data" }, true, 2,
            " has invalid signature. PKCS7 object is not signed: Data provided is not a "
            "signature" },
        { "no-certificates", { "--nocerts" }, true, 2,
            " has invalid signature. Signature does not contain certificate infoFile operation "
            "error: Invalid "
            "structure of the file: Signature is corrupted. Cannot get signer certificate public "
            "key" },
        { "no-signer", { "--certs-only" }, true, 5, nullptr },
        { "ecdsa", { "--signer", "ecdsa" }, true, 5, nullptr },
        { "pem", { "--pem" }, true, 5, nullptr },
        { "trailing-byte", { "--trailing-byte" }, true, 5, nullptr },
        { "sha3", { "--md", "sha3-256" }, true, 5, nullptr },
    };
    for (const SignedCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const QString file =
            Pki().MakeFile(QStringLiteral("data-%1.txt").arg(c.name), "manifest content\n");
        const QString signature = Pki().Sign(file, c.options);
        // The text is streamed into the status check below, so a wrong status also shows the
        // library's own explanation.
        const Outcome outcome = Check(file, signature, c.checkChain);
        EXPECT_EQ(outcome.status, c.status) << outcome.text;
        const std::string name = file.toStdString();
        if (c.detail)
            EXPECT_EQ(outcome.text, name + c.detail);
        else
            EXPECT_EQ(outcome.text,
                "Internal error occured while verifying " + name + InternalDetail(c.name));
    }
}

// The new content differs in one letter, "package" to "packagf", and keeps its length, so only the
// digest can give the change away.
TEST_F(VerificationEntryPointsTest, AChangedByteIsAnInvalidHash)
{
    const QString file = Pki().MakeFile("changed.txt", "{\"id\": \"package\"}\n");
    const QString signature = Pki().Sign(file);
    // Shows that the signature was good before the change; without this, a broken signing step
    // could pass for a detected modification.
    ASSERT_EQ(Check(file, signature).status, 0);
    // Overwrites the same path, so the file name in the expected text and the signature file both
    // stay as they were.
    ASSERT_TRUE(WriteAll(file, "{\"id\": \"packagf\"}\n"));
    const Outcome outcome = Check(file, signature);
    EXPECT_EQ(outcome.status, 3);
    EXPECT_EQ(outcome.text,
        file.toStdString() + " has invalid hash. Signature is corrupted. Message digest mismatch");
}

// Without signed attributes there is no stored message digest to compare, and the RSA signature
// covers the content directly. The same kind of change therefore ends in the same status 3 as
// above but with the text of the RSA check.
TEST_F(VerificationEntryPointsTest, AChangedByteWithoutSignedAttributesFailsTheRsaCheck)
{
    const QString file = Pki().MakeFile("changed-noattr.txt", "abc");
    const QString signature = Pki().Sign(file, { "--noattr" });
    ASSERT_TRUE(WriteAll(file, "abd"));
    const Outcome outcome = Check(file, signature);
    EXPECT_EQ(outcome.status, 3);
    EXPECT_EQ(outcome.text, file.toStdString() + " has invalid hash. RSA signature is not valid.");
}

TEST_F(VerificationEntryPointsTest, FilesAroundBlockBoundariesVerify)
{
    // Covers empty content, a single byte, both sides of 65536 and a longer file that is no
    // multiple of it: 200000 is 3 * 65536 + 3392.
    for (int size : { 0, 1, 65535, 65536, 65537, 200000 })
    {
        SCOPED_TRACE(size);
        QByteArray content(size, '\0');
        // Fills the file with varying bytes: index 0 gives 7, index 1 gives 38, and index 9 gives
        // 286, which is stored as 30. With constant bytes, data read from a wrong offset could go
        // unnoticed.
        for (int i = 0; i < size; ++i)
            content[i] = static_cast<char>(i * 31 + 7);
        const QString file = Pki().MakeFile(QStringLiteral("block-%1.bin").arg(size), content);
        const Outcome outcome = Check(file, Pki().Sign(file));
        EXPECT_EQ(outcome.status, 0) << outcome.text;
    }
}

TEST_F(VerificationEntryPointsTest, BadSignatureFilesAreRefused)
{
    const QString file = Pki().MakeFile("bad-signatures.txt", "content");
    struct BadCase
    {
        const char* name;
        QByteArray bytes;
        std::string expectedAfterFile; // prefix of the text after the file name
    };
    // The byte counts are passed explicitly because some of these inputs contain zero bytes, at
    // which a QByteArray built from a plain C string would stop. They leave out the literal's
    // closing zero, so a changed literal needs a new count.
    const BadCase cases[] = {
        { "empty", QByteArray(), NotDer },
        { "garbage", QByteArray("\x13\x37garbage that is no DER at all", 31), NotDer },
        { "indefinite-length", QByteArray("\x30\x80\x00\x00", 4), NotDer },
        { "truncated-element", QByteArray("\x30\x82\x01\x00\x02\x01", 6), NotDer },
        { "der-but-no-pkcs7", QByteArray("\x30\x03\x02\x01\x05", 5),
            ". Error during processing PKCS7 structure: Pkcs7 is corrupted:error:" },
    };
    for (const BadCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const QString signature = Pki().Path(QStringLiteral("bad-%1.sig").arg(c.name));
        ASSERT_TRUE(WriteAll(signature, c.bytes));
        const Outcome outcome = Check(file, signature);
        EXPECT_EQ(outcome.status, 5);
        const std::string expected =
            "Internal error occured while verifying " + file.toStdString() + c.expectedAfterFile;
        // Only the start is compared, since the last row's text goes on after "error:" with
        // details the test does not fix. A text shorter than expected is no problem for substr and
        // simply compares unequal.
        EXPECT_EQ(outcome.text.substr(0, expected.size()), expected) << outcome.text;
    }
}

TEST_F(VerificationEntryPointsTest, MissingFilesAreErrors)
{
    const QString file = Pki().MakeFile("present.txt", "content");
    const QString signature = Pki().Sign(file);
    const QString missing = Pki().Path("missing.txt");

    // A missing data file gives the "Could not verify" wording, which names both the file and the
    // signature.
    Outcome outcome = Check(missing, signature);
    EXPECT_EQ(outcome.status, 5);
    EXPECT_EQ(outcome.text,
        "Could not verify " + missing.toStdString() + " with signature " + signature.toStdString()
            + ": File operation error: File not found: Cannot get status for '"
            + missing.toStdString() + "': No such file or directory");

    // With the data file present and the signature missing, the status is again 5, but the text is
    // the "Internal error" one: it names the data file first and the missing path only in the
    // detail.
    outcome = Check(file, missing + ".sig");
    EXPECT_EQ(outcome.status, 5);
    EXPECT_EQ(outcome.text,
        "Internal error occured while verifying " + file.toStdString()
            + ". File operation error: File not found: Cannot get status for '"
            + missing.toStdString() + ".sig': No such file or directory");

    // Null paths must end in an ordinary error result and not in a crash. They are reported like
    // an empty file name, and the " with signature" part is left out.
    outcome = Take(verify_detached_x509(nullptr, nullptr, true));
    EXPECT_EQ(outcome.status, 5);
    EXPECT_EQ(outcome.text,
        "Could not verify : File operation error: File not found: Cannot get status for '': "
        "No such file or directory");
}

TEST_F(VerificationEntryPointsTest, AFolderAsSignatureIsRefused)
{
    const QString file = Pki().MakeFile("folder-signature.txt", "content");
    const QString folder = Pki().Path("a-folder.sig");
    ASSERT_TRUE(QDir().mkpath(folder));
    // The path exists, so the "File not found" text of the previous test does not apply. Only a
    // fragment of the message is checked, and the whole text is printed if it is absent.
    const Outcome outcome = Check(file, folder);
    EXPECT_EQ(outcome.status, 5);
    EXPECT_NE(outcome.text.find("was not open"), std::string::npos) << outcome.text;
}

TEST_F(VerificationEntryPointsTest, AddCaRefusesWhatIsNoCertificate)
{
    struct Case
    {
        const char* pem;
        const char* error;
    };
    // The first two rows hold text that yields no certificate, one without and one with the PEM
    // frame. The empty and the null string share a different message, so null is treated like
    // empty input.
    const Case cases[] = {
        { "not a certificate", "Error during processing PKCS7 structure: Incorrect certificate." },
        { "-----BEGIN CERTIFICATE-----\nAAAA\n-----END CERTIFICATE-----\n",
            "Error during processing PKCS7 structure: Incorrect certificate." },
        { "", "Error during processing PKCS7 structure: Cannot write to BIO object." },
        { nullptr, "Error during processing PKCS7 structure: Cannot write to BIO object." },
    };
    for (const Case& c : cases)
    {
        // Preset to a value that no row expects, so a call that returned 0 without setting the
        // error would be noticed.
        std::string error = "unchanged";
        EXPECT_EQ(addCA(c.pem, error), 0);
        EXPECT_EQ(error, c.error);
    }
    std::string error;
    // SetUpTestSuite has already trusted this root, so this call adds it a second time and must
    // still return 1.
    EXPECT_EQ(addCA(Pki().Certificate("root").c_str(), error), 1)
        << "a certificate already present is no failure";
}

// The OpenPGP entry points over real RPM packages and gpg signatures made at test time.
class OpenPgpEntryPointsTest : public ::testing::Test
{
protected:
    // Checks once that the packages and keys could be made, since the tests below depend on them.
    static void SetUpTestSuite() { ASSERT_TRUE(Packages::Get().IsValid()); }
    static Packages& Rpms() { return Packages::Get(); }
    static std::string Key() { return Rpms().KeyFile().toStdString(); }
    static std::string OtherKey() { return Rpms().OtherKeyFile().toStdString(); }
    // gpg output of the signing key over a new file with the content.
    static QString SignedWith(const QString& name, const QByteArray& content,
        const QStringList& options)
    {
        // Write creates the input and gpg's output goes beside it with ".out" added. The returned
        // path is that output: the complete signed text for --clearsign, only the signature for
        // --detach-sign.
        const QString file = Rpms().Write(name, content);
        return Rpms().Home().Sign(Rpms().Fingerprint(), file, file + QStringLiteral(".out"),
            options);
    }
};

Outcome Verify(const QString& file, const std::string& key)
{
    return Take(verify(file.toUtf8().constData(), key.c_str()));
}

TEST_F(OpenPgpEntryPointsTest, VerifyGivesEachPackageAndTextItsStatus)
{
    // Flips the lowest bit of the last byte, which lies in the payload at the end of the package.
    // Size and headers stay intact, so the failure has to come from the hash over the payload.
    QByteArray damaged = Rpms().Bytes("signed.rpm");
    damaged[damaged.size() - 1] = static_cast<char>(damaged[damaged.size() - 1] ^ 1);
    const QString clearSigned =
        SignedWith("clear.txt", "first line\nsecond line\n", { "--clearsign" });
    // The full text is before + file + after. Most rows leave "before" empty; the status 5 rows
    // fill it because their message begins ahead of the file name. "header signature only" must
    // give neither 0 nor 1: the package carries a signature, but not one over header and payload.
    // "other key" uses the same package as the first row, so its status 2 is due to the key alone.
    const struct
    {
        const char* name;
        QString file;
        bool otherKey;
        int status;
        std::string after; // text after the file name
        std::string before; // text before the file name
    } cases[] = {
        { "signed package", Rpms().Package("signed.rpm"), false, 0, " is signed.", "" },
        { "large package", Rpms().Package("large.rpm"), false, 0, " is signed.", "" },
        { "unsigned package", Rpms().Package("unsigned.rpm"), false, 1, " is not signed.", "" },
        { "header signature only", Rpms().Package("header-only.rpm"), false, 5,
            ". The package does not contain PGP signature over its header and payload.",
            "Logic error occured while verifying " },
        { "changed payload", Rpms().Write("damaged.rpm", damaged), false, 3,
            " has invalid hash. Invalid value of MD5 hash", "" },
        { "other key", Rpms().Package("signed.rpm"), true, 2,
            " has invalid signature. RSA signature is not valid.  The file was signed with a "
            "different PGP certificate",
            "" },
        { "truncated package", Rpms().Write("short.rpm", QByteArray("\xED\xAB\xEE\xDB\x03\x00", 6)),
            false, 5,
            ". File operation error: Invalid structure of the file: File is too small to have RPM "
            "format",
            "Internal error occured while verifying " },
        { "clear-signed text", clearSigned, false, 0, " is signed.", "" },
        { "plain text", Rpms().Write("plain.txt", "no signature here\n"), false, 1,
            " is not signed.", "" },
        { "binary file", Rpms().Write("binary.bin", QByteArray("\x00\x01\x02\x03\xFF\xFE\x00", 7)),
            false, 6, " has unknown file format.", "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Outcome outcome = Verify(c.file, c.otherKey ? OtherKey() : Key());
        EXPECT_EQ(outcome.status, c.status) << outcome.text;
        EXPECT_EQ(outcome.text, c.before + c.file.toStdString() + c.after);
    }
}

TEST_F(OpenPgpEntryPointsTest, VerifyNamesTheKeyWhenItFails)
{
    const std::string missing = Rpms().Path("missing.rpm").toStdString();
    // The package path is missing while the key file exists; the text names both.
    Outcome outcome = Verify(QString::fromStdString(missing), Key());
    EXPECT_EQ(outcome.status, 5);
    EXPECT_EQ(outcome.text,
        "Could not verify " + missing + " with public key " + Key()
            + ": File operation error: File not found: Cannot get status for '" + missing
            + "': No such file or directory");

    // Now the key file is the missing one. The package is named as the file being verified, and
    // the key path appears only in the detail.
    const std::string noKey = Rpms().Path("no-key.asc").toStdString();
    const QString package = Rpms().Package("signed.rpm");
    outcome = Verify(package, noKey);
    EXPECT_EQ(outcome.status, 5);
    EXPECT_EQ(outcome.text,
        "Internal error occured while verifying " + package.toStdString()
            + ". File operation error: File not found: Cannot get status for '" + noKey
            + "': No such file or directory");

    // An empty file exists but has no content to tell its format from, so it is an error with
    // status 5 and not "unknown file format" with status 6.
    const QString empty = Rpms().Write("empty.txt", QByteArray());
    outcome = Verify(empty, Key());
    EXPECT_EQ(outcome.status, 5);
    EXPECT_EQ(outcome.text,
        "Could not verify " + empty.toStdString() + " with public key " + Key()
            + ": File operation error: Can't read: " + empty.toStdString());

    // As with verify_detached_x509, null arguments are reported like empty names, here without the
    // " with public key" part.
    outcome = Take(verify(nullptr, nullptr));
    EXPECT_EQ(outcome.status, 5);
    EXPECT_EQ(outcome.text,
        "Could not verify : File operation error: File not found: Cannot get status for '': "
        "No such file or directory");
}

// Both threads check the same package at the same time, one with the right key and one with the
// other key. If a call used key state left by the other thread, a status 0 would turn up where 2
// is expected, or the reverse.
TEST_F(OpenPgpEntryPointsTest, ConcurrentChecksWithDifferentKeysKeepTheirOwnKey)
{
    const QString package = Rpms().Package("signed.rpm");
    // Each thread counts in its own element, so no lock is needed; the counts are read only after
    // both joins.
    int wrong[2] = { 0, 0 };
    auto run = [&](int index, const std::string& key, int expected) {
        for (int i = 0; i < 25; ++i)
        {
            if (Verify(package, key).status != expected)
                ++wrong[index];
        }
    };
    // std::thread copies the lambda and the key strings, but the lambda refers to package and
    // wrong by reference. Both threads must therefore be joined before this function returns.
    std::thread right(run, 0, Key(), 0);
    std::thread other(run, 1, OtherKey(), 2);
    right.join();
    other.join();
    EXPECT_EQ(wrong[0], 0);
    EXPECT_EQ(wrong[1], 0);
}

TEST_F(OpenPgpEntryPointsTest, VerifyDetachedChecksGpgSignatures)
{
    const QString binary = SignedWith("detached.bin", "payload bytes\n", { "--detach-sign" });
    const QString armoured =
        SignedWith("detached-armoured.txt", "text\n", { "--detach-sign", "--armor" });
    // The data files that SignedWith wrote under these names; the signatures are the separate
    // ".out" files.
    const QString data = Rpms().Path("detached.bin");
    const QString armouredData = Rpms().Path("detached-armoured.txt");
    // Same length as the signed content with the last letter changed, "bytes" to "bytez".
    const QString changed = Rpms().Write("detached-changed.bin", "payload bytez\n");
    // Changed data and a wrong key give the same status 2 and the same text here, unlike verify,
    // which reports 3 for a changed payload and 2 for another key.
    const struct
    {
        const char* name;
        QString file;
        QString signature;
        std::string key;
        int status;
        std::string after;
    } cases[] = {
        { "binary signature", data, binary, Key(), 0, " is signed." },
        { "armoured signature", armouredData, armoured, Key(), 0, " is signed." },
        { "changed data", changed, binary, Key(), 2, " has invalid signature. " },
        { "other key", data, binary, OtherKey(), 2, " has invalid signature. " },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Outcome outcome = Take(verify_detached(c.file.toUtf8().constData(),
            c.signature.toUtf8().constData(), c.key.c_str()));
        EXPECT_EQ(outcome.status, c.status) << outcome.text;
        EXPECT_EQ(outcome.text, c.file.toStdString() + c.after);
    }

    const std::string missing = Rpms().Path("missing.sig").toStdString();
    // With a missing signature the message lists data, signature and key, so a caller sees the
    // three paths that were used.
    const Outcome outcome =
        Take(verify_detached(data.toUtf8().constData(), missing.c_str(), Key().c_str()));
    EXPECT_EQ(outcome.status, 5);
    EXPECT_EQ(outcome.text,
        "Could not verify " + data.toStdString() + " with signature " + missing
            + " with public key " + Key()
            + ": File operation error: File not found: Cannot get status for '" + missing
            + "': No such file or directory");
}

} // namespace
