#pragma once

// The text keys of the text-interface screens, one constant per key.

namespace TarvoInstaller {
namespace InstallClient {
namespace UserVisibleStrings {

constexpr const char* CLIInstallation = "[CLIInstallation]";
constexpr const char* CLIRemove = "[CLIRemove]";
constexpr const char* CLIModify = "[CLIModify]";
constexpr const char* CLIRepair = "[CLIRepair]";
constexpr const char* CLIDownload = "[CLIDownload]";
constexpr const char* CLIOperation = "[CLIOperation]";
constexpr const char* CLIInstallerName = "[CLIInstallerName]";
constexpr const char* CLILoading = "[CLILoading]";
constexpr const char* CLIQuit = "[CLIQuit]";

} // namespace UserVisibleStrings
} // namespace InstallClient
} // namespace TarvoInstaller
