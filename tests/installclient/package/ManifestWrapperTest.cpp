// The manifest holders with real files and signatures: checksum or signature, fetching
// through a receiver, the offline load, one parse, and retries after a failure.
#include "installclient/package/ManifestWrapper.h"

#include "core/CoreException.h"
#include "datamodel/ContentManifest.h"
#include "datamodel/StateManifest.h"
#include "tests/installclient/SamplePackage.h"
#include "tests/support/LogCapture.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace TarvoInstaller;
using namespace TarvoInstaller::InstallClient;
using TarvoInstaller::Test::SamplePackage;

namespace {

// The table test writes these bytes as c.json and also hashes them for the expected checksum, so a
// row with a checksum matches by construction. The id "c" is read back at the end to show that
// this text was parsed.
const QByteArray content = R"({"id":"c","version":"1.0","type":"contentmanifest"})";

// Records the requests; answers with the given result.
class RecordingReceiver : public IFileReceiver
{
public:
    explicit RecordingReceiver(bool answer)
        : answer(answer)
    {
    }
    // Nothing is written to the destination and the checksums are ignored. A true answer merely
    // claims delivery, and the holder then loads the file that the test has put there itself.
    bool ReceiveFile(const QString& destination, const QString& url,
        const QVector<DataModel::CheckSum>&) override
    {
        // Keeps the file name without its folder, so the expected text does not depend on the
        // temporary path: a request for c.json from URL "u" becomes "c.json u".
        requests.push_back(QFileInfo(destination).fileName() + " " + url);
        return answer;
    }
    bool answer;
    QStringList requests;
};

// Turns the outcome into text that a table can hold: the reason of a CoreException, or an empty
// string when the action ends normally. An exception of another type is not caught and fails the
// test.
std::string Reason(const std::function<void()>& action)
{
    try
    {
        action();
    }
    catch (const Core::CoreException& e)
    {
        return e.GetReason().toStdString();
    }
    return std::string();
}

DataModel::CheckSum Sum(const QByteArray& bytes)
{
    DataModel::CheckSum sum;
    sum.SetValue(SamplePackage::Sha256(bytes));
    return sum;
}

} // namespace

TEST(ManifestWrapperTest, ChecksOneWayAndKeepsWhatItLoaded)
{
    ASSERT_FALSE(SamplePackage::Pki().isEmpty());
    QTemporaryDir folder;
    SamplePackage files(folder.path(), QString());
    const QString path = files.Path(QStringLiteral("c.json"));
    // The reason has two lines, the general failure first and the cause after the line break. It
    // is compared character by character, so a change of wording in the loader has to be repeated
    // here.
    const std::string signatureFailure =
        "Failed to load manifest file.\nCannot validate digital signature of JSON document "
        + path.toStdString() + ", signature is incorrect of signature file is missing.";
    struct Case
    {
        const char* name;
        bool sign;
        bool withChecksum;
        bool offline;
        int receiver; // 0 none, 1 answering yes, 2 answering no
        bool signatureUrl;
        std::string reason;
        // The requests in the order they were made, joined by commas. "c.json.sig s,c.json u"
        // therefore also states that the signature is asked for before the manifest.
        const char* requests;
    };
    // A matching checksum is enough without a signature, and a signature is enough without a
    // checksum. The offline row has the right checksum and still fails, because that load accepts
    // nothing but the signature. When the signature is refused by the receiver, the manifest is
    // not requested at all.
    const Case cases[] = {
        { "checksum, no signature file", false, true, false, 0, false, "", "" },
        { "no checksum, no signature file", false, false, false, 0, false, signatureFailure, "" },
        { "signed, no checksum", true, false, false, 0, false, "", "" },
        { "offline ignores the checksum", false, true, true, 0, false, signatureFailure, "" },
        { "receiver without signature URL", false, true, false, 1, false, "", "c.json u" },
        { "receiver with signature URL", false, true, false, 1, true, "", "c.json.sig s,c.json u" },
        { "manifest not received", false, true, false, 2, false,
            "Failed to load manifest file.\nUnable to obtain manifest file " + path.toStdString()
                + ".",
            "c.json u" },
        { "signature not received", false, true, false, 2, true,
            "Signature verification failed.\nUnable to obtain signature file for manifest "
                + path.toStdString() + ".",
            "c.json.sig s" },
    };
    for (const Case& c : cases)
    {
        // The signed row leaves c.json.sig behind. The offline row after it uses the same content
        // and expects a signature failure, which a leftover signature would spoil.
        QFile::remove(path + ".sig");
        ASSERT_TRUE(files.WriteFile(QStringLiteral("c.json"), content, c.sign));
        ManifestIntegrityData integrity;
        integrity.manifestPath = path;
        integrity.manifestUrl = QStringLiteral("u");
        if (c.withChecksum)
            integrity.manifestCheckSums = { Sum(content) };
        if (c.signatureUrl)
        {
            // No signature file exists on disk in these rows. The one whose receiver agrees still
            // loads, so the checksum decides there and the signature is just requested.
            integrity.signatureUrl = QStringLiteral("s");
            integrity.signatureCheckSums = { Sum("sig") };
        }
        // Both 0 and 2 give a receiver that answers no, but with 0 it is never handed to the
        // holder, so its request list has to stay empty.
        RecordingReceiver receiver(c.receiver == 1);
        ManifestWrapper<DataModel::ContentManifest> holder(integrity, SignedFileSize(7, 8));
        if (c.receiver)
            holder.SetFileReceiver(&receiver);
        DataModel::ContentManifest* loaded = nullptr;
        TarvoInstaller::Test::LogCapture capture;
        // The pointer is assigned inside the action, so it stays null when the load throws. The
        // rows that expect a failure leave the loop body before it is used.
        EXPECT_EQ(Reason([&] {
            loaded = c.offline ? holder.GetOfflineManifest() : holder.GetManifest();
        }),
            c.reason)
            << c.name;
        EXPECT_EQ(receiver.requests.join(",").toStdString(), c.requests) << c.name;
        if (!c.reason.empty())
        {
            EXPECT_EQ(holder.GetLoadedManifest(), nullptr) << c.name;
            // The log text is looked up with the first line of the reason alone, cut at the line
            // break. For a missing signature file from the receiver that is "Signature
            // verification failed.".
            EXPECT_TRUE(capture.ContainsText("<ManifestWrapper>: Can not load manifest '"
                + path.toStdString() + "', with error: '"
                + c.reason.substr(0, c.reason.find('\n'))))
                << c.name;
            continue;
        }
        // Loaded once: the file is not read or checked again.
        QFile::remove(path);
        // The file is gone by now, so another read would throw. Getting the same pointer shows
        // that the holder hands out the object it parsed the first time.
        EXPECT_EQ(holder.GetManifest(), loaded) << c.name;
        EXPECT_EQ(loaded->GetId(), QStringLiteral("c")) << c.name;
    }
}

// One holder sees a broken file and then a good one at the same path. The failure must not be
// remembered, or the second call would throw again instead of reading the new text.
TEST(ManifestWrapperTest, UncheckedHolderReadsAgainAfterAFailure)
{
    QTemporaryDir folder;
    SamplePackage files(folder.path(), QString());
    const QString path = files.Path(QStringLiteral("state.json"));
    files.WriteFile(QStringLiteral("state.json"), "{ corrupted", false);
    UnsafeManifestWrapper<DataModel::StateManifest> holder(path, SignedFileSize());
    TarvoInstaller::Test::LogCapture capture;
    EXPECT_THROW(holder.GetManifest(), Core::CoreException);
    EXPECT_TRUE(capture.ContainsText("<ManifestWrapper>: Can not load manifest '"
        + path.toStdString() + "', with error: 'Failed to load manifest file."));
    // Written without a signature, like the broken file before it. This holder accepts it, where
    // the checked holder above would need a checksum or a signature.
    files.WriteFile(QStringLiteral("state.json"),
        R"({"id":"p","version":"1.0","type":"statemanifest","manifestVersion":"1.0.0.0",)"
        R"("installDate":"2020-01-02T03:04:05Z","modifyDate":"2020-01-02T03:04:05Z",)"
        R"("settings":{},"packages":[]})",
        false);
    ASSERT_NE(holder.GetManifest(), nullptr);
    EXPECT_EQ(holder.GetManifest()->GetInstallDateString(), QStringLiteral("2020-01-02T03:04:05Z"));
}
