// The signer factory base, the process-wide singleton and the RPM creator's recognition.
#include "blocks/SignClient/SignerCreator.h"
#include "blocks/SignClient/FileHelper.h"
#include "blocks/SignClient/RpmSigner.h"
#include "blocks/SignClient/RpmSignerCreator.h"
#include "blocks/SignClient/Singleton.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Counts its own constructions, so the test can tell a reused instance from a newly built one,
// which comparing addresses alone could not prove.
class Counted : public Singleton<Counted>
{
public:
    Counted() { ++Created(); }
    static int& Created()
    {
        // The count lives in a function-local static, apart from the instances, so it survives
        // their deletion.
        static int count = 0;
        return count;
    }
    int value = 0;
};

// The overrides only make the class concrete. GetFileExtensions() is left alone so that the base
// class answer is what gets tested.
class NoExtensions : public SignerCreator
{
public:
    bool IsMe(FileHelper*) override { return false; }
    Signer* GetSigner(unsigned int) override { return nullptr; }
};

TEST(SignerCreatorTest, BaseHasNoExtensions)
{
    NoExtensions creator;
    EXPECT_EQ(creator.GetFileExtensions(), nullptr);
    RpmSignerCreator rpm;
    EXPECT_STREQ(rpm.GetFileExtensions(), "rpm;srpm");
    EXPECT_STREQ(RpmSignerCreator::_FileExtensions, "rpm;srpm");
}

TEST(SignerCreatorTest, SingletonIsOneInstanceUntilDestroyed)
{
    std::vector<Counted*> seen(8, nullptr);
    std::vector<std::thread> threads;
    // The vector has its full size before the first thread starts and each thread writes only its
    // own slot, so no lock is needed. The index is captured by value because the loop goes on
    // changing it.
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i]() { seen[i] = Counted::GetInstance(); });
    for (std::thread& thread : threads)
        thread.join();
    for (Counted* instance : seen)
        EXPECT_EQ(instance, seen.front());
    EXPECT_EQ(Counted::Created(), 1);
    // Marks the first object: a 0 read after the deletion shows a new object, even if it lands at
    // the same address.
    seen.front()->value = 7;

    // Deleting the instance must make the singleton forget it, so that the next GetInstance()
    // builds another. The pointers in seen dangle from here on.
    delete Counted::GetInstance();
    Counted* fresh = Counted::GetInstance();
    EXPECT_EQ(Counted::Created(), 2);
    EXPECT_EQ(fresh->value, 0);
    delete fresh;
}

TEST(SignerCreatorTest, RpmCreatorRecognisesTheLeadMagicAndVersion)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case
    {
        const char* name;
        QByteArray bytes;
        bool expected;
    };
    // Rows containing a zero byte pass an explicit length, since a plain literal would end there.
    // A match needs ED AB EE DB, then 03 and 00: six bytes suffice, while four are too few.
    const Case cases[] = {
        { "v3.0", QByteArray("\xED\xAB\xEE\xDB\x03\x00", 6) + QByteArray(90, 'x'), true },
        { "exactly-six", QByteArray("\xED\xAB\xEE\xDB\x03\x00", 6), true },
        { "v4.0", QByteArray("\xED\xAB\xEE\xDB\x04\x00", 6), false },
        { "v3.1", QByteArray("\xED\xAB\xEE\xDB\x03\x01", 6), false },
        { "magic-only", QByteArray("\xED\xAB\xEE\xDB", 4), false },
        { "byte-swapped-magic", QByteArray("\xDB\xEE\xAB\xED\x03\x00", 6), false },
        { "empty", QByteArray(), false },
        { "text", QByteArray("plain text\n"), false },
    };
    RpmSignerCreator creator;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(c.name);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(c.bytes), c.bytes.size());
        // Flushes the buffered bytes to disk before the creator reads the file by its path.
        file.close();
        FileHelper helper(path.toStdString());
        EXPECT_EQ(creator.IsMe(&helper), c.expected);
    }
    // A folder has no bytes to compare; the creator must answer false for it instead of throwing.
    FileHelper folder(dir.path().toStdString());
    EXPECT_FALSE(creator.IsMe(&folder));
}

TEST(SignerCreatorTest, RpmCreatorMakesAnRpmSignerWithTheSetting)
{
    RpmSignerCreator creator;
    // The caller owns the signer that GetSigner() returns. Its argument 7 comes back from
    // GetCreatorSetting(), while GetSetting() stays 1.
    const std::unique_ptr<Signer> signer(creator.GetSigner(7));
    ASSERT_NE(dynamic_cast<RpmSigner*>(signer.get()), nullptr);
    EXPECT_EQ(signer->GetCreatorSetting(), 7u);
    EXPECT_EQ(signer->GetSetting(), 1);
    EXPECT_TRUE(signer->GetFlagSetting());
}

} // namespace
