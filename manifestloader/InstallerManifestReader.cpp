/*
 * Builds an InstallerManifest from a parsed JSON object, in one pass over the keys. The common
 * header comes first and fixes the kind, then plain fields and locations are filled through
 * SetValue, and whole manifests nested under "packages" and "includes" go back through
 * FromJsonObject to the reader of their own kind. An exception from any step leaves the function
 * and discards the partly filled manifest, so a caller gets a complete object or none.
 */
#include "manifestloader/InstallerManifestReader.h"

#include "core/Log.h"
#include "manifestloader/DisplayReaders.h"
#include "manifestloader/DocumentReaderTexts.h"
#include "manifestloader/FieldReaders.h"
#include "manifestloader/InstallSizeReader_p.h"
#include "manifestloader/LocationReaders.h"
#include "manifestloader/ManifestReferenceReader.h"
#include "manifestloader/PackageManagerManifestReader.h"
#include "manifestloader/PayloadReaders.h"

namespace TarvoInstaller {
namespace ManifestLoader {

using Core::Json::JsonObject;
using DataModel::InstallerManifest;
using DataModel::UnifiedPackageManifest;

namespace {

// Each element of the array under key, read as a document of kind Element and pushed;
// a missing key or a value that is not an array is passed over.
template <typename Element>
void ReadEmbedded(JsonObject const& json, QString const& key, InstallerManifest* manifest,
    void (InstallerManifest::*pushBack)(std::shared_ptr<Element> const&))
{
    if (!json.HasMember(key) || !json.At(key).IsArray())
        return;
    Core::Json::JsonArray const array = json.At(key).GetJsonArray();
    for (auto it = array.Begin(); it != array.End(); ++it)
    {
        // Element is deduced from the parameter of the push method, so that method alone selects
        // the ManifestKindReader specialisation. The specialisation has to be visible here, which
        // is why the headers of the nested kinds are included above. One element that fails to
        // read ends the whole load.
        std::shared_ptr<Element> const element = FromJsonObject<Element>((*it).GetJsonObject());
        (manifest->*pushBack)(element);
    }
}

} // namespace

std::unique_ptr<InstallerManifest> ConvertToInstallerManifest(JsonObject const& json)
{
    Core::Log::Instance().Message(Core::Log::Info, false,
        QString::fromUtf8(Texts::deserializingInstallerManifest));
    // A key is mandatory only if this list names it. "payloads" is passed the same list further
    // down but is not in it, so it stays optional.
    QStringList const required{ QStringLiteral("installerCacheLocation"),
        QStringLiteral("downloadCacheLocation") };
    auto manifest = std::make_unique<InstallerManifest>();
    // Checked before any installer key is read, so a document of another kind fails on its type
    // and not on a missing cache location.
    SetCommonManifestValue(manifest.get(), json, DataModel::ManifestType::Installer);

    SetValue(QStringLiteral("logFolderPrefix"), manifest.get(), json,
        &InstallerManifest::SetLogFolderPrefix, &Core::Json::JsonValueBase::GetString, {});
    SetValue(QStringLiteral("adminRightsRequired"), manifest.get(), json,
        &InstallerManifest::SetAdminRightsRequired, &Core::Json::JsonValueBase::GetBool, {});
    SetValue(QStringLiteral("installDir"), manifest.get(), json,
        &UnifiedPackageManifest::SetInstallationDirectory, &JsonObjectToInstallationDirectory, {});
    SetValue(QStringLiteral("downloadDir"), manifest.get(), json,
        &UnifiedPackageManifest::SetDownloadDirectory, &JsonObjectToDownloadDirectory, {});
    SetValue(QStringLiteral("installerCacheLocation"), manifest.get(), json,
        &InstallerManifest::SetInstallerCacheLocation, &JsonObjectToInstallerCacheLocation,
        required);
    SetValue(QStringLiteral("downloadCacheLocation"), manifest.get(), json,
        &InstallerManifest::SetDownloadCacheLocation, &JsonObjectToRoleDependentString, required);
    Detail::ReadInstallSize(json, manifest.get());
    PushBackAllObj(QStringLiteral("payloads"), json, manifest.get(),
        &UnifiedPackageManifest::PushBackPayload, &JsonObjectToPayload, required);
    ReadEmbedded(json, QStringLiteral("packages"), manifest.get(),
        &InstallerManifest::PushBackPackage);
    ReadEmbedded(json, QStringLiteral("includes"), manifest.get(),
        &InstallerManifest::PushBackInclude);
    SetValue(QStringLiteral("display"), manifest.get(), json, &UnifiedPackageManifest::SetDisplay,
        &JsonObjectToDisplay, {});

    // Reached only when every key was read; a start line without this one in the log marks a load
    // that threw.
    Core::Log::Instance().Message(Core::Log::Info, false,
        QString::fromUtf8(Texts::deserializingInstallerManifestDone));
    return manifest;
}

} // namespace ManifestLoader
} // namespace TarvoInstaller
