/*
 * Builds a ChannelManifest from a JSON object: the common header, the manifest version, then the
 * "packages" and "includes" lists. Both lists hold manifest references, so ReadReferences serves
 * them both and differs only in the key and the member function that receives each entry.
 */
#include "manifestloader/ChannelManifestReader.h"

#include "core/Log.h"
#include "manifestloader/DocumentReaderTexts.h"
#include "manifestloader/FieldReaders.h"
#include "manifestloader/ManifestReferenceReader.h"

namespace TarvoInstaller {
namespace ManifestLoader {

using Core::Json::JsonObject;
using DataModel::ChannelManifest;

namespace {

// pushBack selects the target list; a key paired with the wrong member would compile and fill the
// other list.
void ReadReferences(JsonObject const& json, QString const& key, ChannelManifest* manifest,
    void (ChannelManifest::*pushBack)(std::shared_ptr<DataModel::ManifestReference> const&))
{
    // A missing key or a value that is no array adds nothing and is not reported here.
    if (!json.HasMember(key) || !json.At(key).IsArray())
        return;
    Core::Json::JsonArray const array = json.At(key).GetJsonArray();
    for (auto it = array.Begin(); it != array.End(); ++it)
    {
        std::shared_ptr<DataModel::ManifestReference> const reference =
            FromJsonObject<DataModel::ManifestReference>((*it).GetJsonObject());
        (manifest->*pushBack)(reference);
    }
}

} // namespace

std::unique_ptr<ChannelManifest> ConvertToChannelManifest(JsonObject const& json)
{
    Core::Log::Instance().Message(Core::Log::Info, false,
        QString::fromUtf8(Texts::deserializingChannelManifest));
    auto manifest = std::make_unique<ChannelManifest>();
    SetCommonManifestValue(manifest.get(), json, DataModel::ManifestType::ChannelManifest);
    // The empty list of required keys leaves "manifestVersion" optional.
    SetValue(QStringLiteral("manifestVersion"), manifest.get(), json,
        &ChannelManifest::SetManifestVersion, &Core::Json::JsonValueBase::GetString, {});
    ReadReferences(json, QStringLiteral("packages"), manifest.get(),
        &ChannelManifest::PushBackPackage);
    ReadReferences(json, QStringLiteral("includes"), manifest.get(),
        &ChannelManifest::PushBackInclude);
    // Reached only if no step above threw.
    Core::Log::Instance().Message(Core::Log::Info, false,
        QString::fromUtf8(Texts::deserializingChannelManifestDone));
    return manifest;
}

} // namespace ManifestLoader
} // namespace TarvoInstaller
