/*
 * Adds included manifests and carried packages to the installer's manifest. Both lists share one
 * comparison, which looks at the objects behind the pointers, and they keep the shared pointer
 * itself, so a later change to such an object shows in the list too.
 */
#include "datamodel/InstallerManifest.h"

#include "datamodel/DocumentKindTexts.h"
#include "datamodel/Helpers.h"

namespace TarvoInstaller {
namespace DataModel {

namespace {

// Same id and equal version: language and kind take no part.
template <typename Document>
bool SameIdAndVersion(std::shared_ptr<Document> const& held, std::shared_ptr<Document> const& added)
{
    // Neither pointer is tested here: the push-backs turn empty ones away before they can reach a
    // list.
    return held->GetId() == added->GetId() && held->GetVersion() == added->GetVersion();
}

} // namespace

void InstallerManifest::PushBackInclude(std::shared_ptr<ManifestReference> const& reference)
{
    if (!reference)
        return;
    PushBackKeyed(includes, reference, &SameIdAndVersion<ManifestReference>, [&] {
        return QString::fromUtf8(Texts::duplicateInstallerInclude)
            .arg(GetId(), reference->GetId(), reference->GetVersion().ToString());
    });
}

void InstallerManifest::PushBackPackage(std::shared_ptr<PackageManagerManifest> const& package)
{
    if (!package)
        return;
    PushBackKeyed(packages, package, &SameIdAndVersion<PackageManagerManifest>, [&] {
        return QString::fromUtf8(Texts::duplicateInstallerPackage)
            .arg(GetId(), package->GetId(), package->GetVersion().ToString());
    });
}

} // namespace DataModel
} // namespace TarvoInstaller
