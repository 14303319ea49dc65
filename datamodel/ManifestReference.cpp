/*
 * Keeps the payloads and the package version range of a manifest that is named but not contained.
 * A new reference accepts every package version until SetPackageVersion narrows it.
 */
#include "datamodel/ManifestReference.h"

#include "datamodel/DocumentKindTexts.h"
#include "datamodel/Helpers.h"
#include "datamodel/MatchAnyVersionRange.h"

namespace TarvoInstaller {
namespace DataModel {

ManifestReference::ManifestReference()
    : packageVersion(MatchAnyVersionRange())
{
}

void ManifestReference::PushBackPayload(Payload const& payload)
{
    PushBackKeyed(
        payloads, payload,
        [](Payload const& held, Payload const& added) {
            // The file name alone decides, so a second payload with that name is dropped whatever
            // else it carries.
            return held.GetFileName() == added.GetFileName();
        },
        [&] {
            return QString::fromUtf8(Texts::duplicateReferencePayload)
                .arg(GetId(), payload.GetFileName());
        });
}

void ManifestReference::SetPackageVersion(QString const& range)
{
    packageVersion = Core::VersionRange(range);
}

} // namespace DataModel
} // namespace TarvoInstaller
