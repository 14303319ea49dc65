#pragma once

// The log lines and schema texts of the component, product and content manifest readers.

namespace TarvoInstaller {
namespace ManifestLoader {
namespace Texts {

constexpr char deserializingUnifiedPackageManifest[] =
    "Deserializing Unified Package Manifest from JSON";
constexpr char deserializedUnifiedPackageManifest[] =
    "Deserializing Unified Package Manifest from JSON - done.";

constexpr char deserializingContentManifest[] = "Deserializing Content Manifest from JSON";
constexpr char deserializedContentManifest[] = "Deserializing Content Manifest from JSON - done.";
constexpr char incorrectContentInclude[] =
    "Incorrect object type in 'includes' array in Content Manifest JSON.";

} // namespace Texts
} // namespace ManifestLoader
} // namespace TarvoInstaller
