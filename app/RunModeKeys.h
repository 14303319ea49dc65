/*
 * Holds bracketed text keys as compile-time constants, under shorter names than the keys
 * themselves. A key that needs a value carries it inside the brackets as a named field with a
 * numbered placeholder, such as Path[%1], so the code that uses it has to fill in as many values
 * as the key has placeholders. The constants have internal linkage, so several source files can
 * include this header without clashing definitions.
 */
#pragma once

// Text keys that the silent and listing modes print; translated from the "inst" translation.

namespace TarvoInstaller {
namespace InstallClient {
namespace RunModeKeys {

constexpr const char* AdminRights = "[SilentErrorDescriptionAdminRights]";
constexpr const char* ConfigurationManifests = "[SilentErrorDescriptionConfigurationManifests]";
// The singular key takes the path of one package, while the plural one below takes no value. They
// are not interchangeable: filling the wrong one either loses the path or leaves %1 in the key.
constexpr const char* FailLoadPackage = "[SilentMessageFailLoadPackage|Path[%1]]";
constexpr const char* FailLoadPackages = "[SilentMessageFailLoadPackages]";
constexpr const char* ProductIdNotSet = "[SilentErrorDescriptionProductIDIsNotSet]";
constexpr const char* EulaNotAccepted = "[SilentErrorDescriptionEULANotAccepted]";
constexpr const char* DownloadCacheChanged = "[SilentMessageDownloadCacheLocationChanged|Path[%1]]";
// Two values, and their order matters: %1 is the path and %2 the locked path. InstallDirLocked
// uses the same order.
constexpr const char* DownloadCacheLocked =
    "[SilentMessageDownloadCacheLocationIsLocked|Path[%1]|LockedPath[%2]]";
constexpr const char* AmbiguousVersions = "[SilentMessageFailAmbiguousVersions|Number[%1]]";
constexpr const char* AlreadyInstalled =
    "[SilentErrorDescriptionActiveProductAlreadyInstalled|ProductId[%1]]";
// The four NotInstalled keys differ only in the action they end with, and each takes the product
// id as %1.
constexpr const char* NotInstalledModify =
    "[SilentErrorDescriptionActiveProductIsNotInstalledModify|ProductId[%1]]";
constexpr const char* NotInstalledRepair =
    "[SilentErrorDescriptionActiveProductIsNotInstalledRepair|ProductId[%1]]";
constexpr const char* NotInstalledRemove =
    "[SilentErrorDescriptionActiveProductIsNotInstalledRemove|ProductId[%1]]";
constexpr const char* NotInstalledUpdate =
    "[SilentErrorDescriptionActiveProductIsNotInstalledUpdate|ProductId[%1]]";
constexpr const char* ProductNotFound =
    "[SilentErrorDescriptionActiveProductIsNotFound|ProductId[%1]]";
constexpr const char* ActionNotSupported =
    "[SilentErrorDescriptionActiveProductRequestedActionIsNotSupported|ProductId[%1]]";
constexpr const char* UninstallationCompleted =
    "[SilentMessageUninstallationSuccessfullyCompleted]";
constexpr const char* UpdateStarted = "[SilentMessageInstallUpdateSuccessfullyStarted]";
constexpr const char* InstallationCompleted = "[SilentMessageInstallationSuccessfullyCompleted]";
constexpr const char* NoUpdatesFound = "[SilentMessageNoUpdatesFound]";
// The value goes into a field called Reason, although the constant's name speaks of a code.
constexpr const char* CompletedWithCode = "[SilentMessageCompletedWithCode|Reason[%1]]";
constexpr const char* FailSelectComponents = "[SilentMessageFailSelectComponents]";
// Unlike FailSelectComponents, this key carries a value, so the two need different handling where
// they are used.
constexpr const char* FailSelectComponentsList =
    "[SilentMessageFailSelectComponentsList|Reason[%1]]";
constexpr const char* CheckUpdateStarted = "[SilentMessageCheckUpdateStarted]";
constexpr const char* CheckUpdateFailed = "[SilentMessageCheckUpdateFailed]";
constexpr const char* DownloadUpdate = "[SilentMessageDownloadUpdate]";
// The four InstallDir keys tell apart the reasons why a directory was not set. DownloadDirFailed
// has a single key for its case and reports just the path.
constexpr const char* InstallDirInternalError =
    "[SilentMessageFailSetInstallationDirectoryInternalError|Path[%1]]";
constexpr const char* InstallDirLocked =
    "[SilentMessageFailSetInstallationDirectoryLocked|Path[%1]|LockedPath[%2]]";
constexpr const char* InstallDirPermissions =
    "[SilentMessageFailSetInstallationDirectoryInsufficientPermissions|Path[%1]]";
constexpr const char* InstallDirNoDirectory =
    "[SilentMessageFailSetInstallationDirectoryNoDirectory|Path[%1]]";
constexpr const char* DownloadDirFailed = "[SilentMessageFailSetDownloadDirectory|Path[%1]]";
constexpr const char* FailPrerequisites = "[SilentMessageFailPrerequisites]";
constexpr const char* StartInstallation = "[SilentMessageStartInstallation]";
constexpr const char* ConnectionError = "[SilentMessageConnectionError]";
constexpr const char* InstalledLocation = "[SilentMessageInstalledLocation|Path[%1]]";
// The same key as the text interface's download-retry screen.
constexpr const char* RetryDownloadConfirmation = "[CLIRetryDownloadConfirmationText]";

} // namespace RunModeKeys
} // namespace InstallClient
} // namespace TarvoInstaller
