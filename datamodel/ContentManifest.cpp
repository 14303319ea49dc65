/*
 * Collects a content manifest's payloads, includes and packages, keeping the first of each
 * repeated entry. Payloads and includes are compared with the held entries through PushBackKeyed,
 * each with its own rule, while packages go through an identity set beside the list. Version
 * setters parse before they assign, so a bad text changes nothing.
 */
#include "datamodel/ContentManifest.h"

#include "datamodel/ContentManifestTexts.h"
#include "datamodel/Helpers.h"

namespace TarvoInstaller {
namespace DataModel {

ContentManifest::ContentManifest()
{
    SetType(ManifestType::ContentManifest);
}

void ContentManifest::SetManifestVersion(QString const& version)
{
    manifestVersion = Core::Version(version);
}

void ContentManifest::SetMinimalPackageManagerVersion(QString const& version)
{
    minimalPackageManagerVersion = Core::Version(version);
}

void ContentManifest::PushBackPayload(Payload const& payload)
{
    // Only the file name decides: a second payload of the same name is dropped even if its other
    // data differs.
    auto const same = [](Payload const& held, Payload const& added) {
        return held.GetFileName() == added.GetFileName();
    };
    PushBackKeyed(payloads, payload, same, [this, &payload] {
        return QString::fromUtf8(Texts::Content::duplicatePayload)
            .arg(GetId(), payload.GetFileName());
    });
}

void ContentManifest::PushBackInclude(std::shared_ptr<ManifestReference> const& include)
{
    // A null entry would crash every later walk of the includes.
    if (!include)
        return;
    auto const same = [](std::shared_ptr<ManifestReference> const& held,
                          std::shared_ptr<ManifestReference> const& added) {
        // Kind counts here, so a content and a channel reference may share id and version.
        return held->GetId() == added->GetId() && held->GetVersion() == added->GetVersion()
            && held->GetType() == added->GetType();
    };
    PushBackKeyed(includes, include, same, [this, &include] {
        return QString::fromUtf8(Texts::Content::duplicateInclude).arg(GetId(), include->GetId());
    });
}

void ContentManifest::PushBackPackage(std::shared_ptr<UnifiedPackageManifest> const& package)
{
    if (!package)
        return;
    // The set records the identity as it tests it; every accepted package must therefore also
    // reach the list below.
    if (!packageIdentities.Insert(*package))
    {
        LogRecordWarning(
            QString::fromUtf8(Texts::Content::duplicatePackage).arg(GetId(), package->GetId()));
        return;
    }
    packages.push_back(package);
}

} // namespace DataModel
} // namespace TarvoInstaller
