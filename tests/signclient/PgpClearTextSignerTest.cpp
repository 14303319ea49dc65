/*
 * Runs clear-signed files and detached signatures made by a real gpg through the signer, then
 * damages them and checks the result, message and extracted text. The suite makes one key, exports
 * it and signs one text; the tests edit copies of that signed file or build a signature block from
 * raw packets. Process() in the fixture carries each variant through a new file and a new signer.
 * The signer finds the public key through the CertificateManager singleton, so its key path must
 * be set before anything is verified. The last tests check the line-end rules on digests directly,
 * without gpg.
 */
#include "blocks/SignClient/PgpClearTextSigner.h"
#include "blocks/SignClient/Base64.h"
#include "blocks/SignClient/CertificateManager.h"
#include "blocks/SignClient/Digest.h"
#include "blocks/SignClient/Exceptions.h"
#include "blocks/SignClient/FileHelper.h"
#include "tests/signclient/ExpectThrow.h"
#include "tests/signclient/GpgTestSupport.h"
#include "tests/signclient/PgpTestPackets.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using gpgtest::ReadFile;
using gpgtest::ToStd;

// The blank line and the missing final line feed are deliberate: the first must not be taken for
// the end of the armour header, and the line feed gpg puts before the signature must not show up
// in the extracted text.
const QByteArray kText = "First line\n  indented line\n\nlast line without line feed";

// Holds copies of what a test compares, because the signer that produced them is gone when the
// fixture's Process() returns.
struct Outcome
{
    ProcessingResult result;
    std::string message;
    std::string text;
};

class PgpClearTextSignerTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Making a key is slow, so the suite shares one home and one key. Tests add files of their
        // own to it and must not overwrite key.asc or text.asc, which later tests read again.
        home = new gpgtest::GpgHome;
        key = home->GenerateKey(QStringLiteral("Clear Signer <clear@example.test>"));
        gpgtest::WriteFile(home->Path("key.asc"), home->ExportKey(key, true));
        gpgtest::WriteFile(home->Path("text"), kText);
        home->Sign(key, home->Path("text"), home->Path("text.asc"),
            { QStringLiteral("--clearsign") });
    }
    static void TearDownTestSuite()
    {
        delete home;
        home = nullptr;
    }
    // Set again before each test because the manager is a singleton and one test points it to a
    // missing key file.
    void SetUp() override
    {
        CertificateManager::GetInstance()->SetPgpPublicKeyFilePath(
            home->Path("key.asc").toStdString());
    }

    static QByteArray ClearSigned() { return ReadFile(home->Path("text.asc")); }

    // Writes the content to a file with a fresh number and verifies it with a new signer, so no
    // state passes from one case to the next. Passing false for verify leaves out the signature
    // check.
    static Outcome Process(const QByteArray& content, bool verify = true)
    {
        static int counter = 0;
        const QString path = home->Path(QStringLiteral("case%1.asc").arg(++counter));
        // EXPECT is needed here, since ASSERT returns without a value and so cannot be used in a
        // function that returns an Outcome.
        EXPECT_TRUE(gpgtest::WriteFile(path, content));
        PgpClearTextSigner signer;
        signer.SetInputFile(new FileHelper(path.toStdString()));
        Outcome outcome;
        outcome.result = signer.Process(verify, false, false, outcome.message);
        outcome.text = signer.GetText();
        return outcome;
    }

    // A clear-signed file around text whose signature block is the given packet stream.
    static QByteArray WithBlock(const std::string& packets)
    {
        // The pointer given to Encode() leads to the static object in binaryOf(), which is good
        // until the next call of that function.
        const QByteArray armour = QByteArray::fromStdString(Radix64::Encode(&binaryOf(packets)));
        QByteArray body = armour;
        // The last five characters are the checksum, '=' and four Radix-64 characters. The line
        // feed puts them on a line of their own, as in gpg's armour: \"Zm9v=abcd\" becomes
        // \"Zm9v\" and \"=abcd\".
        body.insert(body.size() - 5, '\n');
        return "-----BEGIN PGP SIGNED MESSAGE-----\nHash: SHA256\n\ntext\n-----BEGIN PGP "
               "SIGNATURE-----\n\n"
            + body + "\n-----END PGP SIGNATURE-----\n";
    }

    // Wraps the octets without copying them. The result points into the caller's string and shares
    // one static object, so it must be used before that string dies and before the next call. The
    // const_cast is there to suit the type of the data field.
    static const soapWrap::Binary& binaryOf(const std::string& bytes)
    {
        static soapWrap::Binary binary;
        binary.data = reinterpret_cast<unsigned char*>(const_cast<char*>(bytes.data()));
        binary.size = bytes.size();
        return binary;
    }

    static gpgtest::GpgHome* home;
    static QString key;
};

gpgtest::GpgHome* PgpClearTextSignerTest::home = nullptr;
QString PgpClearTextSignerTest::key;

TEST_F(PgpClearTextSignerTest, VerifiesRealClearSignedTextForSeveralHashes)
{
    const Outcome good = Process(ClearSigned());
    EXPECT_EQ(good.result, ProcessingResult::Signed) << good.message;
    EXPECT_EQ(good.text, kText.toStdString());
    // The same text is signed again with a weaker and a longer hash, so a verifier tied to one
    // digest size would fail here. The output file is overwritten in each round.
    for (const char* digest : { "SHA1", "SHA512" })
    {
        home->Sign(key, home->Path("text"), home->Path("text2.asc"),
            { QStringLiteral("--clearsign") }, QString::fromLatin1(digest));
        const Outcome other = Process(ReadFile(home->Path("text2.asc")));
        EXPECT_EQ(other.result, ProcessingResult::Signed) << digest << ": " << other.message;
    }
}

TEST_F(PgpClearTextSignerTest, ChangedTextAndUnsupportedFramingAreInvalid)
{
    const QByteArray signedFile = ClearSigned();
    // The first empty line ends the armour header, so the text starts two characters after its
    // position. The blank line inside kText comes later and is not found.
    const int textStart = signedFile.indexOf("\n\n") + 2;
    // The search includes the line feed before the marker. That line feed belongs to the armour
    // and not to the signed text, so it stays in the part that withText() keeps.
    const int textEnd = signedFile.indexOf("\n-----BEGIN PGP SIGNATURE-----");
    const QByteArray text = signedFile.mid(textStart, textEnd - textStart);
    // Swaps the text and leaves header and signature as gpg wrote them, so a change of result
    // comes from the text alone.
    auto withText = [&](const QByteArray& replacement) {
        return signedFile.left(textStart) + replacement + signedFile.mid(textEnd);
    };
    QByteArray crlf = text;
    crlf.replace("\n", "\r\n");
    QByteArray twoHeaders = signedFile;
    // One past the first of the two line feeds is the start of the empty line, so the new header
    // lands directly below the Hash line and the empty line still follows it.
    twoHeaders.insert(signedFile.indexOf("\n\n") + 1, "Comment: second header\n");
    const QByteArray cases[] = {
        withText(QByteArray(text).replace("First", "Frist")),
        withText(crlf), // every line keeps its CR and gains CR LF
        withText(text + " "),
        twoHeaders,
    };
    for (const QByteArray& content : cases)
    {
        const Outcome outcome = Process(content);
        EXPECT_EQ(outcome.result, ProcessingResult::InvalidSignature) << content.toStdString();
    }

    // gpg strips trailing blanks from what it hashes; here they are hashed as they stand.
    gpgtest::WriteFile(home->Path("blanks"), "trailing blanks  \nnext");
    home->Sign(key, home->Path("blanks"), home->Path("blanks.asc"),
        { QStringLiteral("--clearsign") });
    EXPECT_EQ(Process(ReadFile(home->Path("blanks.asc"))).result,
        ProcessingResult::InvalidSignature);
}

TEST_F(PgpClearTextSignerTest, DashEscapedLinesAreHashedUnescaped)
{
    // A line that starts with a dash gets \"- \" put before it by gpg. The third line would
    // otherwise look like the start of the signature block and cut the text short.
    const QByteArray text = "- first item\n-- second\n-----BEGIN PGP SIGNATURE-----\nplain";
    gpgtest::WriteFile(home->Path("dashes"), text);
    home->Sign(key, home->Path("dashes"), home->Path("dashes.asc"),
        { QStringLiteral("--clearsign") });
    const QByteArray signedFile = ReadFile(home->Path("dashes.asc"));
    // Makes sure gpg did escape these lines; without that the checks below would prove nothing
    // about unescaping.
    ASSERT_TRUE(signedFile.contains("\n- - first item\n- -- second\n- -----BEGIN"));
    const Outcome good = Process(signedFile);
    EXPECT_EQ(good.result, ProcessingResult::Signed) << good.message;
    EXPECT_EQ(good.text, text.toStdString());
    // With one \"- \" taken away, the line \"- first item\" is unescaped to \"first item\", which
    // is not what was signed.
    EXPECT_EQ(Process(QByteArray(signedFile).replace("\n- - first", "\n- first")).result,
        ProcessingResult::InvalidSignature);
}

TEST_F(PgpClearTextSignerTest, TextOutsideTheSignedPartIsRefused)
{
    const QByteArray signedFile = ClearSigned();
    // Position of the line feed that ends the Hash line. Text inserted one further fills the line
    // that has to be empty, without adding a line.
    const int headerEnd = signedFile.indexOf('\n', signedFile.indexOf("Hash: "));
    const std::string before =
        "The file holds text before its signed part that the signature does not cover";
    const std::string after =
        "The file holds text after its signature that the signature does not cover";
    const std::string notEmpty =
        "The armour header of the signed text is not followed by an empty line";
    const std::string noHash = "The armour header line of the signed text does not name its hash";
    // The leading space is part of the message and is compared as well.
    const std::string self = " The signature does not sign a document: its type is 0x13";
    // Blanks and empty lines around the signed part are tolerated; any other text there is refused
    // even though the signature itself still matches. The last case uses the key's own
    // certification of its user ID: a genuine signature by the right key, but of type 0x13, which
    // covers a key and not a document.
    const struct
    {
        QByteArray content;
        ProcessingResult result;
        std::string message;
    } cases[] = {
        { "\n \t\n" + signedFile + "\n  \n", ProcessingResult::Signed, "" },
        { "Unsigned line\n" + signedFile, ProcessingResult::InvalidSignature, before },
        { "x" + signedFile, ProcessingResult::InvalidSignature, before },
        { signedFile + "Unsigned tail\n", ProcessingResult::InvalidSignature, after },
        { signedFile.left(headerEnd + 1) + "Unsigned line" + signedFile.mid(headerEnd + 1),
            ProcessingResult::InvalidSignature, notEmpty },
        { QByteArray(signedFile).replace("Hash: ", "Hidden text, Hash: "),
            ProcessingResult::InvalidSignature, noHash },
        { WithBlock(gpgtest::SplitKeyBlock(ToStd(home->ExportKey(key, false))).signature),
            ProcessingResult::InvalidSignature, self },
    };
    for (const auto& c : cases)
    {
        const Outcome outcome = Process(c.content);
        EXPECT_EQ(outcome.result, c.result) << c.content.toStdString();
        EXPECT_EQ(outcome.message, c.message);
    }
}

TEST_F(PgpClearTextSignerTest, FilesWithoutTheClearSignedPartsAreNotSigned)
{
    const QByteArray signedFile = ClearSigned();
    // The markers must start a line and end in a bare line feed. A carriage return after one, or
    // an \"x\" before it, means the file does not count as clear-signed, which gives NotSigned and
    // an empty message and not an error. The last two cases have a header but no signature block.
    const QByteArray cases[] = {
        "plain text\n",
        QByteArray(signedFile)
            .replace("-----BEGIN PGP SIGNED MESSAGE-----\n",
                "-----BEGIN PGP SIGNED MESSAGE-----\r\n"),
        QByteArray(signedFile)
            .replace("-----BEGIN PGP SIGNATURE-----\n", "-----BEGIN PGP SIGNATURE-----\r\n"),
        QByteArray(signedFile)
            .replace("\n-----BEGIN PGP SIGNATURE-----", "\nx-----BEGIN PGP SIGNATURE-----"),
        "-----BEGIN PGP SIGNED MESSAGE-----\nHash: SHA256",
        "-----BEGIN PGP SIGNED MESSAGE-----\nHash: SHA256\n",
    };
    for (const QByteArray& content : cases)
    {
        const Outcome outcome = Process(content);
        EXPECT_EQ(outcome.result, ProcessingResult::NotSigned) << content.toStdString();
        EXPECT_EQ(outcome.message, "");
    }
    // Even a good file gives NotSigned when verification is not asked for.
    EXPECT_EQ(Process(signedFile, false).result, ProcessingResult::NotSigned);
}

TEST_F(PgpClearTextSignerTest, BrokenSignatureBlocksAreInternalErrorsWithTheirText)
{
    // A signature packet that can be read but names a hash algorithm the signer does not support.
    // Its first 12 octets serve below as a packet whose header promises more than is there.
    const std::string ripemd = pgptest::Packet(2, pgptest::SignatureBodyV4("", "", 1, 1, 3));
    QByteArray badCrc = ClearSigned();
    // Skips the line feed and the '=', which leaves the first checksum character. Switching
    // between 'A' and 'B' changes it whatever it was and stays within the Radix-64 alphabet, so
    // the checksum comparison fails and not the decoding.
    const int crcAt = badCrc.lastIndexOf("\n=") + 2;
    badCrc[crcAt] = badCrc[crcAt] == 'A' ? 'B' : 'A';
    const struct
    {
        QByteArray content;
        std::string message;
    } cases[] = {
        { WithBlock(ripemd), "Not supported hash algorithm in PGP signature" },
        { WithBlock(pgptest::Packet(6, pgptest::KeyBody())),
            "Invalid format of data: OpenPGP message does not contain a signature" },
        { WithBlock(ripemd.substr(0, 12)),
            "Invalid format of data: OpenPGP packet is longer than the data that holds it" },
        { badCrc,
            "Invalid format of data: Calculated CRC does not equal to stored CRC of the Radix-64 "
            "message" },
    };
    for (const auto& c : cases)
    {
        const Outcome outcome = Process(c.content);
        EXPECT_EQ(outcome.result, ProcessingResult::InternalError);
        EXPECT_EQ(outcome.message, c.message);
    }
    // Replaces the path for the whole process; SetUp() puts the right one back before the next
    // test.
    CertificateManager::GetInstance()->SetPgpPublicKeyFilePath(
        home->Path("missing.asc").toStdString());
    const Outcome noKey = Process(ClearSigned());
    EXPECT_EQ(noKey.result, ProcessingResult::InternalError);
    // Searches for the file name, as the full message depends on the temporary folder.
    EXPECT_NE(noKey.message.find("missing.asc"), std::string::npos) << noKey.message;

    // This signer never gets an input file, and Process() has to report that as a result and not
    // let an exception out.
    PgpClearTextSigner signer(7);
    EXPECT_EQ(signer.GetCreatorSetting(), 7u);
    std::string message;
    EXPECT_EQ(signer.Process(true, false, false, message), ProcessingResult::InternalError);
    EXPECT_TRUE(ThrowsWithMessage<NotImplementedException>([&] { signer.BuildContentInfo(false); },
        "Not implemented: PgpClearTextSigner::BuildContentInfo() is not implemented"));
}

TEST_F(PgpClearTextSignerTest, VerifiesDetachedBinaryAndTextSignatures)
{
    // Pairs binary and text signatures with raw and armoured files. The explicit length 13 keeps
    // the zero octet and what follows it, which a plain literal would lose. The empty text checks
    // that nothing at all can be signed and verified.
    const struct
    {
        QByteArray data;
        QStringList options;
    } cases[] = {
        { QByteArray("binary\0data\r\n", 13), { QStringLiteral("--detach-sign") } },
        { "armoured binary", { QStringLiteral("--detach-sign"), QStringLiteral("--armor") } },
        { "a\nb", { QStringLiteral("--detach-sign"), QStringLiteral("--textmode") } },
        { "a\n",
            { QStringLiteral("--detach-sign"), QStringLiteral("--textmode"),
                QStringLiteral("--armor") } },
        { "", { QStringLiteral("--detach-sign"), QStringLiteral("--textmode") } },
    };
    int n = 0;
    for (const auto& c : cases)
    {
        const QString data = home->Path(QStringLiteral("detached%1").arg(++n));
        gpgtest::WriteFile(data, c.data);
        const QString signature = home->Sign(key, data, data + ".sig", c.options);
        EXPECT_EQ(PgpClearTextSigner::VerifyDetachedSignature(data.toStdString(),
                      signature.toStdString()),
            ProcessingResult::Signed)
            << n;
        // Only the data changes; the signature file is the one just accepted, so the different
        // result must come from the added octet.
        gpgtest::WriteFile(data, c.data + "x");
        EXPECT_EQ(PgpClearTextSigner::VerifyDetachedSignature(data.toStdString(),
                      signature.toStdString()),
            ProcessingResult::InvalidSignature)
            << n;
    }
    // This file still holds the added \"x\", which does not matter: both calls below fail on the
    // signature file, one because it is missing and one because it holds a key packet.
    const std::string data = home->Path("detached1").toStdString();
    EXPECT_THROW(PgpClearTextSigner::VerifyDetachedSignature(data, data + ".missing"),
        FileNotFoundException);
    gpgtest::WriteFile(home->Path("bare-key"),
        QByteArray::fromStdString(pgptest::Packet(6, pgptest::KeyBody())));
    EXPECT_TRUE(ThrowsWithMessage<DataFormatException>(
        [&] {
            PgpClearTextSigner::VerifyDetachedSignature(data, home->Path("bare-key").toStdString());
        },
        "Invalid format of data: OpenPGP message does not contain a signature"));
}

TEST(PgpClearTextSignerDigestTest, CanonicalTextGetsCrLfLineEnds)
{
    // Each line feed is hashed as CR LF, and a carriage return already there is kept. So
    // \"a\\r\\nb\" is hashed as \"a\\r\\r\\nb\", which is why the signed file with CR LF line ends
    // is refused above.
    const struct
    {
        std::string text;
        std::string hashed;
    } cases[] = {
        { "a\nb", "a\r\nb" },
        { "a\n", "a\r\n" },
        { "a\r\nb", "a\r\r\nb" },
        { "", "" },
        { "\n\n", "\r\n\r\n" },
        { "ab", "ab" },
    };
    for (const auto& c : cases)
    {
        Digest canonical(soapWrap::SHA256);
        PgpClearTextSigner::CalculateSegmentDigest(c.text, canonical, PGP_CANONICAL_TEXT_DOCUMENT);
        Digest expected(soapWrap::SHA256);
        expected.Update(c.hashed.data(), c.hashed.size());
        // A SHA-256 value is 32 octets long and may contain zeros, so the length is given
        // explicitly.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(canonical.GetValue()), 32),
            std::string(reinterpret_cast<const char*>(expected.GetValue()), 32))
            << testing::PrintToString(c.text);

        // For a binary document the same text has to be hashed unchanged, line feeds included.
        Digest binary(soapWrap::SHA256);
        PgpClearTextSigner::CalculateSegmentDigest(c.text, binary, PGP_BINARY_DOCUMENT);
        Digest raw(soapWrap::SHA256);
        raw.Update(c.text.data(), c.text.size());
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(binary.GetValue()), 32),
            std::string(reinterpret_cast<const char*>(raw.GetValue()), 32));
    }
    PgpClearTextSigner signer;
    Digest digest(soapWrap::SHA256);
    // The signer gathers its text across calls, and the line feed that closes each piece is left
    // out of it: \"one\\n\" and \"two\\n\" give \"onetwo\".
    signer.CalculateDigestCanonical("one\n", 4, digest);
    signer.CalculateDigestCanonical("two\n", 4, digest);
    EXPECT_EQ(signer.GetText(), "onetwo");
}

} // namespace
