// The detached-signature signer: its result and detail for real signatures, the
// digest loop's handling of a file shorter than its size, and the canonical digests.
#include "blocks/SignClient/LinuxDetachedSigner.h"
#include "blocks/SignClient/Digest.h"
#include "blocks/SignClient/Exceptions.h"
#include "blocks/SignClient/FileHelper.h"
#include "blocks/SignClient/Pkcs7Validator.h"
#include "tests/signclient/ExpectThrow.h"
#include "tests/support/TestPki.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using TarvoInstaller::Test::TestPki;

namespace {

// Reference value for the digest tests, hashed in a single Update. A SHA-256 value is 32 bytes,
// and they are copied into a vector so that the result does not depend on the local digest.
std::vector<unsigned char> Sha256(const std::string& bytes)
{
    Digest digest(soapWrap::SHA256);
    digest.Update(bytes.data(), bytes.size());
    const unsigned char* value = digest.GetValue();
    return std::vector<unsigned char>(value, value + 32);
}

// Takes the length from the digest instead of assuming 32, so a comparison with Sha256 fails on a
// wrong length as well as on wrong bytes.
std::vector<unsigned char> Value(Digest& digest)
{
    const unsigned char* value = digest.GetValue();
    return std::vector<unsigned char>(value, value + digest.GetLength());
}

// Both inputs must be set before Process. The leading true asks for verification, where
// NoVerifyOpensNothing passes false.
ProcessingResult RunSigner(const QString& file, const QString& signature, bool checkChain,
    std::string& detail)
{
    LinuxDetachedSigner signer;
    signer.SetInputFile(new FileHelper(file.toStdString()));
    signer.SetSignatureFilename(signature.toStdString());
    return signer.Process(true, false, false, checkChain, detail);
}

class LinuxDetachedSignerTest : public ::testing::Test
{
protected:
    // Registers the test root once, through a static call, so that signers created later can chain
    // to it. If the PKI is not valid, the assertion returns before AddCA.
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(TestPki::Get().IsValid());
        pkcs7internal::Pkcs7Validator::AddCA(TestPki::Get().Certificate("root").c_str());
    }
    TestPki& Pki() { return TestPki::Get(); }
};

TEST_F(LinuxDetachedSignerTest, ResultsAndDetails)
{
    const QString file = Pki().MakeFile("signer.json", "{}");
    struct Case
    {
        const char* name;
        QStringList options;
        bool checkChain;
        ProcessingResult result;
        const char* detail;
    };
    // The two foreign rows differ only in checkChain: a signature by the same signer gives
    // InvalidHash with the chain check and Signed without it, and detail stays empty both times.
    const Case cases[] = {
        { "good", {}, true, ProcessingResult::Signed, "" },
        { "foreign-chain", { "--signer", "foreign" }, true, ProcessingResult::InvalidHash, "" },
        { "foreign-nochain", { "--signer", "foreign" }, false, ProcessingResult::Signed, "" },
        { "data", { "--data" }, true, ProcessingResult::InvalidSignature,
            "PKCS7 object is not signed: Data provided is not a signature" },
        { "trailing", { "--trailing-byte" }, true, ProcessingResult::InternalError,
            "File operation error: File format is not supported: Signature file is not a valid "
            "DER-encrypted file" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const QString signature =
            Pki().Sign(file, c.options, Pki().Path(QStringLiteral("signer-%1.sig").arg(c.name)));
        std::string detail;
        EXPECT_EQ(RunSigner(file, signature, c.checkChain, detail), c.result);
        EXPECT_EQ(detail, c.detail);
    }
}

TEST_F(LinuxDetachedSignerTest, AnOversizedSignatureFileIsNotRead)
{
    const QString file = Pki().MakeFile("oversized.json", "{}");
    QFile signature(Pki().Path("oversized.sig"));
    ASSERT_TRUE(signature.open(QIODevice::WriteOnly));
    // This makes 16777217 bytes, one more than 16 MiB, without writing any content. Such a file is
    // no valid signature either, so it is the message compared below that shows the size was the
    // reason.
    ASSERT_TRUE(signature.resize(16 * 1024 * 1024 + 1)); // sparse
    signature.close();
    std::string detail;
    EXPECT_EQ(RunSigner(file, signature.fileName(), true, detail), ProcessingResult::InternalError);
    EXPECT_EQ(detail,
        "File operation error: File format is not supported: Signature file is too large");
}

TEST_F(LinuxDetachedSignerTest, TheFourArgumentFormSkipsTheChain)
{
    const QString file = Pki().MakeFile("signer-four.json", "{}");
    LinuxDetachedSigner signer;
    signer.SetInputFile(new FileHelper(file.toStdString()));
    signer.SetSignatureFilename(Pki().Sign(file, { "--signer", "foreign" }).toStdString());
    std::string detail;
    // Without the checkChain argument, the foreign signer that gives InvalidHash under a chain
    // check is accepted.
    EXPECT_EQ(signer.Process(true, false, false, detail), ProcessingResult::Signed);
}

TEST_F(LinuxDetachedSignerTest, NoVerifyOpensNothing)
{
    LinuxDetachedSigner signer;
    // No input file is set and this path does not exist, so an attempt to open either would show.
    // The preset detail proves that Process leaves the string alone.
    signer.SetSignatureFilename("/no/such/signature.sig");
    std::string detail = "kept";
    EXPECT_EQ(signer.Process(false, false, false, true, detail), ProcessingResult::NotSigned);
    EXPECT_EQ(detail, "kept");
}

TEST_F(LinuxDetachedSignerTest, AFileShorterThanItsSizeEndsTheDigestWithAnError)
{
    // The object reads the open 10-byte file while its path names a bigger one.
    const QString path = Pki().MakeFile("shrunk.bin", QByteArray(10, 'a'));
    FileHelper file(path.toStdString());
    const QString bigger = Pki().MakeFile("shrunk.tmp", QByteArray(100000, 'b'));
    // The rename must come after the FileHelper is made: it replaces only the directory entry, so
    // the file already open keeps its 10 bytes while the path now leads to 100000. Rewriting the
    // path in place would change the open file too.
    ASSERT_EQ(std::rename(bigger.toUtf8().constData(), path.toUtf8().constData()), 0);
    LinuxDetachedSigner signer;
    Digest digest(soapWrap::SHA256);
    EXPECT_TRUE(ThrowsWithMessage<FileIoException>([&] { signer.CalculateDigest(&file, digest); },
        "File operation error: Error on reading from file: " + path.toStdString()
            + ": the file is shorter than its size"));
}

TEST_F(LinuxDetachedSignerTest, FileDigestCoversEveryBlock)
{
    std::string content(65536 * 2 + 17, '\0');
    // The content is two runs of 65536 bytes and a tail of 17. As 251 does not divide 65536, the
    // second run starts with 25 instead of 0, so a repeated or swapped block changes the digest.
    for (std::size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<char>(i % 251);
    const QString path = Pki().MakeFile("blocks.bin", QByteArray::fromStdString(content));
    FileHelper file(path.toStdString());
    LinuxDetachedSigner signer;
    Digest digest(soapWrap::SHA256);
    signer.CalculateFileDigest(&file, digest);
    EXPECT_EQ(Value(digest), Sha256(content));
}

TEST_F(LinuxDetachedSignerTest, CanonicalDigestsTurnLineFeedsIntoCrLf)
{
    struct Case
    {
        std::string text;
        std::string segmentFed; // what CalculateSegmentDigest feeds
        std::string canonicalFed; // what CalculateDigestCanonical feeds for a file of text
    };
    // Each line feed gains a carriage return, even after an existing one, hence "\r\r\n". The file
    // form also drops one final line feed before hashing: "a\n\n" is fed as "a\r\n", and "\n" as
    // nothing, while the segment form keeps them all.
    const Case cases[] = {
        { "a\nb", "a\r\nb", "a\r\nb" },
        { "a\n", "a\r\n", "a" },
        { "a\n\n", "a\r\n\r\n", "a\r\n" },
        { "a\r\nb", "a\r\r\nb", "a\r\r\nb" },
        { "", "", "" },
        { "\n", "\r\n", "" },
    };
    LinuxDetachedSigner signer;
    int index = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.segmentFed);
        Digest segment(soapWrap::SHA256);
        signer.CalculateSegmentDigest(c.text, segment);
        EXPECT_EQ(Value(segment), Sha256(c.segmentFed));

        const QString path = Pki().MakeFile(QStringLiteral("canonical-%1.txt").arg(index++),
            QByteArray::fromStdString(c.text));
        FileHelper file(path.toStdString());
        // A fresh signer for each case, since GetCanonicalText returns text that
        // CalculateDigestCanonical left in the object.
        LinuxDetachedSigner canonical;
        Digest digest(soapWrap::SHA256);
        canonical.CalculateDigestCanonical(&file, digest);
        EXPECT_EQ(Value(digest), Sha256(c.canonicalFed));
        std::string expectedText = c.text;
        // The kept text loses one final line feed but gets no carriage returns: "a\n\n" becomes
        // "a\n". The empty check comes first because back() on an empty string is undefined.
        if (!expectedText.empty() && expectedText.back() == '\n')
            expectedText.pop_back();
        EXPECT_EQ(canonical.GetCanonicalText(), expectedText);
    }
}

TEST_F(LinuxDetachedSignerTest, ContentInfoIsTheDataContentType)
{
    LinuxDetachedSigner signer;
    std::unique_ptr<soapWrap::Binary> info(signer.BuildContentInfo(false));
    // Copy before the delete[] below. The unique_ptr frees only the Binary, so the test releases
    // the data array itself.
    const std::vector<unsigned char> bytes(info->data, info->data + info->size);
    delete[] info->data;
    EXPECT_EQ(bytes,
        (std::vector<unsigned char>{ 0x06, 0x09, 0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x01, 0x07,
            0x01 }));
}

} // namespace
