#pragma once

// Log texts and fixed strings of the product and component presentation models.

namespace TarvoInstaller {
namespace InstallClient {
namespace Texts {

constexpr const char* unknownDependencyType = "Unknown dependency type %1";
constexpr const char* gettingStartedLinkId = "gettingstarted";
constexpr const char* cliLinkFormat = "%1: %2";
constexpr const char* htmlLinkFormat = "<a href=\"%1\">%2</a>";

} // namespace Texts
} // namespace InstallClient
} // namespace TarvoInstaller
