#pragma once

// The texts of the manifest-reference, package, installer, package-manager, bootstrapper
// and channel documents, in one place. "%1" to "%3" are filled with QString::arg.

namespace TarvoInstaller {
namespace DataModel {
namespace Texts {

// Keyed push-backs (warnings): the document's id, then the item.
constexpr char duplicateReferencePayload[] =
    "<ManifestReference::PushBackPayload> ManifestReference [%1] already has payload with filename "
    "[%2]";
constexpr char duplicatePackageManifestPackage[] =
    "<PackageManifest::PushBackPackage>. PackageManifest [%1] already has Package [%2]";
constexpr char duplicateInstallerInclude[] =
    "<InstallerManifest::PushBackInclude>. InstallerManifest [%1] already has Include [%2] with "
    "version [%3]";
constexpr char duplicateInstallerPackage[] =
    "<InstallerManifest::PushBackPackage>. InstallerManifest [%1] already has Package [%2] with "
    "version [%3]";
constexpr char duplicateBootstrapperInclude[] =
    "<BootstrapperManifest::PushBackInclude>. BootstrapperManifest [%1] already has Include [%2] "
    "with version [%3]";
constexpr char duplicateChannelInclude[] =
    "<ChannelManifest::PushBackInclude>. ChannelManifest [%1] already has Include [%2]";
constexpr char duplicateChannelPackage[] =
    "<ChannelManifest::PushBackPackage>. ChannelManifest [%1] already has Package [%2]";

// Checked date setters of the package manifest: followed by the text.
constexpr char incorrectBuildDate[] = "Incorrect build date: ";
constexpr char incorrectPostDate[] = "Incorrect post date: ";

} // namespace Texts
} // namespace DataModel
} // namespace TarvoInstaller
