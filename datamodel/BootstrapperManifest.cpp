/*
 * Fills a bootstrapper's manifest while keeping its versions parsed and its includes distinct.
 * Each version setter builds the Core::Version before assigning, so a throwing parse leaves the
 * old value.
 */
#include "datamodel/BootstrapperManifest.h"

#include "datamodel/DocumentKindTexts.h"
#include "datamodel/Helpers.h"

namespace TarvoInstaller {
namespace DataModel {

BootstrapperManifest::BootstrapperManifest()
{
    SetType(ManifestType::Bootstrapper);
}

void BootstrapperManifest::SetManifestVersion(QString const& version)
{
    manifestVersion = Core::Version(version);
}

void BootstrapperManifest::SetMinimalInstallerVersion(QString const& version)
{
    minimalInstallerVersion = Core::Version(version);
}

void BootstrapperManifest::SetMinimalPackageManagerVersion(QString const& version)
{
    minimalPackageManagerVersion = Core::Version(version);
}

void BootstrapperManifest::PushBackInclude(std::shared_ptr<ManifestReference> const& reference)
{
    // Both callables below dereference the reference, so an empty pointer must stop here.
    if (!reference)
        return;
    PushBackKeyed(
        includes, reference,
        [](std::shared_ptr<ManifestReference> const& held,
            std::shared_ptr<ManifestReference> const& added) {
            // Same id with versions 1.0 and 2.0 makes two includes; only a match in both counts as
            // a repeat.
            return held->GetId() == added->GetId() && held->GetVersion() == added->GetVersion();
        },
        [&] {
            return QString::fromUtf8(Texts::duplicateBootstrapperInclude)
                .arg(GetId(), reference->GetId(), reference->GetVersion().ToString());
        });
}

} // namespace DataModel
} // namespace TarvoInstaller
