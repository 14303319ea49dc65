// Files a manifest names: present and good, fetched, or refused when they do not match.
#include "core/download/FileReceiver.h"
#include "core/download/DownloadManager.h"

#include "tests/support/HttpServers.h"
#include "tests/support/LogCapture.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace TarvoInstaller;
using namespace TarvoInstaller::Core::DownloadManager;
using namespace TarvoInstaller::Test;

namespace {

QVector<DataModel::CheckSum> Sha256Of(const QByteArray& content)
{
    DataModel::CheckSum sum;
    sum.SetAlgorithm(Core::ChecksumAlgorithm::sha256);
    sum.SetValue(
        QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex()));
    return { sum };
}

void Write(const QString& path, const QByteArray& content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

class FileReceiverTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(nginx.IsValid());
        BatchSettings settings;
        settings.timeout = 100;
        manager.SetBatchSettings(settings);
        manager.SetDownloadRetryAttempts(0);
        QObject::connect(&receiver, &FileReceiver::DownloadStarted,
            [this](QString url) { seen.push_back("started " + url.toStdString()); });
        QObject::connect(&receiver, &FileReceiver::Downloaded,
            [this](QString url) { seen.push_back("downloaded " + url.toStdString()); });
        QObject::connect(&receiver, &FileReceiver::DownloadError,
            [this](QString url, ResponseCode code) {
                seen.push_back(
                    "error " + url.toStdString() + " " + ResponseCodeName(code).toStdString());
            });
    }

    int Requests() const { return nginx.AccessLog().size(); }
    QString Path(const QString& name) const { return folder.filePath(name); }

    NginxServer nginx = NginxServer::FromEnvironment("TARVO_TEST_NGINX");
    QTemporaryDir folder;
    DownloadManager manager;
    FileReceiver receiver{ &manager };
    std::vector<std::string> seen;
};

} // namespace

TEST_F(FileReceiverTest, ReceiveFile)
{
    const QByteArray served = PatternBytes(5000, 11);
    nginx.WriteFile(QStringLiteral("receive/served.bin"), served);
    nginx.WriteFile(QStringLiteral("receive/tampered.bin"), "not what the manifest says");
    const QString url = nginx.Url(QStringLiteral("receive/served.bin"));
    const QString tampered = nginx.Url(QStringLiteral("receive/tampered.bin"));
    const QString missing = nginx.Url(QStringLiteral("receive/missing.bin"));
    struct Case
    {
        const char* name;
        QByteArray present; // null: no file
        QString url;
        QVector<DataModel::CheckSum> sums;
        bool result;
        int requests;
        std::vector<std::string> seen;
        QByteArray after; // null: no file
    };
    const std::string u = url.toStdString();
    const Case cases[] = {
        { "present and good", served, url, Sha256Of(served), true, 0, {}, served },
        { "present without checksums", "anything", url, {}, true, 0, {}, "anything" },
        { "present and bad", "stale", url, Sha256Of(served), true, 1,
            { "started " + u, "downloaded " + u }, served },
        { "missing without checksums", QByteArray(), url, {}, true, 1,
            { "started " + u, "downloaded " + u }, served },
        { "no URL", QByteArray(), QString(), Sha256Of(served), false, 0, {}, QByteArray() },
        { "download does not match", QByteArray(), tampered, Sha256Of(served), false, 1,
            { "started " + tampered.toStdString(),
                "error " + tampered.toStdString() + " RC_CHECKSUM_MISMATCH_ERROR" },
            QByteArray() },
        { "not on the server", "stale", missing, Sha256Of(served), false, 1,
            { "started " + missing.toStdString(), "error " + missing.toStdString() + " RC_ERROR" },
            "stale" },
    };
    for (const Case& row : cases)
    {
        const QString path = Path(QStringLiteral("received.bin"));
        QFile::remove(path);
        if (!row.present.isNull())
            Write(path, row.present);
        seen.clear();
        const int before = Requests();
        EXPECT_EQ(receiver.ReceiveFile(path, row.url, row.sums), row.result) << row.name;
        EXPECT_EQ(Requests() - before, row.requests) << row.name;
        EXPECT_EQ(seen, row.seen) << row.name;
        EXPECT_EQ(QFileInfo::exists(path), !row.after.isNull()) << row.name;
        if (!row.after.isNull())
        {
            EXPECT_EQ(ReadAll(path), row.after) << row.name;
        }
    }
}

TEST_F(FileReceiverTest, ReceiveFilesAsOneBatch)
{
    const QByteArray a = PatternBytes(3000, 1);
    const QByteArray b = PatternBytes(4000, 2);
    nginx.WriteFile(QStringLiteral("batch/a.bin"), a);
    nginx.WriteFile(QStringLiteral("batch/b.bin"), b);
    nginx.WriteFile(QStringLiteral("batch/bad.bin"), "bad");
    const FileReceiveInfo fileA{ Path(QStringLiteral("a.bin")),
        nginx.Url(QStringLiteral("batch/a.bin")), Sha256Of(a) };
    const FileReceiveInfo fileB{ Path(QStringLiteral("b.bin")),
        nginx.Url(QStringLiteral("batch/b.bin")), Sha256Of(b) };

    {
        LogCapture capture;
        EXPECT_TRUE(receiver.ReceiveFiles({}));
        EXPECT_TRUE(capture.ContainsText(
            "All requested files are available offline. Nothing to download."));
    }

    // Only the missing file is fetched.
    Write(fileA.path, a);
    int before = Requests();
    EXPECT_TRUE(receiver.ReceiveFiles({ fileA, fileB }));
    EXPECT_EQ(ReadAll(fileB.path), b);
    EXPECT_EQ(seen, std::vector<std::string>{ "downloaded " });
    EXPECT_EQ(nginx.AccessLog().mid(before).filter(QStringLiteral("/batch/a.bin")).size(), 0);

    // Everything present: nothing is asked for.
    seen.clear();
    before = Requests();
    {
        LogCapture capture;
        EXPECT_TRUE(receiver.ReceiveFiles({ fileA, fileB }));
        EXPECT_TRUE(capture.ContainsText(
            "All requested files are available offline. Nothing to download."));
    }
    EXPECT_EQ(Requests(), before);
    EXPECT_TRUE(seen.empty());

    // One file missing on the server fails the whole call with the batch's code.
    QFile::remove(fileB.path);
    const FileReceiveInfo absent{ Path(QStringLiteral("absent.bin")),
        nginx.Url(QStringLiteral("batch/absent.bin")), Sha256Of(a) };
    EXPECT_FALSE(receiver.ReceiveFiles({ fileA, fileB, absent }));
    EXPECT_EQ(seen, std::vector<std::string>{ "error  RC_NETWORK_ERROR" });
    EXPECT_FALSE(QFileInfo::exists(absent.path));

    // A file that arrives but does not match is removed; the others stay.
    seen.clear();
    QFile::remove(fileB.path);
    const FileReceiveInfo bad{ Path(QStringLiteral("bad.bin")),
        nginx.Url(QStringLiteral("batch/bad.bin")), Sha256Of(a) };
    EXPECT_FALSE(receiver.ReceiveFiles({ fileB, bad }));
    EXPECT_EQ(seen, std::vector<std::string>{ "error  RC_CHECKSUM_MISMATCH_ERROR" });
    EXPECT_FALSE(QFileInfo::exists(bad.path));
    EXPECT_EQ(ReadAll(fileB.path), b);

    // A file without URL is refused, not passed over.
    seen.clear();
    QFile::remove(fileB.path);
    EXPECT_FALSE(receiver.ReceiveFiles(
        { fileB, FileReceiveInfo{ Path(QStringLiteral("nourl.bin")), QString(), {} } }));
    EXPECT_EQ(seen, std::vector<std::string>{ "error  RC_ERROR" });
}
