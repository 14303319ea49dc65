/*
 * Builds a download-configuration manifest from JSON: it reads the common header, refuses a wrong
 * kind, then fills in the version, start product, display data and package list. The nested
 * objects are converted by the location and display readers and the common header reader. The kind
 * check comes before the other fields, so a document of another kind is reported as such and not
 * as one with missing keys.
 */
#include "manifestloader/DownloadConfigurationManifestReader.h"

#include "core/CoreException.h"
#include "core/Log.h"
#include "manifestloader/CacheDocumentReaderTexts.h"
#include "manifestloader/DisplayReaders.h"
#include "manifestloader/FieldReaders.h"
#include "manifestloader/LocationReaders.h"
#include "manifestloader/ManifestLoaderTexts.h"

namespace TarvoInstaller {
namespace ManifestLoader {

using Core::Json::JsonObject;
using DataModel::DownloadConfigurationManifest;
using DataModel::ManifestType;
using DataModel::ManifestTypeMapper;

std::unique_ptr<DownloadConfigurationManifest> ConvertToDownloadConfigurationManifest(
    JsonObject const& json)
{
    Core::Log::Instance().Message(Core::Log::Info, false,
        QString::fromUtf8(Texts::deserializingDownloadConfiguration));
    // "display" is looked up with this list too, but is not named in it and so stays optional.
    QStringList const required{ QStringLiteral("startupProduct"), QStringLiteral("packages") };
    auto manifest = std::make_unique<DownloadConfigurationManifest>();
    // No expected kind is passed, so the header reader fills in the type and the comparison below
    // does the refusing.
    SetCommonManifestValue(manifest.get(), json);
    if (manifest->GetType() != ManifestType::DownloadConfig)
    {
        // The first argument is the kind found, the second the kind expected; swapping them would
        // turn the message round.
        throw ManifestSchemaException(
            QString::fromUtf8(Texts::manifestTypeMismatch)
                .arg(ManifestTypeMapper::ToString(manifest->GetType()),
                    ManifestTypeMapper::ToString(ManifestType::DownloadConfig)));
    }
    SetValue(QStringLiteral("manifestVersion"), manifest.get(), json,
        &DownloadConfigurationManifest::SetManifestVersion, &Core::Json::JsonValueBase::GetString,
        {});
    SetValue(QStringLiteral("startupProduct"), manifest.get(), json,
        &DownloadConfigurationManifest::SetStartupProduct, &JsonObjectToStartupProduct, required);
    SetValue(QStringLiteral("display"), manifest.get(), json,
        &DownloadConfigurationManifest::SetDisplay, &JsonObjectToDisplay, required);
    PushBackAllObj(QStringLiteral("packages"), json, manifest.get(),
        &DownloadConfigurationManifest::PushBackPackage, &JsonObjectToManifest, required);
    return manifest;
}

} // namespace ManifestLoader
} // namespace TarvoInstaller
