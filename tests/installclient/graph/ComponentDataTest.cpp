/*
 * Checks when component data accepts a manifest and where it fetches it from. The manifest is
 * loaded by the first GetManifest call, not by the constructor, so a test can still attach a
 * receiver to a finished object. The receiver here treats the address as a path in the fixture
 * folder and remembers each request. A failed load is expected as an exception whose first line is
 * fixed and whose second names the cause.
 */
#include "installclient/graph/ComponentData.h"

#include "core/CoreException.h"
#include "tests/installclient/graph/GraphTestSupport.h"
#include "tests/support/ExceptionReason.h"
#include "tests/support/LogCapture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace TarvoInstaller;
using namespace TarvoInstaller::InstallClient;
using TarvoInstaller::Test::DataPath;

namespace {

// Copies the wanted file from the fixture folder, as a download would.
class CopyingReceiver : public IFileReceiver
{
public:
    bool ReceiveFile(const QString& destination, const QString& url,
        const QVector<DataModel::CheckSum>&) override
    {
        // Noted before the copy, so a request that fails is listed as well.
        requests.push_back(url);
        // QFile::copy returns false when the source is missing, and also when the destination
        // exists, since it does not overwrite.
        return QFile::copy(DataPath(url), destination);
    }
    QStringList requests;
};

ManifestIntegrityData Integrity(const QString& path, bool withChecksum)
{
    ManifestIntegrityData integrity;
    integrity.manifestPath = path;
    integrity.manifestUrl = QStringLiteral("package/docs.json");
    if (withChecksum)
    {
        DataModel::CheckSum sum;
        sum.SetValue(TarvoInstaller::Test::Sha256Sums().value(QStringLiteral("docs.json")));
        integrity.manifestCheckSums = { sum };
    }
    return integrity;
}

// The same unsigned file is refused without a checksum and accepted with the right one.
TEST(ComponentDataTest, ManifestIsTrustedByChecksumOrSignature)
{
    TarvoInstaller::Test::LogCapture capture(false);
    const QString path = DataPath(QStringLiteral("package/docs.json"));
    ComponentData withoutChecksum(Integrity(path, false), SignedFileSize(path));
    EXPECT_EQ(TarvoInstaller::Test::ReasonOf<Core::SignatureException>(
                  [&] { withoutChecksum.GetManifest(); }),
        QStringLiteral(
            "Failed to load manifest file.\nCannot validate digital signature of JSON document %1, "
            "signature is incorrect of signature file is missing.")
            .arg(path));
    // The offline call makes the same check and is no way around it.
    EXPECT_THROW(withoutChecksum.GetOfflineManifest(), Core::SignatureException);
    EXPECT_TRUE(capture.ContainsText(
        QStringLiteral("<ManifestWrapper>: Can not load manifest '%1', with error: "
                       "'Failed to load manifest file.")
            .arg(path)
            .toStdString()));

    ComponentData withChecksum(Integrity(path, true), SignedFileSize(path));
    DataModel::UnifiedPackageManifest* first = withChecksum.GetManifest();
    // The manifest is loaded once and kept: later calls, offline ones too, return the same
    // pointer.
    EXPECT_EQ(withChecksum.GetManifest(), first);
    EXPECT_EQ(withChecksum.GetOfflineManifest(), first);
    EXPECT_EQ(withChecksum.GetPayloadDirPath(), DataPath(QStringLiteral("package")));
    EXPECT_EQ(withChecksum.GetManifestSize().signatureFileSize, 0u);
}

TEST(ComponentDataTest, AReceiverFetchesOnlyTheManifestWithoutSignatureUrl)
{
    TarvoInstaller::Test::LogCapture capture(false);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("docs.json"));
    // The folder is still empty, so the manifest can only come through the receiver.
    ComponentData data(Integrity(path, true), SignedFileSize(path));
    CopyingReceiver receiver;
    data.manifest->SetFileReceiver(&receiver);
    EXPECT_EQ(data.GetManifest()->GetId(), QStringLiteral("docs"));
    // A single request: with a matching checksum and no signature address, no signature is asked
    // for.
    EXPECT_EQ(receiver.requests, QStringList{ QStringLiteral("package/docs.json") });

    ManifestIntegrityData unreachable =
        Integrity(folder.filePath(QStringLiteral("none.json")), true);
    // The fixture folder has no such file, so the receiver reports failure. The error names the
    // local path, not this address.
    unreachable.manifestUrl = QStringLiteral("package/missing.json");
    ComponentData missing(unreachable, SignedFileSize());
    missing.manifest->SetFileReceiver(&receiver);
    EXPECT_EQ(TarvoInstaller::Test::ReasonOf<Core::CoreException>([&] { missing.GetManifest(); }),
        QStringLiteral("Failed to load manifest file.\nUnable to obtain manifest file %1.")
            .arg(folder.filePath(QStringLiteral("none.json"))));
}

} // namespace
