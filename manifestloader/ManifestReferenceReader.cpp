/*
 * Builds a manifest reference from a JSON object: the shared header, then the payloads, then a
 * version range for channel references. Ownership of the new reference passes to the caller.
 */
#include "manifestloader/ManifestReferenceReader.h"

#include "manifestloader/FieldReaders.h"
#include "manifestloader/PayloadReaders.h"

namespace TarvoInstaller {
namespace ManifestLoader {

using DataModel::ManifestReference;

std::unique_ptr<ManifestReference> ConvertToManifestReference(Core::Json::JsonObject const& json)
{
    auto reference = std::make_unique<ManifestReference>();
    // Must come before the kind test below, because the header read here is what sets the value
    // GetType returns.
    SetCommonManifestValue(reference.get(), json);
    PushBackAllObj(QStringLiteral("payloads"), json, reference.get(),
        &ManifestReference::PushBackPayload, &JsonObjectToPayload, {});
    // Only the update check reads a range, and only from channel references.
    if (reference->GetType() == DataModel::ManifestType::ChannelManifest)
    {
        SetValue(QStringLiteral("packageVersion"), reference.get(), json,
            &ManifestReference::SetPackageVersion, &Core::Json::JsonValueBase::GetString, {});
    }
    return reference;
}

} // namespace ManifestLoader
} // namespace TarvoInstaller
