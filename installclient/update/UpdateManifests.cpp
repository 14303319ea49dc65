/*
 * Turns the payload lists of downloaded manifests into checked records and loads the manifest they
 * name. SortPayloads picks the manifest and signature entries and refuses unusable file names,
 * ManifestPath joins the accepted name to its folder, and LoadVerified reads that file through a
 * ManifestWrapper. The name check has to come first, because ManifestPath joins whatever name it
 * is given.
 */
#include "installclient/update/UpdateManifests_p.h"

#include "core/GlobalVariables.h"
#include "core/Log.h"
#include "core/PathFunctions.h"
#include "core/utils/Signature.h"
#include "datamodel/ChannelManifest.h"
#include "datamodel/PackageManifest.h"
#include "datamodel/UnifiedPackageManifest.h"
#include "installclient/package/ManifestWrapper.h"
#include "installclient/product/Product.h"
#include "installclient/update/UpdatePaths.h"
#include "installclient/update/UpdateTexts.h"

#include <QFileInfo>

namespace TarvoInstaller {
namespace InstallClient {

ManifestPayload ToManifestPayload(const DataModel::Payload& payload)
{
    return ManifestPayload{ payload.GetUrl(), payload.GetFileName(), payload.GetCheckSums() };
}

bool SortPayloads(const QVector<DataModel::Payload>& payloads, ManifestPayload& manifest,
    ManifestPayload& signature)
{
    const QString extension = Core::manifestFileExtension();
    const QString signatureExtension = Core::Utils::Signature::GetFileName(extension);
    for (const DataModel::Payload& payload : payloads)
    {
        const QString name = payload.GetFileName();
        // "a.json.sig" does not end with ".json", so it falls through to the signature test and
        // the two kinds cannot be confused.
        const bool isManifest = name.endsWith(extension);
        if (!isManifest && !name.endsWith(signatureExtension))
            continue;
        // Payloads of other kinds were skipped above, so their names are not checked. On a
        // refusal, manifest and signature keep what earlier payloads put there.
        if (!UpdatePaths::IsSinglePathComponent(name))
        {
            Core::Log::LogError(QString::fromLatin1(UpdateTexts::unsafeName).arg(name));
            return false;
        }
        (isManifest ? manifest : signature) = ToManifestPayload(payload);
    }
    // Also reached when neither kind was found, with both arguments left as passed in.
    return true;
}

QString ManifestPath(const ManifestData& data)
{
    return Core::IO::JoinPath(data.directory, data.manifest.fileName);
}

template <class T> std::unique_ptr<ManifestWrapper<T>> LoadVerified(const ManifestData& data)
{
    ManifestIntegrityData integrity;
    integrity.manifestPath = ManifestPath(data);
    integrity.manifestUrl = data.manifest.url;
    integrity.manifestCheckSums = data.manifest.checkSums;
    auto holder = std::make_unique<ManifestWrapper<T>>(integrity, SignedFileSize());
    // Called for its effect: reading here makes a failure surface in this function and not at the
    // caller's first use.
    holder->GetManifest();
    return holder;
}

// The template body is in this source file, so another manifest type needs its own instantiation
// here or it fails to link.
template std::unique_ptr<ManifestWrapper<DataModel::ChannelManifest>> LoadVerified(
    const ManifestData&);
template std::unique_ptr<ManifestWrapper<DataModel::PackageManifest>> LoadVerified(
    const ManifestData&);

QString LogFolder()
{
    return QFileInfo(Core::Log::GetLogFilePath(false)).absolutePath();
}

QString ProductObjectId(const Product* product)
{
    if (const DataModel::UnifiedPackageManifest* manifest = product->GetProductManifest())
        return manifest->GetObjectId();
    return DataModel::Manifest::GenerateObjectId(product->GetId(), product->GetVersion().ToString(),
        product->GetLanguage());
}

} // namespace InstallClient
} // namespace TarvoInstaller
