#include "core/utils/DataIntegrity.h"
#include "core/utils/Hash.h"
#include "datamodel/CheckSum.h"
#include "tests/support/LogCapture.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace TarvoInstaller;
using TarvoInstaller::Test::LogCapture;
using namespace TarvoInstaller::Core::Utils;

// A file past 2 GiB (sparse, so it costs no disk) hashes whole: sizes and offsets must not
// wrap at 32 bits.
TEST(DataIntegrityLargeFileTest, FileOverTwoGibibytes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("sparse.bin");
    const qint64 size = (qint64(1) << 31) + 4096;
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(size));
        ASSERT_TRUE(file.seek(size - 9));
        ASSERT_EQ(file.write("tarvo-end"), 9);
    }
    ASSERT_EQ(QFile(path).size(), size);

    // Digest of the same bytes made with the system's sha512sum.
    const QString expected =
        QStringLiteral("f389c58de8e3574ae0f9d0bd6584a1e78e8bca6b97484cf056eaac7d495bdd70"
                       "2a1fa07bf105f19606643c37ac0d95312d9d018d66c3d578ae24081c8544dfdf");
    DataModel::CheckSum sum;
    sum.SetAlgorithm(Core::ChecksumAlgorithm::sha512);
    sum.SetValue(expected);
    LogCapture capture;
    EXPECT_TRUE(VerifyFileChecksum(path, QVector<DataModel::CheckSum>{ sum }));
    EXPECT_EQ(capture.Entries().back(),
        "MESSAGE : <VerifyFileChecksum>: Checksum of the file '" + path.toStdString()
            + "' is correct.");
}
