// The RPM signer over real packages built and signed at test time, and over damaged and
// hand-made packages.
#include "blocks/SignClient/RpmSigner.h"
#include "blocks/SignClient/Base.h"
#include "blocks/SignClient/CertificateManager.h"
#include "blocks/SignClient/Digest.h"
#include "blocks/SignClient/DigestBase.h"
#include "blocks/SignClient/Exceptions.h"
#include "blocks/SignClient/FileHelper.h"
#include "blocks/SignClient/RpmSignature.h"
#include "tests/signclient/ExpectThrow.h"
#include "tests/signclient/RpmTestPackages.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using rpmtest::Layout;
using rpmtest::Packages;

namespace {

struct Outcome
{
    ProcessingResult result;
    std::string text;
};

// Runs one package through a fresh signer with the given key file, without writing a copy.
Outcome Process(const QString& path, const QString& key, bool verifyFlag = true)
{
    // The path lives in a shared instance and would carry over from an earlier test, so it is set
    // on each call.
    CertificateManager::GetInstance()->SetPgpPublicKeyFilePath(key.toStdString());
    RpmSigner signer;
    signer.SetInputFile(new FileHelper(path.toStdString()));
    // The text starts with a marker, so that a test can tell an untouched text from one that was
    // written or extended.
    Outcome outcome{ ProcessingResult::InternalError, "unchanged" };
    outcome.result = signer.Process(verifyFlag, false, false, outcome.text);
    return outcome;
}

class RpmSignerTest : public ::testing::Test
{
protected:
    // The packages are shared, so their validity is checked once for the suite instead of in each
    // test.
    static void SetUpTestSuite() { ASSERT_TRUE(Packages::Get().IsValid()); }
    Packages& Rpms() { return Packages::Get(); }
};

TEST_F(RpmSignerTest, RealPackagesGiveTheirResults)
{
    const std::string noPayloadSignature =
        "The package does not contain PGP signature over its header and payload.";
    const struct
    {
        const char* package;
        // Verifies against a key file that lacks the signer's key. The package itself is intact,
        // so the result must be an invalid signature and not an invalid hash.
        bool otherKey;
        ProcessingResult result;
        std::string text;
    } cases[] = {
        { "signed.rpm", false, ProcessingResult::Signed, "unchanged" },
        { "signed-sha1.rpm", false, ProcessingResult::Signed, "unchanged" },
        { "signed-sha512.rpm", false, ProcessingResult::Signed, "unchanged" },
        { "large.rpm", false, ProcessingResult::Signed, "unchanged" },
        { "unsigned.rpm", false, ProcessingResult::NotSigned, "unchanged" },
        { "header-only.rpm", false, ProcessingResult::NoPgpPayloadSignature, noPayloadSignature },
        { "signed.rpm", true, ProcessingResult::InvalidSignature,
            "RSA signature is not valid. unchanged The file was signed with a different PGP "
            "certificate" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.package) + (c.otherKey ? " other key" : ""));
        const Outcome outcome = Process(Rpms().Package(c.package),
            c.otherKey ? Rpms().OtherKeyFile() : Rpms().KeyFile());
        EXPECT_EQ(outcome.result, c.result) << outcome.text;
        EXPECT_EQ(outcome.text, c.text);
    }
    EXPECT_EQ(Process(Rpms().Package("signed.rpm"), Rpms().BinaryKeyFile(), false).result,
        ProcessingResult::Signed)
        << "the verify flag is not consulted; a binary key reads like an armoured one";
}

// The digests to compute depend on the hash algorithm named in the header signature. A package
// without a signature falls back to SHA1.
TEST_F(RpmSignerTest, DigestSlotsFollowTheHeaderSignatureAlgorithm)
{
    const struct
    {
        const char* package;
        soapWrap::HashAlgorithm algorithm;
        // Tells whether slots 2 and 5 hold a separate SHA1. With SHA1 as the signature algorithm,
        // slots 1 and 4 already are SHA1 and the extra ones stay null.
        bool extraSha1;
    } cases[] = {
        { "signed.rpm", soapWrap::SHA256, true },
        { "signed-sha512.rpm", soapWrap::SHA512, true },
        { "signed-sha1.rpm", soapWrap::SHA1, false },
        { "unsigned.rpm", soapWrap::SHA1, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.package);
        RpmSigner signer;
        signer.SetInputFile(new FileHelper(Rpms().Package(c.package).toStdString()));
        unsigned long offset = 0;
        // ParseSignature must run first: it returns a signature object that the caller owns, and
        // sets the offset PassDigestsToSignature starts from.
        const std::unique_ptr<RpmSignature> signature(signer.ParseSignature(offset, false));
        EXPECT_EQ(offset,
            static_cast<unsigned long>(
                rpmtest::LayoutOf(Rpms().Bytes(c.package)).mainHeaderOffset));
        signer.PassDigestsToSignature(signature.get(), offset, false);
        // Slots 0 and 3 have fixed algorithms, SHA1 and MD5; slots 1 and 4 follow the signature.
        const soapWrap::HashAlgorithm expected[6] = { soapWrap::SHA1, c.algorithm, soapWrap::SHA1,
            soapWrap::MD5, c.algorithm, soapWrap::SHA1 };
        for (int slot = 0; slot < 6; ++slot)
        {
            SCOPED_TRACE(slot);
            DigestBase* digest = signature->GetDigest(slot);
            if ((slot == 2 || slot == 5) && !c.extraSha1)
            {
                EXPECT_EQ(digest, nullptr);
                continue;
            }
            // Stops the test on a null digest, which the next line would dereference.
            ASSERT_NE(digest, nullptr);
            EXPECT_EQ(digest->GetType(), expected[slot]);
        }
    }
}

// Damage applied to a copy of a real package.
struct Damage
{
    const char* name;
    const char* package;
    // Edits the bytes in place. The layout is that of the undamaged package, so its offsets stay
    // meaningful while bytes are changed or cut off.
    std::function<void(QByteArray&, const Layout&)> apply;
    // Damaged hashes give InvalidHash, while a file that cannot be parsed gives InternalError with
    // the exception's message as text.
    ProcessingResult result;
    std::string text;
};

// Process must turn each kind of damage into a result and an exact message instead of letting an
// exception out.
TEST_F(RpmSignerTest, DamagedPackagesAreRefused)
{
    const std::string structure = "File operation error: Invalid structure of the file: ";
    // Fixed positions used below: the lead takes bytes 0 to 95, with the low byte of the signature
    // type at 79. The signature header's magic starts at 96, its entry count is at 104, its store
    // size at 108 and its first entry at 112.
    const Damage cases[] = {
        { "payload byte", "signed.rpm",
            [](QByteArray& b, const Layout&) {
                // Flips one bit of the last byte. The SHA1 covers only the main header and still
                // matches, so the MD5 check has to catch it.
                b[b.size() - 1] = static_cast<char>(b[b.size() - 1] ^ 1);
            },
            ProcessingResult::InvalidHash, "Invalid value of MD5 hash" },
        { "main header byte", "signed.rpm",
            [](QByteArray& b, const Layout& l) {
                // The byte before the payload is the last of the main header. Both hashes are
                // wrong then, and the SHA1 one is reported, so it is checked first.
                b[l.payloadOffset - 1] = static_cast<char>(b[l.payloadOffset - 1] ^ 1);
            },
            ProcessingResult::InvalidHash, "Invalid value of SHA1 header hash" },
        { "upper-case SHA1 text", "unsigned.rpm",
            [](QByteArray& b, const Layout& l) {
                // Tag 269 holds the SHA1 text, and DataOf gives its position in the file. The
                // digits keep their value, so the refusal shows that the comparison is
                // case-sensitive.
                const int at = l.DataOf(b, l.FindTag(b, 269));
                for (int i = at; b[i] != '\0'; ++i)
                    b[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(b[i])));
            },
            ProcessingResult::InvalidHash, "Invalid value of SHA1 header hash" },
        { "only the lead", "signed.rpm", [](QByteArray& b, const Layout&) { b.truncate(96); },
            ProcessingResult::InternalError, structure + "File is too small to have RPM format" },
        { "truncated lead", "signed.rpm", [](QByteArray& b, const Layout&) { b.truncate(40); },
            ProcessingResult::InternalError, structure + "File is too small to have RPM format" },
        { "signature type 1", "signed.rpm", [](QByteArray& b, const Layout&) { b[79] = 1; },
            ProcessingResult::InternalError, structure + "Unsupported signature type" },
        { "no signature magic", "signed.rpm", [](QByteArray& b, const Layout&) { b[96] = 0; },
            ProcessingResult::InternalError,
            structure + "Signature section: RPM header magic number is not found." },
        { "cut inside the signature structure header", "signed.rpm",
            [](QByteArray& b, const Layout&) { b.truncate(100); }, ProcessingResult::InternalError,
            structure + "Signature section: RPM header magic number is not found." },
        { "first tag 63", "signed.rpm",
            [](QByteArray& b, const Layout&) { rpmtest::SetBigEndian32(b, 112, 63); },
            ProcessingResult::InternalError,
            "Invalid format of data: RPM signature is expected to be the first header" },
        { "no signature entry", "signed.rpm",
            [](QByteArray& b, const Layout&) { rpmtest::SetBigEndian32(b, 104, 0); },
            ProcessingResult::InternalError,
            "Invalid format of data: RPM signature is expected to be the first header" },
        { "entry count past the file", "signed.rpm",
            [](QByteArray& b, const Layout&) { rpmtest::SetBigEndian32(b, 104, 0xFFFFFFFFu); },
            ProcessingResult::InternalError,
            structure + "Signature section: RPM header is larger than the file." },
        { "store size past the file", "signed.rpm",
            [](QByteArray& b, const Layout&) { rpmtest::SetBigEndian32(b, 108, 0x7FFFFFFFu); },
            ProcessingResult::InternalError,
            structure + "Signature section: RPM header is larger than the file." },
        { "cut inside the signature store", "signed.rpm",
            [](QByteArray& b, const Layout& l) { b.truncate(l.signatureStoreOffset + 10); },
            ProcessingResult::InternalError,
            structure + "Signature section: RPM header is larger than the file." },
        { "SHA1 offset outside the store", "signed.rpm",
            [](QByteArray& b, const Layout& l) {
                // Within an entry, tag, type, offset and count lie at 0, 4, 8 and 12. An offset
                // equal to the store size is the first one outside.
                rpmtest::SetBigEndian32(b, Layout::Entry(l.FindTag(b, 269)) + 8, l.signatureStore);
            },
            ProcessingResult::InternalError,
            structure + "Signature header entry 269 lies outside the data store" },
        { "RSA signature longer than the store", "signed.rpm",
            [](QByteArray& b, const Layout& l) {
                // A count one above the store size cannot fit at any offset.
                rpmtest::SetBigEndian32(b, Layout::Entry(l.FindTag(b, 268)) + 12,
                    l.signatureStore + 1);
            },
            ProcessingResult::InternalError,
            structure + "Signature header entry 268 lies outside the data store" },
        { "MD5 shorter than 16 bytes", "signed.rpm",
            [](QByteArray& b, const Layout& l) {
                // Four bytes still lie inside the store, so the bounds check passes and the
                // separate check of the MD5 length has to refuse the entry.
                rpmtest::SetBigEndian32(b, Layout::Entry(l.FindTag(b, 1004)) + 12, 4);
            },
            ProcessingResult::InternalError,
            structure + "MD5 hash entry is shorter than 16 bytes" },
        { "unterminated SHA1 text", "unsigned.rpm",
            [](QByteArray& b, const Layout& l) {
                // Overwrites everything from the hash text to the end of the store, so no
                // terminator is left there. The search for one must stop at the store's end and
                // not run on into the main header.
                const int at = l.DataOf(b, l.FindTag(b, 269));
                for (int i = at; i < l.signatureStoreOffset + static_cast<int>(l.signatureStore);
                     ++i)
                    b[i] = 'a';
            },
            ProcessingResult::InternalError,
            structure + "SHA1 header hash is not terminated inside the data store" },
        { "no main header magic", "signed.rpm",
            [](QByteArray& b, const Layout& l) { b[l.mainHeaderOffset + 1] = 0; },
            ProcessingResult::InternalError,
            structure + "Header section: RPM header magic number is not found." },
        { "cut before the main header", "signed.rpm",
            [](QByteArray& b, const Layout& l) { b.truncate(l.mainHeaderOffset + 8); },
            ProcessingResult::InternalError,
            structure + "Header section: RPM header magic number is not found." },
        { "cut inside the main header", "signed.rpm",
            [](QByteArray& b, const Layout& l) { b.truncate(l.payloadOffset - 1); },
            ProcessingResult::InternalError,
            structure + "Header section: RPM header is larger than the file." },
        { "RSA signature with RIPEMD-160", "signed.rpm",
            [](QByteArray& b, const Layout& l) { b[l.DataOf(b, l.FindTag(b, 268)) + 6] = 3; },
            ProcessingResult::InternalError, "Not supported hash algorithm in PGP signature" },
        { "RSA signature that is no OpenPGP packet", "signed.rpm",
            [](QByteArray& b, const Layout& l) {
                // In the first octet of an OpenPGP packet, bit 6 marks the new format. 0xC2 is
                // 1100 0010 in binary, so that bit is set.
                b[l.DataOf(b, l.FindTag(b, 268))] = static_cast<char>(0xC2);
            },
            ProcessingResult::InternalError,
            "Invalid format of data: New OpenPGP packet format is not supported" },
    };
    for (const Damage& c : cases)
    {
        SCOPED_TRACE(c.name);
        QByteArray bytes = Rpms().Bytes(c.package);
        // The edits index into the bytes, so an unreadable package has to stop the test here.
        ASSERT_FALSE(bytes.isEmpty());
        // The layout is computed from a fresh read of the package, not from the copy about to be
        // edited.
        c.apply(bytes, rpmtest::LayoutOf(Rpms().Bytes(c.package)));
        const Outcome outcome =
            Process(Rpms().Write(QStringLiteral("damaged.rpm"), bytes), Rpms().KeyFile());
        EXPECT_EQ(outcome.result, c.result) << outcome.text;
        EXPECT_EQ(outcome.text, c.text);
    }
}

// A hand-made package: lead, a signature header of two entries (62 and 269) and a store of
// storeSize bytes, padding, then a main header of no entries and a payload.
QByteArray MadePackage(std::uint32_t storeSize, int padding)
{
    // The lead: four magic bytes, major version 3, and signature type 5 in the low byte at 79.
    QByteArray bytes(96, '\0');
    bytes[0] = static_cast<char>(0xED);
    bytes[1] = static_cast<char>(0xAB);
    bytes[2] = static_cast<char>(0xEE);
    bytes[3] = static_cast<char>(0xDB);
    bytes[4] = 3;
    bytes[79] = 5;
    // The length is given because the literal contains NUL bytes, at which the array would
    // otherwise end.
    const QByteArray magic("\x8E\xAD\xE8\x01\0\0\0\0", 8);
    bytes += magic;
    // Room for the entry count and store size, which the next two calls fill in at 96 + 8 = 104
    // and at 108.
    bytes += QByteArray(8, '\0');
    rpmtest::SetBigEndian32(bytes, 104, 2);
    rpmtest::SetBigEndian32(bytes, 108, storeSize);
    // Two entries of 16 bytes: tag 62 with type 7, then tag 1000 with type 4. Offsets and counts
    // stay zero. Neither entry is a SHA1 hash, which is what Verify later reports.
    QByteArray entries(32, '\0');
    rpmtest::SetBigEndian32(entries, 0, 62);
    rpmtest::SetBigEndian32(entries, 4, 7);
    rpmtest::SetBigEndian32(entries, 16, 1000);
    rpmtest::SetBigEndian32(entries, 20, 4);
    bytes += entries;
    bytes += QByteArray(static_cast<int>(storeSize), '\0');
    // The padding is not computed here, so the caller must choose it to bring the store to a
    // multiple of eight.
    bytes += QByteArray(padding, '\0');
    // The main header is 16 bytes long: magic, then zero entries and an empty store. The payload
    // starts right after it.
    bytes += magic + QByteArray(8, '\0');
    bytes += "payload";
    return bytes;
}

// The store's size need not be a multiple of eight, but the main header starts on one, so
// ParseSignature has to skip the padding.
TEST_F(RpmSignerTest, MainHeaderFollowsTheStoreRoundedToEight)
{
    // Store size and padding: 5 + 3 and 8 + 0 both make 8, so both packages must give the same
    // offset.
    for (const auto& c : { std::make_pair(5u, 3), std::make_pair(8u, 0) })
    {
        SCOPED_TRACE(c.first);
        const QString path =
            Rpms().Write(QStringLiteral("made.rpm"), MadePackage(c.first, c.second));
        RpmSigner signer;
        signer.SetInputFile(new FileHelper(path.toStdString()));
        unsigned long offset = 0;
        const std::unique_ptr<RpmSignature> signature(signer.ParseSignature(offset, false));
        // Lead 96, structure header 16, two entries 32 and a padded store of 8 add up to 152.
        EXPECT_EQ(offset, 152u);
        EXPECT_EQ(signer.GetSignatureEntryCount(), 2u);
        signer.PassDigestsToSignature(signature.get(), offset, false);
        std::string text;
        // The digests are in place, so Verify gets as far as looking for the SHA1 entry and finds
        // none.
        EXPECT_EQ(signature->Verify(text), ProcessingResult::InvalidStructure);
        EXPECT_EQ(text, "The package does not contain SHA1 header hash");
    }
}

// Compares the signer's digests with ones computed in a single Update, so a block that is dropped,
// repeated or cut short shows up as a difference.
TEST_F(RpmSignerTest, DigestsCoverHeaderAndPayloadAtAnyBlockSplit)
{
    const QByteArray base = MadePackage(8, 0);
    // The main header and "payload" take 16 + 7 = 23 bytes. For a total of 65536, another 65513
    // bytes are appended.
    const int fromMainHeader = base.size() - 152;
    // Lengths of the part from the main header on: one below, exactly at and one above 64 KiB, and
    // exactly twice that.
    for (int total : { 65535, 65536, 65537, 131072 })
    {
        SCOPED_TRACE(total);
        const QByteArray bytes = base + QByteArray(total - fromMainHeader, 'p');
        const QString path = Rpms().Write(QStringLiteral("split.rpm"), bytes);
        RpmSigner signer;
        signer.SetInputFile(new FileHelper(path.toStdString()));
        unsigned long offset = 0;
        const std::unique_ptr<RpmSignature> signature(signer.ParseSignature(offset, false));
        signer.PassDigestsToSignature(signature.get(), offset, false);
        const QByteArray tail = bytes.mid(152);
        // Confirms that the tail has the intended length, without which the block boundaries would
        // not be hit.
        ASSERT_EQ(tail.size(), total);
        Digest md5(soapWrap::MD5);
        md5.Update(tail.constData(), static_cast<unsigned long>(tail.size()));
        Digest sha1(soapWrap::SHA1);
        // Only the 16 bytes of the main header go into this digest, while the MD5 above takes the
        // payload as well.
        sha1.Update(tail.constData(), 16);
        EXPECT_EQ(Base::DumpBufferToString(signature->GetDigest(3)->GetValue(), 16),
            Base::DumpBufferToString(md5.GetValue(), 16));
        EXPECT_EQ(Base::DumpBufferToString(signature->GetDigest(0)->GetValue(), 20),
            Base::DumpBufferToString(sha1.GetValue(), 20))
            << "the header digest stops at the end of the main header's store";
    }
}

TEST_F(RpmSignerTest, CopyFlagWritesLeadHeaderAndPayload)
{
    const QString source = Rpms().Package("signed.rpm");
    const QByteArray bytes = Rpms().Bytes("signed.rpm");
    const Layout layout = rpmtest::LayoutOf(bytes);
    // The path where the signer is expected to create the copy; it is used both to read it and to
    // check that it is gone.
    const QString copy = Rpms().Path("copy.rpm");
    CertificateManager::GetInstance()->SetPgpPublicKeyFilePath(Rpms().KeyFile().toStdString());
    {
        // The inner scope ends the signer's life. The copy exists only until then, so its content
        // has to be compared inside.
        RpmSigner signer;
        signer.SetInputFile(new FileHelper(source.toStdString()));
        signer.SetOutputFile(
            new FileHelper(Rpms().Path(QString()).toStdString() + "/", "copy.rpm", false));
        std::string text;
        EXPECT_EQ(signer.Process(true, true, false, text), ProcessingResult::Signed) << text;
        // The copy is the 96-byte lead followed by everything from the main header on. The
        // signature header and its padding are left out, so the copy is shorter than the source.
        EXPECT_EQ(gpgtest::ReadFile(copy), bytes.left(96) + bytes.mid(layout.mainHeaderOffset));
    }
    EXPECT_FALSE(QFile::exists(copy)) << "the signer removes its output file";

    // A copy requested without an output file is reported through the result and the text; Process
    // does not throw.
    RpmSigner noOutput;
    noOutput.SetInputFile(new FileHelper(source.toStdString()));
    std::string text;
    EXPECT_EQ(noOutput.Process(true, true, false, text), ProcessingResult::InternalError);
    EXPECT_EQ(text, "Use of a non initialized object: RpmSigner has no output file");
}

// Called directly, the method lets its exception reach the caller instead of turning it into a
// result as Process does.
TEST_F(RpmSignerTest, BuildContentInfoIsNotOffered)
{
    RpmSigner signer;
    EXPECT_TRUE(ThrowsWithMessage<NotImplementedException>([&] { signer.BuildContentInfo(false); },
        "Not implemented: RpmSigner::BuildContentInfo() is not implemented"));
}

} // namespace
