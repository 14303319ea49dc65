/*
 * Checks how SmimeSigner recognises DER input, builds the PKCS#7 content info and cleans up its
 * output file. The fixture gives each test a temporary folder, and its helpers turn byte strings
 * into files there, because the DER check works on a FileHelper and not on memory. Expected
 * encodings are written out as hex, so a change in tags or length forms shows up byte by byte. The
 * remaining tests pin the fixed answers, the exceptions for bad input and the effect of the
 * destructor on the disk.
 */
#include "blocks/SignClient/SmimeSigner.h"
#include "blocks/SignClient/Base.h"
#include "blocks/SignClient/Exceptions.h"
#include "blocks/SignClient/FileHelper.h"
#include "tests/signclient/ExpectThrow.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// GoogleTest builds a new fixture object for each test, so the folder and the counter start afresh
// and files of one test cannot disturb another.
class SmimeSignerTest : public ::testing::Test
{
protected:
    // Takes the size from the string and not from a terminator, so zero bytes reach the file. The
    // file is closed when it goes out of scope, after the return value is built.
    std::string Write(const std::string& name, const std::string& bytes)
    {
        const QString path = dir.filePath(QString::fromStdString(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_EQ(file.write(bytes.data(), static_cast<qint64>(bytes.size())),
            static_cast<qint64>(bytes.size()));
        return path.toStdString();
    }

    // The counter gives each probe its own file name (probe1, probe2 and so on), so no case reads
    // the bytes of an earlier one.
    bool IsDer(const std::string& bytes)
    {
        FileHelper file(Write("probe" + std::to_string(++counter), bytes));
        return SmimeSigner::IsAsn1Formatted(&file);
    }

    QTemporaryDir dir;
    int counter = 0;
};

// Appends filler of the given length to a hand-written header. The length is separate from the one
// the header announces, so a case can make the two disagree.
std::string Element(const std::string& header, size_t contentLength)
{
    return header + std::string(contentLength, '\x5A');
}

} // namespace

TEST_F(SmimeSignerTest, DerTestAcceptsExactlyOneElement)
{
    ASSERT_TRUE(dir.isValid());
    struct Case
    {
        std::string bytes;
        bool der;
        const char* what;
    };
    // The element must fill the file exactly. In 30 81 80 the octet 81 says that one length octet
    // follows, and 80 is 128, so the file must have 3 + 128 = 131 bytes; 130 and 132 are refused.
    // In 30 83 01 00 00 three octets give 65536. Strings with zero bytes need an explicit length.
    const Case cases[] = {
        { std::string("\x30\x00", 2), true, "empty sequence" },
        { Element("\x30\x05", 5), true, "short form" },
        { Element("\x30\x81\x80", 128), true, "one length octet" },
        { Element("\x30\x81\x80", 129), false, "one trailing byte" },
        { Element("\x30\x81\x80", 127), false, "one byte missing" },
        { Element(std::string("\x30\x82\x01\x00", 4), 256), true, "two length octets" },
        { Element(std::string("\x30\x83\x01\x00\x00", 5), 65536), true, "three length octets" },
        { std::string("\x30\x80\x00\x00", 4), false, "indefinite length" },
        { std::string("\x30\x85\x00\x00\x00\x00\x01", 7), false, "five length octets" },
        { "", false, "empty file" },
        { "\x30", false, "one byte" },
        { std::string("\x30\x84\xFF\xFF\xFF\xFF", 6), false, "announces 4 GiB" },
        { std::string("\x30\x82", 2), false, "length octets cut off" },
        { "-----BEGIN PKCS7-----\nMIIBBgYJKoZIhvcNAQcCoIH4MIH1AgEBMQ8wDQYJ\n-----END PKCS7-----\n",
            false, "PEM text" },
        // PEM text is read as a short-form length of 45 ('-'): DER only at 47 bytes.
        { std::string(47, '-'), true, "47 dashes" },
        { Element("\x04\x03", 3), true, "any tag is accepted" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsDer(c.bytes), c.der) << c.what;
}

TEST_F(SmimeSignerTest, DerTestPassesFileErrorsOn)
{
    ASSERT_TRUE(dir.isValid());
    const std::string path = Write("gone", std::string("\x30\x00", 2));
    // The helper is built while the file still exists, so the exception expected below comes from
    // the DER check and not from a failed construction.
    FileHelper file(path);
    ASSERT_TRUE(QFile::remove(QString::fromStdString(path)));
    EXPECT_THROW(SmimeSigner::IsAsn1Formatted(&file), FileIoException);

    FileHelper folder(dir.path().toStdString());
    EXPECT_THROW(SmimeSigner::IsAsn1Formatted(&folder), FileIoException)
        << "a folder cannot be read";
    EXPECT_THROW(SmimeSigner::IsAsn1Formatted(nullptr), ArgumentException);
}

TEST_F(SmimeSignerTest, ContentInfo)
{
    SmimeSigner signer;
    std::unique_ptr<soapWrap::Binary> block(signer.BuildContentInfo("abc", 3));
    // The block and its data array are separate allocations that the caller must free, hence a
    // second owner for the array.
    std::unique_ptr<unsigned char[]> bytes(block->data);
    // The data OID takes 11 bytes with its header (06 09 and nine bytes). A0 05 wraps 04 03, the
    // octet string header, and the three content bytes. The overhead is therefore 11 + 2 + 2 = 15.
    EXPECT_EQ(Base::DumpBufferToString(block->data, block->size, true),
        "06092A864886F70D010701A0050403616263");
    EXPECT_EQ(signer.GetContentLength(), 3u);
    EXPECT_EQ(signer.GetContentInfoOverhead(), 15u);

    // 300 bytes exceed the short length form. The octet string header becomes 04 82 01 2C (0x012C
    // = 300), and the A0 length is 300 + 4 = 304 = 0x0130. Both headers now take four bytes, which
    // raises the overhead to 11 + 4 + 4 = 19.
    const std::string large(300, 'q');
    std::unique_ptr<soapWrap::Binary> big(signer.BuildContentInfo(large.data(), large.size()));
    std::unique_ptr<unsigned char[]> bigBytes(big->data);
    EXPECT_EQ(Base::DumpBufferToString(big->data, 19, true),
        "06092A864886F70D010701A0820130048201"
        "2C");
    EXPECT_EQ(big->size, 11u + 4 + 4 + 300);
    EXPECT_EQ(signer.GetContentInfoOverhead(), 19u);
}

TEST_F(SmimeSignerTest, FixedAnswersOfTheSignerBases)
{
    SmimeSigner signer(7);
    // A preset text shows that Process() leaves its output argument alone when it reports
    // NotSigned.
    std::string text = "unchanged";
    EXPECT_EQ(signer.Process(true, true, true, text), ProcessingResult::NotSigned);
    EXPECT_EQ(text, "unchanged");
    EXPECT_FALSE(signer.IsCatSpecificContentInfo());
    EXPECT_EQ(signer.GetDigest(), nullptr);
    EXPECT_EQ(signer.GetFileType(), 4);
    EXPECT_EQ(signer.GetSetting(), 1);
    EXPECT_EQ(signer.GetCreatorSetting(), 7u);
    EXPECT_TRUE(signer.GetFlagSetting());
    EXPECT_TRUE(ThrowsWithMessage<NotImplementedException>([&] { signer.BuildContentInfo(false); },
        "Not implemented: SmimeSigner::BuildContentInfo() is not implemented"));
    EXPECT_TRUE(ThrowsWithMessage<NotImplementedException>(
        [&] { signer.BuildContentInfo(soapWrap::SHA256, false); },
        "Not implemented: BuildContentInfo method with hash algorithm specification"));
}

TEST_F(SmimeSignerTest, DestructorRemovesOnlyTheOutputFile)
{
    ASSERT_TRUE(dir.isValid());
    const std::string input = Write("input", "data");
    const std::string output = dir.filePath("output").toStdString();
    {
        // Held as Base so that the deletion at the end of the block runs through the base class;
        // the file is removed only if the SmimeSigner and Signer parts are destroyed too.
        std::unique_ptr<Base> base(new SmimeSigner);
        Signer* signer = static_cast<Signer*>(static_cast<SmimeSigner*>(base.get()));
        signer->SetInputFile(new FileHelper(input));
        signer->SetOutputFile(new FileHelper(dir.path().toStdString() + "/", "output", false));
        // The output file must exist at this point, otherwise its absence after the block would
        // prove nothing about the destructor.
        ASSERT_TRUE(QFile::exists(QString::fromStdString(output)));
    }
    EXPECT_FALSE(QFile::exists(QString::fromStdString(output)));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(input)));

    // Without an output file nothing is removed; a vanished output file is no error.
    {
        SmimeSigner signer;
        signer.SetInputFile(new FileHelper(input));
    }
    EXPECT_TRUE(QFile::exists(QString::fromStdString(input)));
    {
        SmimeSigner signer;
        signer.SetOutputFile(new FileHelper(dir.path().toStdString() + "/", "vanishing", false));
        // The file goes before the signer does, so the destructor at the closing brace finds
        // nothing to remove and must cope with that.
        ASSERT_TRUE(QFile::remove(dir.filePath("vanishing")));
    }
}
