/*
 * Builds a StateManifest from JSON: the common header first, then three optional strings, then the
 * settings and the package states. ReadSettings and ReadPackages write into the manifest that
 * ConvertToStateManifest owns, so an exception from either destroys it and the done message is not
 * logged.
 */
#include "manifestloader/StateManifestReader.h"

#include "core/Log.h"
#include "manifestloader/CacheDocumentReaderTexts.h"
#include "manifestloader/FieldReaders.h"
#include "manifestloader/LocationReaders.h"

namespace TarvoInstaller {
namespace ManifestLoader {

using Core::Json::JsonObject;
using Core::Json::JsonValueBase;
using DataModel::StateManifest;

namespace {

void ReadSettings(JsonObject const& json, StateManifest* manifest)
{
    QString const key = QStringLiteral("settings");
    if (!json.HasMember(key))
        return;
    JsonObject const settings = json.At(key).GetJsonObject();
    // Member names are data here: { "a": "1" } leads to PushBackSetting("a", "1"). Each value must
    // be a string.
    for (auto it = settings.Begin(); it != settings.End(); ++it)
        manifest->PushBackSetting(it->Name(), it->Value().GetString());
}

void ReadPackages(JsonObject const& json, StateManifest* manifest)
{
    QString const key = QStringLiteral("packages");
    // A "packages" of another type is treated as absent, whereas "settings" has no such test and
    // goes straight to GetJsonObject.
    if (!json.HasMember(key) || !json.At(key).IsArray())
        return;
    Core::Json::JsonArray const array = json.At(key).GetJsonArray();
    for (auto it = array.Begin(); it != array.End(); ++it)
        manifest->PushBackPackage(JsonObjectToPackageState((*it).GetJsonObject()));
}

} // namespace

std::unique_ptr<StateManifest> ConvertToStateManifest(JsonObject const& json)
{
    Core::Log::Instance().Message(Core::Log::Info, false,
        QString::fromUtf8(Texts::deserializingStateManifest));
    auto manifest = std::make_unique<StateManifest>();
    SetCommonManifestValue(manifest.get(), json, DataModel::ManifestType::StateManifest);

    // Shared by the three optional reads below. The auto deduction works only while GetString has
    // a single overload.
    auto const getString = &JsonValueBase::GetString;
    SetValue(QStringLiteral("manifestVersion"), manifest.get(), json,
        &StateManifest::SetManifestVersion, getString, {});
    SetValue(QStringLiteral("installDate"), manifest.get(), json, &StateManifest::SetInstallDate,
        getString, {});
    SetValue(QStringLiteral("modifyDate"), manifest.get(), json, &StateManifest::SetModifyDate,
        getString, {});
    ReadSettings(json, manifest.get());
    ReadPackages(json, manifest.get());

    Core::Log::Instance().Message(Core::Log::Info, false,
        QString::fromUtf8(Texts::deserializingStateManifestDone));
    return manifest;
}

} // namespace ManifestLoader
} // namespace TarvoInstaller
