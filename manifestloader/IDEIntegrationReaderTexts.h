#pragma once

// The schema text of the IDE integration readers that the field readers do not give.

namespace TarvoInstaller {
namespace ManifestLoader {
namespace Texts {

// A "visualStudio" object with neither "supportedVersion" nor "supportedBuildToolsVersion".
constexpr char visualStudioVersionsNotFound[] = "Visual Studio supported versions not found";

} // namespace Texts
} // namespace ManifestLoader
} // namespace TarvoInstaller
