/*
 * Verifies detached signatures of files that are written and signed during the test run. The suite
 * first makes the test root trusted, then each test builds its files through the shared TestPki
 * and compares the verdict, the state flags and the log lines. The refused cases also ask the
 * verification library directly, because its status and text decide what Signature logs.
 */
#include "core/utils/Signature.h"
#include "blocks/SignClient/sv_lib.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestPki.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace TarvoInstaller;
using Core::Utils::Signature;
using Core::Utils::SignatureStateFlag;
using TarvoInstaller::Test::LogCapture;
using TarvoInstaller::Test::TestPki;
using TarvoInstaller::Test::WriteAll;
using Entries = std::vector<std::string>;

namespace {

// Files signed by the project's test PKI; its root is trusted for this process only.
class SignatureTest : public ::testing::Test
{
protected:
    // Runs once before the first test of the fixture; the signatures can be accepted only after
    // the root is trusted.
    static void SetUpTestSuite()
    {
        TestPki& pki = TestPki::Get();
        ASSERT_TRUE(pki.IsValid());
        ASSERT_EQ(pki.TrustRoot(), "");
    }

    static TestPki& Pki() { return TestPki::Get(); }

    // Verifies with and without a state, which must agree; returns the state.
    static int Check(const QString& path, const QString& signaturePath, bool expected)
    {
        QFlags<SignatureStateFlag> state = SignatureStateFlag::CertificateValid; // cleared on entry
        // Two verifications per call mean that every log line is written twice, which is why the
        // callers expect pairs of equal entries.
        EXPECT_EQ(Signature::Verify(path, signaturePath, &state), expected);
        EXPECT_EQ(Signature::Verify(path, signaturePath, nullptr), expected);
        return static_cast<int>(state);
    }

    static std::string S(const QString& text) { return text.toStdString(); }
};

} // namespace

TEST_F(SignatureTest, SignatureFileName)
{
    EXPECT_EQ(Signature::GetFileName(QString()), QString());
    // The suffix is appended to the whole name and replaces nothing, even when the name already
    // ends in ".sig"; an empty name stays empty.
    EXPECT_EQ(Signature::GetFileName(QStringLiteral("dir/packagemanifest.json")),
        QStringLiteral("dir/packagemanifest.json.sig"));
    EXPECT_EQ(Signature::GetFileName(QStringLiteral("already.sig")),
        QStringLiteral("already.sig.sig"));
}

TEST_F(SignatureTest, FileSignedUnderTrustedRootIsAccepted)
{
    // The second name has a space and a letter outside ASCII, so the path must survive its
    // conversion to bytes.
    for (const char* name : { "manifest.json", "mañana manifest.json" })
    {
        SCOPED_TRACE(name);
        const QString file = Pki().MakeFile(QString::fromUtf8(name), "{\"type\": \"package\"}\n");
        ASSERT_FALSE(Pki().Sign(file).isEmpty());
        LogCapture capture;
        QFlags<SignatureStateFlag> state;
        // This form takes no signature path and uses the ".sig" file next to the signed one.
        EXPECT_TRUE(Signature::Verify(file, &state));
        EXPECT_EQ(static_cast<int>(state), 0x3D);
        EXPECT_EQ(capture.Entries(),
            (Entries{ "MESSAGE : Signature for '" + S(file) + "' is valid." }));
    }
}

TEST_F(SignatureTest, ExpiredSignerIsStillAccepted)
{
    // Validity periods are not checked: signatures outlive their certificates.
    const QString file = Pki().MakeFile("old.json", "{}");
    ASSERT_FALSE(Pki().Sign(file, { "--signer", "expired" }).isEmpty());
    // The state equals that of a signer still within its period, so expiry leaves no trace in the
    // flags.
    EXPECT_EQ(Check(file, Signature::GetFileName(file), true), 0x3D);
}

TEST_F(SignatureTest, MissingFiles)
{
    const QString signedFile = Pki().MakeFile("present.json", "{}");
    const QString signature = Pki().Sign(signedFile);
    ASSERT_FALSE(signature.isEmpty());
    const QString missing = Pki().Path("missing.json");
    const QString orphan = Pki().Path("orphan.json");
    // A real signature lies beside a file that was never created, so only the signed file is
    // missing.
    ASSERT_TRUE(QFile::copy(signature, orphan + ".sig"));
    const QString unsignedFile = Pki().MakeFile("unsigned.json", "{}");

    struct Row
    {
        const char* name;
        QString file;
        int state;
        std::string entry;
    };
    // The states add up from what is found: 0x1 with both files missing, 0x8 more when the
    // signature exists (0x9), 0x4 more when the file exists (0x5). When both files are missing,
    // only the signed file is reported.
    const std::vector<Row> rows = {
        { "signed file missing", orphan, 0x9,
            "WARNING : File '" + S(orphan) + "' does not exist." },
        { "both missing", missing, 0x1, "WARNING : File '" + S(missing) + "' does not exist." },
        { "unsigned", unsignedFile, 0x5,
            "ERROR : Signature file '" + S(unsignedFile) + ".sig' does not exist" },
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        LogCapture capture;
        EXPECT_EQ(Check(row.file, Signature::GetFileName(row.file), false), row.state);
        EXPECT_EQ(capture.Entries(), (Entries{ row.entry, row.entry }));
    }
}

TEST_F(SignatureTest, RefusedSignatures)
{
    const QString changed = Pki().MakeFile("changed.json", "{\"version\": \"1.0\"}");
    ASSERT_FALSE(Pki().Sign(changed).isEmpty());
    // The new content has the same length as the signed one, so the size alone could not reveal
    // the change.
    ASSERT_TRUE(WriteAll(changed, "{\"version\": \"6.6\"}"));

    const QString foreign = Pki().MakeFile("foreign.json", "{}");
    ASSERT_FALSE(Pki().Sign(foreign, { "--signer", "foreign" }).isEmpty());

    const QString pem = Pki().MakeFile("pem.json", "{}");
    ASSERT_FALSE(Pki().Sign(pem, { "--pem" }).isEmpty());

    const QString data = Pki().MakeFile("data.json", "{}");
    ASSERT_FALSE(Pki().Sign(data, { "--data" }).isEmpty());

    const QString garbage = Pki().MakeFile("garbage.json", "{}");
    ASSERT_TRUE(WriteAll(garbage + ".sig", "not a signature"));

    // A signature of other content, given explicitly.
    const QString other = Pki().MakeFile("other.json", "other content");
    const QString otherSignature = Pki().Sign(other);
    const QString target = Pki().MakeFile("target.json", "target content");

    struct Row
    {
        const char* name;
        QString file;
        QString signature;
        int status; // the library's answer
    };
    // Status 3 covers a content mismatch as well as an untrusted root, and 5 a signature that
    // cannot be read as DER; 2 stands apart because it is logged differently.
    const std::vector<Row> rows = {
        { "changed after signing", changed, changed + ".sig", 3 },
        { "signed under a foreign root", foreign, foreign + ".sig", 3 },
        { "PKCS#7 data, not signed data", data, data + ".sig", 2 },
        { "PEM instead of DER", pem, pem + ".sig", 5 },
        { "not a signature", garbage, garbage + ".sig", 5 },
        { "signature of other content", target, otherSignature, 3 },
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        // The library's own text is what the error line quotes.
        const VerificationResult library = verify_detached_x509(row.file.toUtf8().constData(),
            row.signature.toUtf8().constData(), true);
        // The text may be null and belongs to the caller: it is copied first, then released with
        // free.
        const std::string details = library.text ? library.text : "";
        std::free(library.text);
        ASSERT_EQ(library.status, row.status) << details;

        LogCapture capture;
        // Both files exist, so the state is 0x1 + 0x4 + 0x8 = 0xD; the further 0x30 in the 0x3D of
        // an accepted file is missing, whatever the reason for the refusal.
        EXPECT_EQ(Check(row.file, row.signature, false), 0xD);
        // Status 2 gives a warning without code or details, any other status here an error quoting
        // both. The two spaces before "with code" are part of the real message and must match.
        const std::string expected = row.status == 2
            ? "WARNING : Invalid signature for file '" + S(row.file) + "'."
            : "ERROR : Signature verification for file '" + S(row.file) + "' failed  with code "
                + std::to_string(row.status) + ". Details provided: '" + details + "'";
        EXPECT_EQ(capture.Entries(), (Entries{ expected, expected }));
    }
}
