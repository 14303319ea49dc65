/*
 * Checks how a creator tells text files from binary ones by content, and which signer it makes.
 * Each sample is written to a temporary folder, wrapped in a FileHelper and passed to IsMe(),
 * which answers true or false, or throws when the file is empty. The signer from GetSigner() is
 * then checked for its type and starting settings.
 */
#include "blocks/SignClient/PgpClearTextSignerCreator.h"
#include "blocks/SignClient/Exceptions.h"
#include "blocks/SignClient/FileHelper.h"
#include "blocks/SignClient/PgpClearTextSigner.h"
#include "tests/signclient/ExpectThrow.h"
#include "tests/signclient/GpgTestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

TEST(PgpClearTextSignerCreatorTest, TakesTextFilesOnly)
{
    QTemporaryDir dir;
    // These 65536 octets push whatever a case appends out of the first block, so a verdict drawn
    // from that block alone would miss the zero octet.
    const QByteArray textBlock(65536, 'a');
    const struct
    {
        QByteArray content;
        bool isMe;
    } cases[] = {
        { "plain ASCII text\r\n", true },
        { "UTF-8 caf\xC3\xA9\n", true },
        { "Windows-1252 caf\xE9 \x80\n", true },
        { "ab", true },
        { QByteArray("\x00\x01", 2), false },
        { QByteArray("\xEF\xBB\xBF\x00\x00\x00", 6), true }, // byte-order mark: no further reading
        { QByteArray("\xFF\xFE\x00\x00", 4), true },
        { QByteArray("\xFE\xFF\x00\x00", 4), true },
        { QByteArray("\xEF\xBB", 2), true }, // two octets are tested by their content (ANSI)
        { QByteArray("binary\x00\x01\x02", 9), false },
        { "text with escape \x1B[0m", false },
        { textBlock + QByteArray("\x00", 1), false }, // the second block fails
        { textBlock + "second block of text", true },
    };
    int n = 0;
    PgpClearTextSignerCreator creator;
    for (const auto& c : cases)
    {
        // The counter is raised before use, so the number in a failure message is also the file's
        // name.
        const QString path = dir.filePath(QString::number(++n));
        ASSERT_TRUE(gpgtest::WriteFile(path, c.content));
        FileHelper file(path.toStdString());
        EXPECT_EQ(creator.IsMe(&file), c.isMe) << n;
    }
    // A folder is turned down with false, not with an exception as the empty file is.
    FileHelper folder(dir.path().toStdString());
    EXPECT_FALSE(creator.IsMe(&folder));
}

TEST(PgpClearTextSignerCreatorTest, AnEmptyFileCannotBeRead)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("empty"));
    ASSERT_TRUE(gpgtest::WriteFile(path, QByteArray()));
    FileHelper file(path.toStdString());
    PgpClearTextSignerCreator creator;
    EXPECT_TRUE(ThrowsWithMessage<FileIoException>([&] { creator.IsMe(&file); },
        "File operation error: Can't read: " + path.toStdString()));
}

TEST(PgpClearTextSignerCreatorTest, MakesClearTextSignersWithTheSetting)
{
    PgpClearTextSignerCreator creator;
    EXPECT_EQ(creator.GetFileExtensions(), nullptr);
    // The result is a raw pointer that the caller has to delete, hence the unique_ptr.
    const std::unique_ptr<Signer> signer(creator.GetSigner(3));
    ASSERT_NE(dynamic_cast<PgpClearTextSigner*>(signer.get()), nullptr);
    // The 3 comes back from GetCreatorSetting(), while GetSetting() keeps its own starting value
    // of 1.
    EXPECT_EQ(signer->GetCreatorSetting(), 3u);
    EXPECT_EQ(signer->GetSetting(), 1);
    EXPECT_TRUE(signer->GetFlagSetting());
    EXPECT_EQ(signer->GetInputFile(), nullptr);
}

} // namespace
