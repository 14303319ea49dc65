// Writes that come short, as on a full disk: the file-size limit of this process makes every
// write past it fail. The limit is process-wide, so these live here alone.
#include "core/Log.h"
#include "core/download/DownloadManager.h"

#include "tests/support/EventWait.h"
#include "tests/support/HttpServers.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using namespace TarvoInstaller;
using namespace TarvoInstaller::Core::DownloadManager;
using namespace TarvoInstaller::Test;

namespace {

// Files may grow to limit bytes while it lives; a larger write fails with EFBIG.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t limit)
    {
        getrlimit(RLIMIT_FSIZE, &saved);
        previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = saved;
        lowered.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);
    }

private:
    rlimit saved{};
    void (*previous)(int) = nullptr;
};

} // namespace

TEST(ReplyRequestTest, ShortWritesAreFileSystemErrors)
{
    const NginxServer nginx = NginxServer::FromEnvironment("TARVO_TEST_NGINX");
    ASSERT_TRUE(nginx.IsValid());
    nginx.WriteFile(QStringLiteral("big.bin"), PatternBytes(400000));
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("big.bin"));
    {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("previous");
    }
    DownloadManager manager;
    manager.SetDownloadRetryAttempts(0);
    Core::Log::ClearUserInterfaceErrors();
    const QString diskFull =
        QStringLiteral("Download failed.\nFailed to save file %1 on disk - file system "
                       "error occurred. Probably you are running out of disk space.")
            .arg(QFileInfo(target).absoluteFilePath());
    {
        FileSizeLimit limit(100000);
        EXPECT_EQ(manager.GetFile(Job(nginx.Url(QStringLiteral("big.bin")), target), true)
                      .responseCode,
            RC_FILE_SYSTEM_ERROR);
        EXPECT_EQ(manager.GetFiles({ Job(nginx.Url(QStringLiteral("big.bin")), target) })
                      .responseCode,
            RC_FILE_SYSTEM_ERROR);
    }
    EXPECT_EQ(ReadAll(target), QByteArray("previous"));
    // The dropped batch removes its partial file on its own thread.
    EXPECT_TRUE(WaitUntil([&] { return !QFileInfo::exists(target + QStringLiteral(".part")); }));
    EXPECT_TRUE(Core::Log::GetUserInterfaceErrors().contains(diskFull));
}
