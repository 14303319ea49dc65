/*
 * Supplies the installer's shared text constants and the two lists of supported Visual Studio
 * prefixes, each through an accessor that keeps one static value and returns a reference to it.
 * Composed constants call the accessors of their parts, so the first call to any of them builds
 * whatever it needs, and definition order here does not matter. Path constants are only joined
 * text whose leading [Name] stays unresolved. A further Visual Studio year takes a prefix
 * constant, a line expanding the year macro, declarations in the header and an entry in each list.
 */
#include "core/GlobalVariables.h"

#include "core/PathFunctions.h"

namespace TarvoInstaller {
namespace Core {

namespace {

// A meta-variable reference as written in templates: "[" + name + "]".
QString Bracketed(QString const& variableName)
{
    // Only wraps the name: "UserHome" becomes "[UserHome]", and installerCachePath joins that with
    // "Tarvo" and "InstallerCache". Nothing is looked up here, so a path constant built from it
    // must have its reference replaced before it can name a real folder. The argument has to be
    // the bare name; one that already has brackets would get a second pair, and an empty one would
    // give "[]". Passing an accessor's result instead of a literal keeps the reference spelled
    // like the variable if that name is changed.
    return QLatin1Char('[') + variableName + QLatin1Char(']');
}

// Kept beside the other lock file names; nothing outside this file uses it.
[[maybe_unused]] QString const& buildToolLockFileName()
{
    // The same shape as the accessors that TARVO_CONSTANT generates further down: the static is
    // built once, at the first call, and the returned reference stays valid until statics are
    // destroyed at exit. The unnamed namespace gives the function internal linkage, so it needs no
    // declaration in the header and cannot clash with a function of this name elsewhere. The
    // leading dot, shared with the other lock file names, hides the file from ordinary directory
    // listings on Unix.
    static const QString value = QStringLiteral(".buildtool_lock_file");
    return value;
}

} // namespace

// Each constant is built on first use, after the constants it is composed of.
#define TARVO_CONSTANT(Type, name, expression)                                                     \
    Type const& name()                                                                             \
    {                                                                                              \
        static const Type value = (expression);                                                    \
        return value;                                                                              \
    }
// An entry expands to a whole function definition, so it takes no semicolon, and its name must
// match the declaration in the header or callers fail to link. Concurrent first calls are fine,
// because C++ lets one thread build a local static while the others wait. Two constants must never
// be composed of each other, since re-entering an initialisation still in progress is undefined
// behaviour. Commas split macro arguments unless they sit inside parentheses: those in a
// JoinPath(...) call are protected, but braces do not protect, so the QStringList expressions need
// their extra pair of parentheses.
#define TARVO_TEXT(name, expression) TARVO_CONSTANT(QString, name, expression)

// Changing one part changes every name built from it: this extension turns the stem "state" into
// "state.json" and does the same for the other manifests. Likewise "VS" + "2017" gives "VS2017",
// from which the year macro makes "VS2017_BuildTools_VC_InstallDir" for
// visualStudio2017BuildToolsVCInstallDir and "NEED_VS2017_BuildTools_INTEGRATION" for
// visualStudio2017BuildToolsNeedIntegration. Without a year, visualStudioRunningOtherUsers is "VS"
// + "_Running" + "_OtherUsers", that is "VS_Running_OtherUsers". An accessor's name and its text
// can differ, as with downloadDirVariableName and "Downloads", so search for both.
TARVO_TEXT(manifestFileExtension, QStringLiteral(".json"))
TARVO_TEXT(bootstrapperManifestFileName, QStringLiteral("bootstrapper") + manifestFileExtension())
TARVO_TEXT(channelManifestFileName, QStringLiteral("channelmanifest") + manifestFileExtension())
TARVO_TEXT(fileListManifestFileName, QStringLiteral("filelist") + manifestFileExtension())
TARVO_TEXT(installerManifestFileName, QStringLiteral("installer") + manifestFileExtension())
TARVO_TEXT(manifestFileName, QStringLiteral("manifest") + manifestFileExtension())
TARVO_TEXT(packageManagerManifestFileName,
    QStringLiteral("packagemanager") + manifestFileExtension())
TARVO_TEXT(packageManifestFileName, QStringLiteral("packagemanifest") + manifestFileExtension())
TARVO_TEXT(stateManifestFileName, QStringLiteral("state") + manifestFileExtension())
TARVO_TEXT(downloadConfigurationManifestFileName,
    QStringLiteral("downloadconfig") + manifestFileExtension())

TARVO_TEXT(consoleModeVariableName, QStringLiteral("ConsoleMode"))
TARVO_TEXT(hostArchitectureVariableName, QStringLiteral("HostArchitecture"))
TARVO_TEXT(hostArchitectureNameVariableName, QStringLiteral("HostArchitectureName"))
TARVO_TEXT(operatingSystemVersionVariableName, QStringLiteral("OperatingSystemVersion"))
TARVO_TEXT(operatingSystemTypeVariableName, QStringLiteral("OperatingSystemType"))
TARVO_TEXT(operatingSystemFamilyVariableName, QStringLiteral("OperatingSystemFamily"))
TARVO_TEXT(operatingSystemFriendlyNameVariableName, QStringLiteral("OperatingSystemFriendlyName"))
TARVO_TEXT(applicationCacheVariableName, QStringLiteral("ApplicationCache"))
TARVO_TEXT(commonApplicationDataVariableName, QStringLiteral("CommonApplicationData"))
TARVO_TEXT(commonFiles32FolderVariableName, QStringLiteral("CommonFiles32Folder"))
TARVO_TEXT(downloadDirVariableName, QStringLiteral("Downloads"))
TARVO_TEXT(installDirVariableName, QStringLiteral("InstallDir"))
TARVO_TEXT(localApplicationDataVariableName, QStringLiteral("LocalApplicationData"))
TARVO_TEXT(payloadVariableName, QStringLiteral("Payload"))
TARVO_TEXT(programFiles32FolderVariableName, QStringLiteral("ProgramFiles32Folder"))
TARVO_TEXT(systemFolderVariableName, QStringLiteral("SystemFolder"))
TARVO_TEXT(tempFolderVariableName, QStringLiteral("TempFolder"))
TARVO_TEXT(userHomeVariableName, QStringLiteral("UserHome"))
TARVO_TEXT(effectiveUserHomeVariableName, QStringLiteral("EffectiveUserHome"))
TARVO_TEXT(commonStartMenuProgramsVariableName, QStringLiteral("CommonStartMenuPrograms"))
TARVO_TEXT(localStartMenuProgramsVariableName, QStringLiteral("LocalStartMenuPrograms"))
TARVO_TEXT(downloadCacheVariableName, QStringLiteral("DownloadCache"))
TARVO_TEXT(installerCacheVariableName, QStringLiteral("InstallerCache"))
TARVO_TEXT(unifiedPackagesCacheVariableName, QStringLiteral("UnifiedPackagesCache"))
TARVO_TEXT(installerLocationVariableName, QStringLiteral("InstallerLocation"))
TARVO_TEXT(installerExecutableFileVariableName, QStringLiteral("InstallerExecutableFileName"))
TARVO_TEXT(eclipsePathVariableName, QStringLiteral("EclipsePath"))
TARVO_TEXT(eclipseUserVisiblePathVariableName, QStringLiteral("EclipseUIPath"))
TARVO_TEXT(eclipseDefaultCustomPathVariableName, QStringLiteral("EclipseDefaultPath"))
TARVO_TEXT(eclipseUserSelectionVariableName, QStringLiteral("EclipseSource"))
TARVO_TEXT(xcodeVersionVariableName, QStringLiteral("XcodeVersion"))
TARVO_TEXT(xcodePathVariableName, QStringLiteral("XcodePath"))
TARVO_TEXT(xcodeUserSelectionVariableName, QStringLiteral("XcodeSource"))
TARVO_TEXT(arpSizeVariableName, QStringLiteral("ArpSize"))
TARVO_TEXT(installerFilePathVariableName, QStringLiteral("InstallerFilePath"))
TARVO_TEXT(userLogFilePathVariableName, QStringLiteral("userLogFilePath"))

TARVO_TEXT(hostArchitecturex64, QStringLiteral("x64"))
TARVO_TEXT(hostArchitecturex86, QStringLiteral("x86"))

TARVO_TEXT(tarvoFolderName, QStringLiteral("Tarvo"))
TARVO_TEXT(tarvoFolderNameLowCase, QStringLiteral("tarvo"))
TARVO_TEXT(installerCacheFolderName, QStringLiteral("InstallerCache"))
TARVO_TEXT(installerCachePath,
    IO::JoinPath(Bracketed(userHomeVariableName()), tarvoFolderName(), installerCacheFolderName()))
TARVO_TEXT(packagesDirName, QStringLiteral("packages"))
TARVO_TEXT(fileListCacheFileName, QStringLiteral("filelist.cache"))
TARVO_TEXT(tsipFileName, QStringLiteral("tsip"))
TARVO_TEXT(tsipDirectoryUnix,
    IO::JoinPath(Bracketed(effectiveUserHomeVariableName()), tarvoFolderNameLowCase()))
TARVO_TEXT(tsipDirectoryWindows,
    IO::JoinPath(Bracketed(localApplicationDataVariableName()), tarvoFolderName()))
TARVO_TEXT(tarvoDownloadPath, IO::JoinPath(Bracketed(downloadDirVariableName()), tarvoFolderName()))
TARVO_TEXT(userLogFileFolderName, QStringLiteral("logs"))
TARVO_TEXT(bootstrapperExecutableLocationInPackage, QStringLiteral("bootstrapper"))
TARVO_TEXT(installerLockFileName, QStringLiteral(".installer_lock_file"))
TARVO_TEXT(bootstrapperLockFileName, QStringLiteral(".bootstrapper_lock_file"))
TARVO_TEXT(packageManagerLockFileName, QStringLiteral(".packagemanager_lock_file"))

TARVO_TEXT(dashLineLogSeparator, QString(100, QLatin1Char('-')))
TARVO_TEXT(nodeIsEnabledSuffix, QStringLiteral("_IsEnabled"))
TARVO_TEXT(nodeIsInstalledSuffix, QStringLiteral("_IsInstalled"))
TARVO_TEXT(nodeIsSelectedSuffix, QStringLiteral("_IsSelected"))

TARVO_TEXT(visualStudioPrefix, QStringLiteral("VS"))
TARVO_TEXT(visualStudio2017Prefix, visualStudioPrefix() + QStringLiteral("2017"))
TARVO_TEXT(visualStudio2019Prefix, visualStudioPrefix() + QStringLiteral("2019"))
TARVO_TEXT(visualStudioBuildToolsSuffix, QStringLiteral("_BuildTools"))
TARVO_TEXT(visualStudioDevenvSuffix, QStringLiteral("_Devenv"))
TARVO_TEXT(visualStudioInstallDirSuffix, QStringLiteral("_InstallDir"))
TARVO_TEXT(visualStudioInstalledSuffix, QStringLiteral("_Installed"))
TARVO_TEXT(visualStudioIsCompleteSuffix, QStringLiteral("_IsComplete"))
TARVO_TEXT(visualStudioInstalledInternalSuffix, QStringLiteral("_InstalledInternal"))
TARVO_TEXT(visualStudioNeedIntegrationPrefix, QStringLiteral("NEED_"))
TARVO_TEXT(visualStudioNeedIntegrationSuffix, QStringLiteral("_INTEGRATION"))
TARVO_TEXT(visualStudioRunningSuffix, QStringLiteral("_Running"))
TARVO_TEXT(visualStudioRunningCurrentUserSuffix,
    visualStudioRunningSuffix() + QStringLiteral("_CurrentUser"))
TARVO_TEXT(visualStudioRunningOtherUsersSuffix,
    visualStudioRunningSuffix() + QStringLiteral("_OtherUsers"))
TARVO_TEXT(visualStudioVCInstallDirSuffix, QStringLiteral("_VC_InstallDir"))
TARVO_TEXT(visualStudioVCInstalledSuffix, QStringLiteral("_VC_Installed"))
TARVO_TEXT(visualStudioRunningOtherUsers,
    visualStudioPrefix() + visualStudioRunningOtherUsersSuffix())
TARVO_CONSTANT(QStringList, visualStudioVersionsSupported,
    (QStringList{ visualStudio2017Prefix(), visualStudio2019Prefix() }))
TARVO_CONSTANT(QStringList, vsBuildToolsVersionsSupported,
    (QStringList{ visualStudio2017Prefix(), visualStudio2019Prefix() }))

// The fifteen year-specific names of one year prefix P.
#define TARVO_VISUAL_STUDIO_YEAR(Year)                                                             \
    TARVO_TEXT(visualStudio##Year##BuildToolsInstallDir,                                           \
        visualStudio##Year##Prefix() + visualStudioBuildToolsSuffix()                              \
            + visualStudioInstallDirSuffix())                                                      \
    TARVO_TEXT(visualStudio##Year##BuildToolsInstalled,                                            \
        visualStudio##Year##Prefix() + visualStudioBuildToolsSuffix()                              \
            + visualStudioInstalledSuffix())                                                       \
    TARVO_TEXT(visualStudio##Year##BuildToolsVCInstallDir,                                         \
        visualStudio##Year##Prefix() + visualStudioBuildToolsSuffix()                              \
            + visualStudioVCInstallDirSuffix())                                                    \
    TARVO_TEXT(visualStudio##Year##BuildToolsVCInstalled,                                          \
        visualStudio##Year##Prefix() + visualStudioBuildToolsSuffix()                              \
            + visualStudioVCInstalledSuffix())                                                     \
    TARVO_TEXT(visualStudio##Year##Devenv,                                                         \
        visualStudio##Year##Prefix() + visualStudioDevenvSuffix())                                 \
    TARVO_TEXT(visualStudio##Year##InstallDir,                                                     \
        visualStudio##Year##Prefix() + visualStudioInstallDirSuffix())                             \
    TARVO_TEXT(visualStudio##Year##Installed,                                                      \
        visualStudio##Year##Prefix() + visualStudioInstalledSuffix())                              \
    TARVO_TEXT(visualStudio##Year##IsComplete,                                                     \
        visualStudio##Year##Prefix() + visualStudioIsCompleteSuffix())                             \
    TARVO_TEXT(visualStudio##Year##Running,                                                        \
        visualStudio##Year##Prefix() + visualStudioRunningSuffix())                                \
    TARVO_TEXT(visualStudio##Year##RunningCurrentUser,                                             \
        visualStudio##Year##Prefix() + visualStudioRunningCurrentUserSuffix())                     \
    TARVO_TEXT(visualStudio##Year##RunningOtherUsers,                                              \
        visualStudio##Year##Prefix() + visualStudioRunningOtherUsersSuffix())                      \
    TARVO_TEXT(visualStudio##Year##VCInstallDir,                                                   \
        visualStudio##Year##Prefix() + visualStudioVCInstallDirSuffix())                           \
    TARVO_TEXT(visualStudio##Year##VCInstalled,                                                    \
        visualStudio##Year##Prefix() + visualStudioVCInstalledSuffix())                            \
    TARVO_TEXT(visualStudio##Year##NeedIntegration,                                                \
        visualStudioNeedIntegrationPrefix() + visualStudio##Year##Prefix()                         \
            + visualStudioNeedIntegrationSuffix())                                                 \
    TARVO_TEXT(visualStudio##Year##BuildToolsNeedIntegration,                                      \
        visualStudioNeedIntegrationPrefix() + visualStudio##Year##Prefix()                         \
            + visualStudioBuildToolsSuffix() + visualStudioNeedIntegrationSuffix())

TARVO_VISUAL_STUDIO_YEAR(2017)
TARVO_VISUAL_STUDIO_YEAR(2019)

#undef TARVO_VISUAL_STUDIO_YEAR
#undef TARVO_TEXT
#undef TARVO_CONSTANT

} // namespace Core
} // namespace TarvoInstaller
