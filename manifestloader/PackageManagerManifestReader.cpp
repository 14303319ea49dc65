/*
 * Reads a package-manager manifest from JSON, logging a message before and after. The shared
 * header comes first, then the folders and locations, the install size and the payloads, each
 * through a converter suited to its value. The caller owns the finished manifest.
 */
#include "manifestloader/PackageManagerManifestReader.h"

#include "core/Log.h"
#include "manifestloader/DocumentReaderTexts.h"
#include "manifestloader/FieldReaders.h"
#include "manifestloader/InstallSizeReader_p.h"
#include "manifestloader/LocationReaders.h"
#include "manifestloader/PayloadReaders.h"

namespace TarvoInstaller {
namespace ManifestLoader {

using DataModel::PackageManagerManifest;
using DataModel::UnifiedPackageManifest;

std::unique_ptr<PackageManagerManifest> ConvertToPackageManagerManifest(
    Core::Json::JsonObject const& json)
{
    Core::Log::Instance().Message(Core::Log::Info, false,
        QString::fromUtf8(Texts::deserializingPackageManagerManifest));
    auto manifest = std::make_unique<PackageManagerManifest>();
    // Passing the kind asks for the header's kind check, so a manifest of another kind is not read
    // as a package manager's.
    SetCommonManifestValue(manifest.get(), json, DataModel::ManifestType::PackageManager);

    SetValue(QStringLiteral("logFolderPrefix"), manifest.get(), json,
        &PackageManagerManifest::SetLogFolderPrefix, &Core::Json::JsonValueBase::GetString, {});
    SetValue(QStringLiteral("installDir"), manifest.get(), json,
        &UnifiedPackageManifest::SetInstallationDirectory, &JsonObjectToInstallationDirectory, {});
    SetValue(QStringLiteral("downloadDir"), manifest.get(), json,
        &UnifiedPackageManifest::SetDownloadDirectory, &JsonObjectToDownloadDirectory, {});
    SetValue(QStringLiteral("dataBaseLocation"), manifest.get(), json,
        &PackageManagerManifest::SetDatabaseLocation, &JsonObjectToDatabaseLocation, {});
    // Unlike "logFolderPrefix", this value goes through a converter of its own and is not taken as
    // plain text.
    SetValue(QStringLiteral("unifiedPackagesCacheLocation"), manifest.get(), json,
        &PackageManagerManifest::SetUnifiedPackagesCacheLocation, &JsonObjectToRoleDependentString,
        {});
    // The whole object is passed, not one member, so the helper looks up its own key.
    Detail::ReadInstallSize(json, manifest.get());
    PushBackAllObj(QStringLiteral("payloads"), json, manifest.get(),
        &UnifiedPackageManifest::PushBackPayload, &JsonObjectToPayload, {});

    // Logged only when nothing above threw.
    Core::Log::Instance().Message(Core::Log::Info, false,
        QString::fromUtf8(Texts::deserializingPackageManagerManifestDone));
    return manifest;
}

} // namespace ManifestLoader
} // namespace TarvoInstaller
