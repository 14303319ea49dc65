#pragma once

// The log lines and schema texts of the package, installer, package-manager, bootstrapper
// and channel manifest readers. "%1" is filled with QString::arg.

namespace TarvoInstaller {
namespace ManifestLoader {
namespace Texts {

constexpr char deserializingPackageManifest[] = "Deserializing Package Manifest from JSON";
constexpr char deserializingPackageManifestDone[] =
    "Deserializing Package Manifest from JSON - done.";
constexpr char deserializingInstallerManifest[] = "Deserializing Installer Manifest from JSON";
constexpr char deserializingInstallerManifestDone[] =
    "Deserializing Installer Manifest from JSON - done.";
constexpr char deserializingPackageManagerManifest[] =
    "Deserializing Package Manager Manifest from JSON";
constexpr char deserializingPackageManagerManifestDone[] =
    "Deserializing Package Manager Manifest from JSON - done.";
constexpr char deserializingBootstrapperManifest[] =
    "Deserializing Bootstrapper Manifest from JSON";
constexpr char deserializingBootstrapperManifestDone[] =
    "Deserializing Bootstrapper Manifest from JSON - done.";
// No blank between "-" and "done" in this one.
constexpr char deserializingChannelManifest[] = "Deserializing Channel Manifest from JSON";
constexpr char deserializingChannelManifestDone[] =
    "Deserializing Channel Manifest from JSON -done.";

// An "includes" element whose kind the package manifest does not accept; %1 its kind.
constexpr char incorrectPackageInclude[] =
    "Object of incorrect type '%1' in \"includes\" array of package manifest JSON.";

} // namespace Texts
} // namespace ManifestLoader
} // namespace TarvoInstaller
