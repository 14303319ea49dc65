#pragma once

// The ids, names and log texts of the prerequisite checks, each kept here once. %n are
// QString::arg places.

namespace TarvoInstaller {
namespace PreRequisiteManager {
namespace Texts {

// Common lines of every check.
constexpr char errorLine[] = "Error [%1]";
constexpr char descriptionLine[] = "Description [%1]";

// Free disk space.
constexpr char freeDiskSpaceId[] = "free-disk-space";
constexpr char freeDiskSpaceName[] = "Free Disk Space";
constexpr char freeDiskSpaceBegin[] =
    "PreRequisite for free disk space begin [PreRequisiteFreeDiskSpace]";
constexpr char freeDiskSpaceEnd[] =
    "PreRequisite for free disk space end [PreRequisiteFreeDiskSpace]";
constexpr char freeDiskSpacePassed[] = "PreRequisite for free disk space passed";
constexpr char freeDiskSpaceFailed[] = "PreRequisite for free disk space failed";
constexpr char driveTooSmall[] = "Drive %1 has %2 available. %3 is required";
constexpr char cannotReserve[] = "Cannot reserve %1 in %2 during free space check.";
constexpr char freeSpaceException[] = "Exception occured during free space check.\n%1";
constexpr char testFileName[] = "tmp.XXXXXX";
constexpr char testWriteRefused[] = "Test write of %1 bytes in '%2' refused: %3";
constexpr char testFileNotRemoved[] = "Cannot remove the test file '%1': %2";

// Permissions.
constexpr char permissionsId[] = "permissions";
constexpr char permissionName[] = "Permission";
constexpr char permissionsBegin[] = "PreRequisite for permissions begin [PreRequisitePermission]";
constexpr char permissionsEnd[] = "PreRequisite for permissions end [PreRequisitePermission]";
constexpr char permissionsPassed[] = "PreRequisite for permissions passed";
constexpr char permissionsFailed[] = "PreRequisite for permissions failed";
constexpr char checkPath[] = "Check path [%1]";
constexpr char pathExists[] = "Path exists";
constexpr char notEnoughPermissions[] = "Not enough permissions for directory %1";

// Unsupported file systems.
constexpr char unsupportedFileSystemsId[] = "unsupported-file-systems";
constexpr char unsupportedFileSystemsName[] = "Unsupported File Systems";
constexpr char fileSystemNameStrip[] = "[^A-Za-z]";
constexpr char fileSystemNotAllowed[] = "%1 is not allowed";
constexpr char fileSystemUnknown[] =
    "File system '%1' of '%2' is not one the manifests can name; the check passes";

// Temporary folder.
constexpr char tempFolderId[] = "require-temp-folder";
constexpr char tempFolderName[] = "Require Temp Folder";
constexpr char tempFolderBegin[] =
    "PreRequisite for temporary folder begin [PreRequisiteRequireTempFolder]";
constexpr char tempFolderEnd[] =
    "PreRequisite for temporary folder end [PreRequisiteRequireTempFolder]";
constexpr char tempFolderSuccess[] = "PreRequisite for temporary folder successfully checked";
constexpr char tempFolderFailure[] = "Temp folder is required";
constexpr char tempFolderValue[] = "Temp Folder = [%1]";

// Administrator rights.
constexpr char adminRightsId[] = "require-admin-rights";
constexpr char adminRightsName[] = "Required Admin Rights";
constexpr char adminRightsBegin[] =
    "PreRequisite for admin rights begin [PreRequisiteRequireAdminRights]";
constexpr char adminRightsEnd[] =
    "PreRequisite for admin rights end [PreRequisiteRequireAdminRights]";
constexpr char adminRightsSuccess[] = "PreRequisite for admin rights successfully checked";
constexpr char adminRightsFailure[] = "Admin rights required";

// No other install.
constexpr char noOtherInstallId[] = "require-no-other-install";
constexpr char noOtherInstallName[] = "Require no other install";
constexpr char noOtherInstallBegin[] =
    "PreRequisite for no other install begin [PreRequisiteRequireNoOtherInstall]";
constexpr char noOtherInstallEnd[] =
    "PreRequisite for no other install end [PreRequisiteRequireNoOtherInstall]";
constexpr char noOtherInstallSuccess[] = "PreRequisite for other install successfully checked";
constexpr char noOtherInstallFailure[] = "No other installs required";
constexpr char noOtherTarvoInstallId[] = "require-no-other-tarvo-install";
constexpr char noOtherTarvoInstallName[] = "Require no other Tarvo install";
constexpr char noOtherTarvoInstallBegin[] =
    "PreRequisite for no other Tarvo install begin [PreRequisiteRequireNoOtherTarvoInstall]";
constexpr char noOtherTarvoInstallEnd[] =
    "PreRequisite for no other Tarvo install end [PreRequisiteRequireNoOtherTarvoInstall]";
constexpr char noOtherTarvoInstallSuccess[] =
    "PreRequisite for other Tarvo install successfully checked";
constexpr char noOtherTarvoInstallFailure[] = "No other Tarvo installs required";
constexpr char lockBypassed[] = "The single-instance lock file cannot be made; the check for "
                                "another running installer is bypassed";

// Blocking process.
constexpr char blockingProcessId[] = "blocking-process";
constexpr char blockingProcessName[] = "Blocking Process";
constexpr char blockingProcessBegin[] =
    "PreRequisite for blocking processes begin [PreRequisiteBlockingProcess]";
constexpr char blockingProcessEnd[] =
    "PreRequisite for blocking processes end [PreRequisiteBlockingProcess]";
constexpr char blockingIdLine[] = "id = [%1]";
constexpr char blockingFileName[] = "process file name [%1]";
constexpr char blockingPath[] = "process path [%1]";
constexpr char blockingDetecting[] = "Detecting a blocking process. Path: '%1' FileName: '%2'";
constexpr char blockingUnresolved[] = "fileName not resolved or path not resolved";
constexpr char blockingPassed[] = "Check for blocking processes passed";
constexpr char blockingFailed[] = "Check for blocking processes failed";
constexpr char blockingDetected[] = "Detected process:%1";
constexpr char lineBreak[] = "<br>";

// Host architecture.
constexpr char hostArchitectureId[] = "supportedHostArchitecture";
constexpr char hostArchitectureName[] = "Supported Host Architecture";
constexpr char hostArchitectureBegin[] =
    "PreRequisite for host architecture begin [PreRequisiteSupportedHostArchitecture]";
constexpr char hostArchitectureEnd[] =
    "PreRequisite for host architecture end [PreRequisiteSupportedHostArchitecture]";
constexpr char hostArchitectureSuccess[] =
    "PreRequisite for host architecture successfully checked";
constexpr char hostArchitectureFailure[] = "Supported host architecture required";
constexpr char currentArchitecture[] = "Current Architecture = [%1]";

// Supported operating system.
constexpr char supportedOSName[] = "Supported OS";
constexpr char supportedPrefix[] = "Supported.";
constexpr char unSupportedPrefix[] = "UnSupported.";
constexpr char severityWarning[] = "warning";
constexpr char severityCritical[] = "critical";
constexpr char osBegin[] =
    "PreRequisite for supported operation system begin [PreRequisiteSupportedOS]";
constexpr char osEnd[] =
    "PreRequisite for supported operation system end [PreRequisiteSupportedOS]";
constexpr char osDetected[] = "Detected Operating System: type '%1', family '%2', version '%3'.";
constexpr char osCannotParse[] = "Can't parse version: '%1', will try to clear it.";
constexpr char osClearedVersionPattern[] = "^0*(?P<cleared>0|[1-9]\\d*)$";
constexpr char osCannotParseCleared[] = "Failed to parse cleared version: '%1'.";
constexpr char osAnalyzingUnSupported[] = "Analyzing un-supported operating system definition.";
constexpr char osUnSupportedType[] = "Operating un-supported system type: '%1'.";
constexpr char osUnSupportedFamily[] = "Operating un-supported system family: '%1'.";
constexpr char osUnSupportedRange[] = "Operating un-supported system version range: '%1'.";
constexpr char osIsUnSupported[] = "Current operating system is un-supported.";
constexpr char osNotUnSupported[] =
    "Current operating system is not un-supported. Check for supported list.";
constexpr char osAnalyzingSupported[] = "Analyzing supported operating system definition.";
constexpr char osSupportedType[] = "Operating supported system type: '%1'.";
constexpr char osSupportedFamily[] = "Operating supported system family: '%1'.";
constexpr char osSupportedRange[] = "Operating supported system version range: '%1'.";
constexpr char osIsSupported[] = "Current operating system is supported.";
constexpr char osAllPassed[] =
    "All checks for preRequisite for supported operation system are passed";
constexpr char osFailed[] = "Checks for preRequisite for supported operation system are failed";
constexpr char osPassedWithWarning[] =
    "Checks for preRequisite for supported operation system are passed with warning";

// Custom.
constexpr char customName[] = "Custom";
constexpr char customBegin[] = "Custom preRequisite begin [PreRequisiteCustom]";
constexpr char customEnd[] = "Custom preRequisite end [PreRequisiteCustom]";
constexpr char customExitCode[] = "Custom preRequisite finished with unsuccessful exit code '%1'.";
constexpr char customOutputBegin[] = "===== Output list begin =====";
constexpr char customOutputEnd[] = "===== Output list end =====";
constexpr char customSkipped[] = "Check for id = [%1] skipped";
constexpr char customFailed[] = "Check for id = [%1] failed";
constexpr char customTitle[] = "[%1 Title]";
constexpr char customDescription[] = "[%1 Description]";
constexpr char customCall[] = "Call %1, with parameters: %2";
constexpr char customProcessExited[] = "Process exited with exit code %1, and output:\n%2";
constexpr char customLibraryFailed[] = "Failed to execute custom prerequisite {}";
constexpr char customSeparator[] = ";";
constexpr char customNotAbsolute[] =
    "Custom prerequisite file '%1' is not an absolute path; the check is not run";
constexpr char customWritableByOthers[] =
    "Custom prerequisite file '%1' can be changed by group or others; the check is not run";
constexpr char customNoVerdict[] =
    "Custom prerequisite '%1' did not run to its end; its ids are reported as a warning";
constexpr char customBufferTooLarge[] =
    "Custom prerequisite function '%1' asks for a buffer of %2 bytes, more than %3";

// Prerequisites checker.
constexpr char checkAfterComponentSelection[] = "PreRequisitesCheckAfterComponentSelection";
constexpr char checkBeforeInstall[] = "PreRequisitesCheckBeforeInstall";
constexpr char internalErrorId[] = "internal-error";
constexpr char internalErrorTitle[] = "internal error";
constexpr char noManager[] = "no meta-variables manager was given";
constexpr char noGraph[] = "no component graph was given";
constexpr char executedPrerequisitesType[] =
    "TarvoInstaller::PreRequisiteManager::ExecutedPrerequisites";
constexpr char sequenceType[] = "TarvoInstaller::DataModel::PreRequisiteSequence";
constexpr char installModeType[] = "TarvoInstaller::Core::InstallMode";
constexpr char managerType[] = "TarvoInstaller::MetaVariables::MetaVariablesManager*";
constexpr char directorySizesType[] = "QHash<QString, int64_t>";

} // namespace Texts
} // namespace PreRequisiteManager
} // namespace TarvoInstaller
