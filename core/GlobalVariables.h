#pragma once

// The vocabulary the whole installer shares: the process-wide enums and the constants of
// the Core namespace (manifest file names, built-in meta-variable names, cache, lock and
// consent file names, IDE-integration variable names).
//
// String constants are accessor functions over function-local statics, so reading one
// from another translation unit's static initialiser is safe. They never change.

#include <QObject>
#include <QString>
#include <QStringList>

namespace TarvoInstaller {
namespace Core {

// The Core namespace's meta object; it lists the enums below by name. Only this header
// may declare Q_NAMESPACE for TarvoInstaller::Core.
Q_NAMESPACE

// The result of a run or load; also the process exit code.
enum ReturnCode : int
{
    Success = 0,
    Error = 1,
    Cancel = 2,
    InvalidCommandLine = 3,
    AdminRightsRequired = 4
};
Q_ENUM_NS(ReturnCode)

// Names in installModeMap() (core/Core.h).
enum InstallMode : int
{
    None = 0,
    Install = 1,
    Modify = 2,
    Repair = 3,
    Remove = 4,
    Download = 5,
    ConsoleWriter = 6,
    Update = 7
};
Q_ENUM_NS(InstallMode)

// Buffer size of JSON file reading and writing and of custom prerequisite library calls.
constexpr int bufferSize = 65536;
// Product language of MSI information when a manifest gives none.
constexpr int defaultProductLanguage = 1033;

// Manifest file names: stem + manifestFileExtension().
QString const& manifestFileExtension();
QString const& bootstrapperManifestFileName();
QString const& channelManifestFileName();
QString const& fileListManifestFileName();
QString const& installerManifestFileName();
QString const& manifestFileName();
QString const& packageManagerManifestFileName();
QString const& packageManifestFileName();
QString const& stateManifestFileName();
QString const& downloadConfigurationManifestFileName();

// Built-in meta-variable names (written as [Name] in manifests and path templates).
QString const& consoleModeVariableName();
QString const& hostArchitectureVariableName();
QString const& hostArchitectureNameVariableName();
QString const& operatingSystemVersionVariableName();
QString const& operatingSystemTypeVariableName();
QString const& operatingSystemFamilyVariableName();
QString const& operatingSystemFriendlyNameVariableName();
QString const& applicationCacheVariableName();
QString const& commonApplicationDataVariableName();
QString const& commonFiles32FolderVariableName();
QString const& downloadDirVariableName();
QString const& installDirVariableName();
QString const& localApplicationDataVariableName();
QString const& payloadVariableName();
QString const& programFiles32FolderVariableName();
QString const& systemFolderVariableName();
QString const& tempFolderVariableName();
QString const& userHomeVariableName();
QString const& effectiveUserHomeVariableName();
QString const& commonStartMenuProgramsVariableName();
QString const& localStartMenuProgramsVariableName();
QString const& downloadCacheVariableName();
QString const& installerCacheVariableName();
QString const& unifiedPackagesCacheVariableName();
QString const& installerLocationVariableName();
QString const& installerExecutableFileVariableName();
QString const& eclipsePathVariableName();
QString const& eclipseUserVisiblePathVariableName();
QString const& eclipseDefaultCustomPathVariableName();
QString const& eclipseUserSelectionVariableName();
QString const& xcodeVersionVariableName();
QString const& xcodePathVariableName();
QString const& xcodeUserSelectionVariableName();
QString const& arpSizeVariableName();
QString const& installerFilePathVariableName();
QString const& userLogFilePathVariableName();

// Values of the host-architecture variable.
QString const& hostArchitecturex64();
QString const& hostArchitecturex86();

// Folder, file and path names. Path constants are templates: [Name] is resolved by the
// meta-variables.
QString const& tarvoFolderName();
QString const& tarvoFolderNameLowCase();
QString const& installerCacheFolderName();
QString const& installerCachePath();
QString const& packagesDirName();
QString const& fileListCacheFileName();
QString const& tsipFileName();
QString const& tsipDirectoryUnix();
QString const& tsipDirectoryWindows();
QString const& tarvoDownloadPath();
QString const& userLogFileFolderName();
QString const& bootstrapperExecutableLocationInPackage();
QString const& installerLockFileName();
QString const& bootstrapperLockFileName();
QString const& packageManagerLockFileName();

// Log and graph-searcher texts.
QString const& dashLineLogSeparator();
QString const& nodeIsEnabledSuffix();
QString const& nodeIsInstalledSuffix();
QString const& nodeIsSelectedSuffix();

// IDE-integration names: prefixes and suffixes that variable names are composed of.
QString const& visualStudioPrefix();
QString const& visualStudio2017Prefix();
QString const& visualStudio2019Prefix();
QString const& visualStudioBuildToolsSuffix();
QString const& visualStudioDevenvSuffix();
QString const& visualStudioInstallDirSuffix();
QString const& visualStudioInstalledSuffix();
QString const& visualStudioIsCompleteSuffix();
QString const& visualStudioInstalledInternalSuffix();
QString const& visualStudioNeedIntegrationPrefix();
QString const& visualStudioNeedIntegrationSuffix();
QString const& visualStudioRunningSuffix();
QString const& visualStudioRunningCurrentUserSuffix();
QString const& visualStudioRunningOtherUsersSuffix();
QString const& visualStudioVCInstallDirSuffix();
QString const& visualStudioVCInstalledSuffix();
QString const& visualStudioRunningOtherUsers();
// The supported year prefixes, 2017 first.
QStringList const& visualStudioVersionsSupported();
QStringList const& vsBuildToolsVersionsSupported();

// Year-specific variable names.
QString const& visualStudio2017BuildToolsInstallDir();
QString const& visualStudio2017BuildToolsInstalled();
QString const& visualStudio2017BuildToolsVCInstallDir();
QString const& visualStudio2017BuildToolsVCInstalled();
QString const& visualStudio2017Devenv();
QString const& visualStudio2017InstallDir();
QString const& visualStudio2017Installed();
QString const& visualStudio2017IsComplete();
QString const& visualStudio2017Running();
QString const& visualStudio2017RunningCurrentUser();
QString const& visualStudio2017RunningOtherUsers();
QString const& visualStudio2017VCInstallDir();
QString const& visualStudio2017VCInstalled();
QString const& visualStudio2017NeedIntegration();
QString const& visualStudio2017BuildToolsNeedIntegration();

QString const& visualStudio2019BuildToolsInstallDir();
QString const& visualStudio2019BuildToolsInstalled();
QString const& visualStudio2019BuildToolsVCInstallDir();
QString const& visualStudio2019BuildToolsVCInstalled();
QString const& visualStudio2019Devenv();
QString const& visualStudio2019InstallDir();
QString const& visualStudio2019Installed();
QString const& visualStudio2019IsComplete();
QString const& visualStudio2019Running();
QString const& visualStudio2019RunningCurrentUser();
QString const& visualStudio2019RunningOtherUsers();
QString const& visualStudio2019VCInstallDir();
QString const& visualStudio2019VCInstalled();
QString const& visualStudio2019NeedIntegration();
QString const& visualStudio2019BuildToolsNeedIntegration();

} // namespace Core
} // namespace TarvoInstaller
