/*
 * Reads the top document of a product package from JSON into a PackageManifest.
 * ConvertToPackageManifest takes the header and the plain fields first, then calls ReadPackages
 * for the embedded manifests and ReadIncludes for references to other manifests. Both helpers
 * append to the manifest under construction and return without error when their list is absent or
 * not an array. An exception from any step leaves the function, and the half-built manifest is
 * destroyed with it.
 */
#include "manifestloader/PackageManifestReader.h"

#include "core/CoreException.h"
#include "core/Log.h"
#include "manifestloader/DocumentReaderTexts.h"
#include "manifestloader/EnumReaders.h"
#include "manifestloader/FieldReaders.h"
#include "manifestloader/ManifestReferenceReader.h"
#include "manifestloader/UnifiedPackageManifestReader.h"

namespace TarvoInstaller {
namespace ManifestLoader {

using Core::Json::JsonObject;
using Core::Json::JsonValueBase;
using DataModel::ManifestType;
using DataModel::PackageManifest;

namespace {

void ReadPackages(JsonObject const& json, PackageManifest* manifest)
{
    QString const key = QStringLiteral("packages");
    // The order of the tests matters: the type is looked at only once the key is known to exist.
    if (!json.HasMember(key) || !json.At(key).IsArray())
        return;
    Core::Json::JsonArray const array = json.At(key).GetJsonArray();
    for (auto it = array.Begin(); it != array.End(); ++it)
    {
        // Each element is read as a complete manifest, so a failure deep inside one package ends
        // the reading of the whole document; there is no skipping to the next element.
        std::shared_ptr<DataModel::UnifiedPackageManifest> const package =
            FromJsonObject<DataModel::UnifiedPackageManifest>((*it).GetJsonObject());
        manifest->PushBackPackage(package);
    }
}

void ReadIncludes(JsonObject const& json, PackageManifest* manifest)
{
    QString const key = QStringLiteral("includes");
    if (!json.HasMember(key) || !json.At(key).IsArray())
        return;
    Core::Json::JsonArray const array = json.At(key).GetJsonArray();
    for (auto it = array.Begin(); it != array.End(); ++it)
    {
        JsonObject const element = (*it).GetJsonObject();
        // The kind is checked here, before conversion, because the reference reader accepts a
        // header of whatever kind it finds.
        ManifestType const type = GetManifestType(element);
        if (type != ManifestType::Bootstrapper && type != ManifestType::ChannelManifest
            && type != ManifestType::ContentManifest)
        {
            // One disallowed element rejects the whole document. For example, an include of kind
            // packagemanifest after two valid ones throws with that kind in the message, and the
            // two already added are lost.
            throw ManifestSchemaException(QString::fromUtf8(Texts::incorrectPackageInclude)
                                              .arg(DataModel::ManifestTypeMapper::ToString(type)));
        }
        manifest->PushBackInclude(FromJsonObject<DataModel::ManifestReference>(element));
    }
}

} // namespace

std::unique_ptr<PackageManifest> ConvertToPackageManifest(JsonObject const& json)
{
    Core::Log::Instance().Message(Core::Log::Info, false,
        QString::fromUtf8(Texts::deserializingPackageManifest));
    // Names only the keys that must be present. "postDate", "manifestVersion" and
    // "minimalInstallerVersion" are passed this list too but are not in it, so they stay optional.
    QStringList const required{ QStringLiteral("buildDate"),
        QStringLiteral("productDisplayVersion"), QStringLiteral("productLineId"),
        QStringLiteral("productLineName"), QStringLiteral("productLineVersion"),
        QStringLiteral("productRelease") };
    auto manifest = std::make_unique<PackageManifest>();
    SetCommonManifestValue(manifest.get(), json, ManifestType::PackageManifest);

    // Deducing the type with auto needs GetString to have a single overload; a second one would
    // stop this line from compiling.
    auto const getString = &JsonValueBase::GetString;
    SetValue(QStringLiteral("buildDate"), manifest.get(), json, &PackageManifest::SetBuildDate,
        getString, required);
    SetValue(QStringLiteral("postDate"), manifest.get(), json, &PackageManifest::SetPostDate,
        getString, required);
    SetValue(QStringLiteral("manifestVersion"), manifest.get(), json,
        &PackageManifest::SetManifestVersion, getString, required);
    SetValue(QStringLiteral("minimalInstallerVersion"), manifest.get(), json,
        &PackageManifest::SetMinimalInstallerVersion, getString, required);
    SetValue(QStringLiteral("productDisplayVersion"), manifest.get(), json,
        &PackageManifest::SetProductDisplayVersion, getString, required);
    SetValue(QStringLiteral("productLineId"), manifest.get(), json,
        &PackageManifest::SetProductLineId, getString, required);
    SetValue(QStringLiteral("productLineName"), manifest.get(), json,
        &PackageManifest::SetProductLineName, getString, required);
    SetValue(QStringLiteral("productLineVersion"), manifest.get(), json,
        &PackageManifest::SetProductLineVersion, getString, required);
    SetEnumValue(QStringLiteral("productRelease"), manifest.get(), json,
        &PackageManifest::SetProductRelease, ReleaseTypeNames(), required);

    // The lists come last, so a bad header or field that throws does so before any embedded
    // manifest is read.
    ReadPackages(json, manifest.get());
    ReadIncludes(json, manifest.get());
    Core::Log::Instance().Message(Core::Log::Info, false,
        QString::fromUtf8(Texts::deserializingPackageManifestDone));
    return manifest;
}

} // namespace ManifestLoader
} // namespace TarvoInstaller
