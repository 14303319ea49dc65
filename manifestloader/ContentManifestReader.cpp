/*
 * Builds a content manifest from its JSON object: first the kind-checked header, then the plain
 * fields and payloads, then the nested package manifests and the includes. Packages and includes
 * go through a tolerant array walk, and each element is handed to the reader registered for its
 * type. The manifest is held by a unique_ptr until it is returned, so an exception on the way
 * frees the half-filled object.
 */
#include "manifestloader/ContentManifestReader.h"

#include "core/CoreException.h"
#include "core/Log.h"
#include "manifestloader/FieldReaders.h"
#include "manifestloader/ManifestKindReaderTexts.h"
#include "manifestloader/ManifestReferenceReader.h"
#include "manifestloader/PayloadReaders.h"
#include "manifestloader/UnifiedPackageManifestReader.h"

namespace TarvoInstaller {
namespace ManifestLoader {

using Core::Json::JsonObject;
using Core::Json::JsonValueBase;
using DataModel::ContentManifest;
using DataModel::ManifestType;

namespace {

// The array under key, element by element; absent or not an array: nothing.
template <typename Visit>
void ForEachArrayElement(JsonObject const& json, QString const& key, Visit visit)
{
    if (!json.HasMember(key))
        return;
    JsonValueBase const value = json.At(key);
    // With "packages": {"id": "a"} the walk ends here without an error and the manifest gets no
    // package.
    if (!value.IsArray())
        return;
    Core::Json::JsonArray const array = value.GetJsonArray();
    // Only the array as a whole is optional. Its elements are not tested first, so each one has to
    // be an object.
    for (auto it = array.Begin(); it != array.End(); ++it)
        visit((*it).GetJsonObject());
}

void ReadPackages(ContentManifest* manifest, JsonObject const& json)
{
    ForEachArrayElement(json, QStringLiteral("packages"), [manifest](JsonObject const& element) {
        manifest->PushBackPackage(FromJsonObject<DataModel::UnifiedPackageManifest>(element));
    });
}

void ReadIncludes(ContentManifest* manifest, JsonObject const& json)
{
    ForEachArrayElement(json, QStringLiteral("includes"), [manifest](JsonObject const& element) {
        // The kind is checked before the element is converted, so a reference to, say, a package
        // manifest stops the read and is never added.
        ManifestType const kind = GetManifestType(element);
        if (kind != ManifestType::ChannelManifest && kind != ManifestType::ContentManifest)
            throw ManifestSchemaException(QString::fromUtf8(Texts::incorrectContentInclude));
        manifest->PushBackInclude(FromJsonObject<DataModel::ManifestReference>(element));
    });
}

} // namespace

std::unique_ptr<ContentManifest> ConvertToContentManifest(JsonObject const& json)
{
    Core::Log::LogMessage(QString::fromUtf8(Texts::deserializingContentManifest));
    auto manifest = std::make_unique<ContentManifest>();
    SetCommonManifestValue(manifest.get(), json, ManifestType::ContentManifest);
    SetValue(QStringLiteral("manifestVersion"), manifest.get(), json,
        &ContentManifest::SetManifestVersion, &JsonValueBase::GetString, {});
    SetValue(QStringLiteral("minimalPackageManagerVersion"), manifest.get(), json,
        &ContentManifest::SetMinimalPackageManagerVersion, &JsonValueBase::GetString, {});
    PushBackAllObj(QStringLiteral("payloads"), json, manifest.get(),
        &ContentManifest::PushBackPayload, &JsonObjectToPayload, {});
    ReadPackages(manifest.get(), json);
    ReadIncludes(manifest.get(), json);
    // Reached only when each step above succeeded; a log with the first message but not this one
    // points to a failed read.
    Core::Log::LogMessage(QString::fromUtf8(Texts::deserializedContentManifest));
    return manifest;
}

} // namespace ManifestLoader
} // namespace TarvoInstaller
