<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="en_US">
<context>
    <name>UserVisibleStrings</name>
    <message>
        <source>[VersionRangeExactVersion|Version[%1]]</source>
        <translation>version %1</translation>
    </message>
    <message>
        <source>[VersionRangeMaximalVersionInclusive|MaximalVersion[%1]]</source>
        <translation>version %1 or older</translation>
    </message>
    <message>
        <source>[VersionRangeMaximalVersionExclusive|MaximalVersion[%1]]</source>
        <translation>any version older than %1</translation>
    </message>
    <message>
        <source>[VersionRangeMinimalVersionInclusive|MinimalVersion[%1]]</source>
        <translation>version %1 or newer</translation>
    </message>
    <message>
        <source>[VersionRangeMinimalVersionExclusive|MinimalVersion[%1]]</source>
        <translation>any version newer than %1</translation>
    </message>
    <message>
        <source>[VersionRangeExactRangeInclusive|MinimalVersion[%1]|MaximalVersion[%2]]</source>
        <translation>any version from %1 to %2</translation>
    </message>
    <message>
        <source>[VersionRangeExactRangeExclusive|MinimalVersion[%1]|MaximalVersion[%2]]</source>
        <translation>any version newer than %1 and older than %2</translation>
    </message>
    <message>
        <source>[VersionRangeExactRangeMinimalVersionInclusiveMaximalVersionExclusive|MinimalVersion[%1]|MaximalVersion[%2]]</source>
        <translation>any version from %1 up to, but not including, %2</translation>
    </message>
    <message>
        <source>[VersionRangeExactRangeMinimalVersionExclusiveMaximalVersionInclusive|MinimalVersion[%1]|MaximalVersion[%2]]</source>
        <translation>any version newer than %1 up to and including %2</translation>
    </message>
    <message>
        <source>[FixedPrereqErrorBriefNotEnoughSpace]</source>
        <translation>Not enough disk space</translation>
    </message>
    <message>
        <source>[FixedPrereqErrorDescrNotEnoughSpace|Drive[%1]|Available[%2]|Required[%3]]</source>
        <translation>There is not enough free space on %1: %2 available, %3 required. Free some space or choose another location.</translation>
    </message>
    <message>
        <source>[FixedPrereqErrorDescrNotEnoughSpaceQuota|Drive[%1]|Required[%2]]</source>
        <translation>%2 cannot be written to %1, although the volume reports enough free space. A disk quota may limit the space you can use.</translation>
    </message>
    <message>
        <source>[FixedPrereqErrorDescrNotEnoughSpaceIncorrectPath|Reason[%1]]</source>
        <translation>The free space of the chosen location cannot be determined: %1</translation>
    </message>
    <message>
        <source>[FixedPrereqErrorBriefNoPermission]</source>
        <translation>Insufficient permissions</translation>
    </message>
    <message>
        <source>[FixedPrereqErrorDescrNoPermission|DirectoryName[%1]]</source>
        <translation>You do not have permission to write to %1. Choose another location or run the installer with administrator rights.</translation>
    </message>
    <message>
        <source>[FixedPrereqErrorBriefTempFolder]</source>
        <translation>Temporary folder not available</translation>
    </message>
    <message>
        <source>[FixedPrereqErrorDescrTempFolder]</source>
        <translation>The temporary folder does not exist or cannot be written. Check the TMPDIR environment variable and the rights of the folder it names.</translation>
    </message>
    <message>
        <source>[FixedPrereqErrorBriefUnsupportedFileSystems|FileSystem[%1]]</source>
        <translation>Unsupported file system: %1</translation>
    </message>
    <message>
        <source>[FixedPrereqErrorDescrUnsupportedFileSystems|FileSystem[%1]]</source>
        <translation>The installation location is on a %1 file system, which is not supported. Choose a location on another file system.</translation>
    </message>
    <message>
        <source>[FixedPrereqErrorBriefNoAdminRights]</source>
        <translation>Administrator rights required</translation>
    </message>
    <message>
        <source>[FixedPrereqErrorDescrNoAdminRights]</source>
        <translation>This operation needs administrator rights. Run the installer as root or with sudo.</translation>
    </message>
    <message>
        <source>[FixedPrereqErrorBriefOtherInstallActive]</source>
        <translation>Another installation is running</translation>
    </message>
    <message>
        <source>[FixedPrereqErrorDescrOtherInstallActive]</source>
        <translation>Another installation or removal is in progress. Wait until it has finished, then try again.</translation>
    </message>
    <message>
        <source>[PreRequisiteBlockingProcessTitle]</source>
        <translation>Applications must be closed</translation>
    </message>
    <message>
        <source>[PreRequisiteBlockingProcessDescription|Name[%1]]</source>
        <translation>Close the following applications before you continue: %1</translation>
    </message>
    <message>
        <source>[PreRequisiteBlockingProcessDescriptionSilent|Name[%1]]</source>
        <translation>The following applications are running and must be closed: %1</translation>
    </message>
    <message>
        <source>[PreRequisiteSupportedHostArchitectureTitle]</source>
        <translation>Unsupported processor architecture</translation>
    </message>
    <message>
        <source>[PreRequisiteSupportedHostArchitectureDescription]</source>
        <translation>This product cannot be installed on the processor architecture of this computer.</translation>
    </message>
    <message>
        <source>[PreRequisiteNotSupportedOSTitle]</source>
        <translation>Unsupported operating system</translation>
    </message>
    <message>
        <source>[PreRequisiteNotTestedOSTitle]</source>
        <translation>Operating system not validated</translation>
    </message>
    <message>
        <source>[PreRequisiteNotSupportedOSDescription]</source>
        <translation>This product does not support the operating system of this computer.</translation>
    </message>
    <message>
        <source>[PreRequisiteNotSupportedOSDescriptionSilent]</source>
        <translation>The operating system of this computer is not supported by this product.</translation>
    </message>
    <message>
        <source>[PreRequisiteNotTestedOSDescription]</source>
        <translation>This product has not been validated on the operating system of this computer. It may still work as expected.</translation>
    </message>
    <message>
        <source>[PreRequisiteNotTestedOSDescriptionSilent]</source>
        <translation>The operating system of this computer has not been validated with this product; the installation continues.</translation>
    </message>
    <message>
        <source>[CommandLineHelpTextSectionUsage|ApplicationName[%1]]</source>
        <translation>Usage: %1 [options]</translation>
    </message>
    <message>
        <source>[CommandLineHelpTextSectionOptions|OptionsListing[%1]]</source>
        <translation>Options:
%1</translation>
    </message>
    <message>
        <source>[CommandLineHelpTextSectionAdditionalParameters|ShortProperty[%1]|LongProperty[%2]]</source>
        <translation>Additional parameters are given as name=value pairs with %1 or %2.</translation>
    </message>
    <message>
        <source>[CommandLineErrorStepValidationParameterMissed|Name[%1]]</source>
        <translation>The option &apos;%1&apos; needs a value.</translation>
    </message>
    <message>
        <source>[CommandLineErrorStepValidationParameterInvalidValueGeneral|Name[%1]]</source>
        <translation>The value of the option &apos;%1&apos; is not valid.</translation>
    </message>
    <message>
        <source>[CommandLineErrorStepValidationParameterInvalidValueSpecific|Name[%1]|Value[%2]]</source>
        <translation>The value &apos;%2&apos; of the option &apos;%1&apos; is not valid.</translation>
    </message>
    <message>
        <source>[CommandLineHelpTextParamHelp]</source>
        <translation>Show this help and exit.</translation>
    </message>
    <message>
        <source>[CommandLineHelpTextParamLogDir]</source>
        <translation>Write the log files to this folder.</translation>
    </message>
    <message>
        <source>[CommandLineHelpTextParamConfig]</source>
        <translation>Read further options from this INI file.</translation>
    </message>
    <message>
        <source>[CommandLineHelpTextParamAdditional]</source>
        <translation>Set a property, given as name=value.</translation>
    </message>
    <message>
        <source>[CommandLineHelpTextParamSilent]</source>
        <translation>Run without a user interface, driven by the options alone.</translation>
    </message>
    <message>
        <source>[CommandLineHelpTextParamCLI]</source>
        <translation>Use the text interface in the terminal instead of the graphical one.</translation>
    </message>
    <message>
        <source>[CommandLineHelpTextParamInstallDir]</source>
        <translation>Install the product into this folder.</translation>
    </message>
    <message>
        <source>[CommandLineHelpTextParamDownloadDir]</source>
        <translation>Download the product into this folder for later offline installation.</translation>
    </message>
    <message>
        <source>[CommandLineHelpTextParamProxy]</source>
        <translation>Use this proxy server (host:port).</translation>
    </message>
    <message>
        <source>[CommandLineHelpTextParamProductId]</source>
        <translation>Id of the product to work on.</translation>
    </message>
    <message>
        <source>[CommandLineHelpTextParamProductVersion]</source>
        <translation>Version of the product to work on.</translation>
    </message>
    <message>
        <source>[CommandLineHelpTextParamProductLanguage]</source>
        <translation>Language of the product to work on.</translation>
    </message>
    <message>
        <source>[CommandLineHelpTextParamPackagePath]</source>
        <translation>Load the product package from this folder.</translation>
    </message>
    <message>
        <source>[CommandLineHelpTextParamEula]</source>
        <translation>Accept or decline the license agreement: accept or decline.</translation>
    </message>
    <message>
        <source>[CommandLineHelpTextParamInstallAction]</source>
        <translation>What to do: install, modify, repair, remove, downloadonly or update.</translation>
    </message>
    <message>
        <source>[CommandLineHelpTextParamDownloadCache]</source>
        <translation>Keep downloaded packages in this folder.</translation>
    </message>
    <message>
        <source>[CommandLineHelpTextParamComponents]</source>
        <translation>Components to install: all, default, or component ids joined by &apos;:&apos;.</translation>
    </message>
    <message>
        <source>[CommandLineHelpTextParamTarvoSWImprovementProgramConsent]</source>
        <translation>Take part in the Tarvo Software Improvement Program: yes or no.</translation>
    </message>
    <message>
        <source>[CommandLineHelpTextParamContinueWithOptionalError]</source>
        <translation>Continue when an optional check fails: yes or no.</translation>
    </message>
    <message>
        <source>[CommandLineHelpTextParamListProducts]</source>
        <translation>List the products of the package and exit.</translation>
    </message>
    <message>
        <source>[CommandLineHelpTextParamListComponents]</source>
        <translation>List the components of the product and exit.</translation>
    </message>
    <message>
        <source>[DisabledByPreventDowngradeTitle]</source>
        <translation>A newer version is installed</translation>
    </message>
    <message>
        <source>[DisabledByPreventDowngradeDescription|Version[%1]]</source>
        <translation>Version %1 of this component is already installed. An older version cannot replace it.</translation>
    </message>
    <message>
        <source>[EclipseErrorPathNotFound|Path[%1]]</source>
        <translation>The Eclipse path %1 does not exist.</translation>
    </message>
    <message>
        <source>[EclipseErrorPathNotEclipseFile|Path[%1]]</source>
        <translation>%1 is not an Eclipse executable file.</translation>
    </message>
    <message>
        <source>[EclipseErrorPathNotExecutable|Path[%1]]</source>
        <translation>The Eclipse file %1 cannot be executed.</translation>
    </message>
    <message>
        <source>[XcodeErrorNoApplicationContents|Path[%1]]</source>
        <translation>%1 has no application contents.</translation>
    </message>
    <message>
        <source>[XcodeErrorNotReadApplicationContents|Path[%1]]</source>
        <translation>The application contents of %1 cannot be read.</translation>
    </message>
    <message>
        <source>[XcodeErrorNoApplicationPlist|Path[%1]]</source>
        <translation>%1 has no version property list.</translation>
    </message>
    <message>
        <source>[XcodeErrorNotReadApplicationPlist|Path[%1]]</source>
        <translation>The version property list of %1 cannot be read.</translation>
    </message>
    <message>
        <source>[XcodeErrorNotReadVersion|Path[%1]]</source>
        <translation>No version can be read from %1.</translation>
    </message>
    <message>
        <source>[XcodeErrorNotSupportedVersion|Version[%1]]</source>
        <translation>Xcode version %1 is not supported.</translation>
    </message>
    <message>
        <source>[IDENameVisualStudioVersion|Version[%1]]</source>
        <translation>Visual Studio %1</translation>
    </message>
    <message>
        <source>[IDENameVisualStudioBuildToolsVersion|Version[%1]]</source>
        <translation>Visual Studio Build Tools %1</translation>
    </message>
    <message>
        <source>[IDENameVisualStudio]</source>
        <translation>Visual Studio</translation>
    </message>
    <message>
        <source>[IDENameVisualStudioBuildTools]</source>
        <translation>Visual Studio Build Tools</translation>
    </message>
    <message>
        <source>[IDENameEclipse]</source>
        <translation>Eclipse</translation>
    </message>
    <message>
        <source>[IDENameXcode]</source>
        <translation>Xcode</translation>
    </message>
    <message>
        <source>[SilentMessageFailLoadPackage|Path[%1]]</source>
        <translation>Failed to load the package at %1.</translation>
    </message>
    <message>
        <source>[SilentMessageFailLoadPackages]</source>
        <translation>No products were found in the packages.</translation>
    </message>
    <message>
        <source>[SilentErrorDescriptionAdminRights]</source>
        <translation>This installation needs administrator rights. Run the installer as root or with sudo.</translation>
    </message>
    <message>
        <source>[SilentErrorDescriptionConfigurationManifests]</source>
        <translation>The installer configuration cannot be loaded. See the log file for details.</translation>
    </message>
    <message>
        <source>[CLIFailToSetupTerminal]</source>
        <translation>The terminal cannot show the text interface. Use a terminal of at least 80 x 24 characters, or run the installer with --silent.</translation>
    </message>
    <message>
        <source>[SilentMessageDownloadCacheLocationChanged|Path[%1]]</source>
        <translation>The download cache location is now %1.</translation>
    </message>
    <message>
        <source>[SilentMessageDownloadCacheLocationIsLocked|Path[%1]|LockedPath[%2]]</source>
        <translation>The download cache location cannot be changed to %1: it is locked to %2.</translation>
    </message>
    <message>
        <source>[SilentErrorDescriptionProductIDIsNotSet]</source>
        <translation>No product is given. Name one with --product-id.</translation>
    </message>
    <message>
        <source>[SilentMessageFailAmbiguousVersions|Number[%1]]</source>
        <translation>%1 products match the options. Name the product version and language to choose one of them:</translation>
    </message>
    <message>
        <source>[SilentErrorDescriptionActiveProductAlreadyInstalled|ProductId[%1]]</source>
        <translation>The product %1 is already installed.</translation>
    </message>
    <message>
        <source>[SilentErrorDescriptionActiveProductIsNotInstalledModify|ProductId[%1]]</source>
        <translation>The product %1 is not installed, so it cannot be modified.</translation>
    </message>
    <message>
        <source>[SilentErrorDescriptionActiveProductIsNotInstalledRepair|ProductId[%1]]</source>
        <translation>The product %1 is not installed, so it cannot be repaired.</translation>
    </message>
    <message>
        <source>[SilentErrorDescriptionActiveProductIsNotInstalledRemove|ProductId[%1]]</source>
        <translation>The product %1 is not installed, so it cannot be removed.</translation>
    </message>
    <message>
        <source>[SilentErrorDescriptionActiveProductIsNotInstalledUpdate|ProductId[%1]]</source>
        <translation>The product %1 is not installed, so it cannot be updated.</translation>
    </message>
    <message>
        <source>[SilentErrorDescriptionActiveProductIsNotFound|ProductId[%1]]</source>
        <translation>The product %1 is not in the package.</translation>
    </message>
    <message>
        <source>[SilentErrorDescriptionActiveProductRequestedActionIsNotSupported|ProductId[%1]]</source>
        <translation>The requested action is not supported for the product %1.</translation>
    </message>
    <message>
        <source>[SilentMessageUninstallationSuccessfullyCompleted]</source>
        <translation>The removal completed successfully.</translation>
    </message>
    <message>
        <source>[SilentMessageInstallUpdateSuccessfullyStarted]</source>
        <translation>The installation of the update has started.</translation>
    </message>
    <message>
        <source>[SilentMessageInstallationSuccessfullyCompleted]</source>
        <translation>The installation completed successfully.</translation>
    </message>
    <message>
        <source>[SilentMessageNoUpdatesFound]</source>
        <translation>No updates were found.</translation>
    </message>
    <message>
        <source>[SilentMessageCompletedWithCode|Reason[%1]]</source>
        <translation>The installer finished with code %1.</translation>
    </message>
    <message>
        <source>[SilentErrorDescriptionEULANotAccepted]</source>
        <translation>The license agreement was not accepted. Accept it with --eula=accept.</translation>
    </message>
    <message>
        <source>[SilentMessageFailSelectComponents]</source>
        <translation>The components cannot be selected.</translation>
    </message>
    <message>
        <source>[SilentMessageFailSelectComponentsList|Reason[%1]]</source>
        <translation>These components were not found: %1</translation>
    </message>
    <message>
        <source>[SilentMessageCheckUpdateStarted]</source>
        <translation>Checking for updates...</translation>
    </message>
    <message>
        <source>[SilentMessageCheckUpdateFailed]</source>
        <translation>The check for updates failed.</translation>
    </message>
    <message>
        <source>[SilentMessageDownloadUpdate]</source>
        <translation>Downloading the update...</translation>
    </message>
    <message>
        <source>[SilentMessageFailSetInstallationDirectoryInternalError|Path[%1]]</source>
        <translation>The installation directory cannot be set to %1.</translation>
    </message>
    <message>
        <source>[SilentMessageFailSetInstallationDirectoryLocked|Path[%1]|LockedPath[%2]]</source>
        <translation>The installation directory cannot be set to %1: it is locked to %2.</translation>
    </message>
    <message>
        <source>[SilentMessageFailSetInstallationDirectoryInsufficientPermissions|Path[%1]]</source>
        <translation>The installation directory cannot be set to %1: you do not have permission to write there.</translation>
    </message>
    <message>
        <source>[SilentMessageFailSetInstallationDirectoryNoDirectory|Path[%1]]</source>
        <translation>The installation directory cannot be set to %1: it is not a directory.</translation>
    </message>
    <message>
        <source>[SilentMessageFailPrerequisites]</source>
        <translation>The installation cannot continue: the checks above failed.</translation>
    </message>
    <message>
        <source>[SilentMessageStartInstallation]</source>
        <translation>Installing...</translation>
    </message>
    <message>
        <source>[SilentMessageConnectionError]</source>
        <translation>The installer cannot connect to the internet. Check your network and proxy settings.</translation>
    </message>
    <message>
        <source>[SilentMessageInstalledLocation|Path[%1]]</source>
        <translation>The product is installed in %1.</translation>
    </message>
    <message>
        <source>[SilentMessageFailSetDownloadDirectory|Path[%1]]</source>
        <translation>The download folder %1 cannot be used: it cannot be created, or it is not readable and writable.</translation>
    </message>
    <message>
        <source>[TarvoSoftwareInstaller]</source>
        <translation>Tarvo Software Installer</translation>
    </message>
    <message>
        <source>[CLIInstallerName]</source>
        <translation>Tarvo Software Installer</translation>
    </message>
    <message>
        <source>[CLILoading]</source>
        <translation>Loading, please wait...</translation>
    </message>
    <message>
        <source>[CLIQuit]</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>[CLIBack]</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>[CLINext]</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>[CLIExit]</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>[CLICancel]</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>[CLIClose]</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>[CLIInstall]</source>
        <translation>Install</translation>
    </message>
    <message>
        <source>[CLIRemove]</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>[CLIRepair]</source>
        <translation>Repair</translation>
    </message>
    <message>
        <source>[CLIModify]</source>
        <translation>Modify</translation>
    </message>
    <message>
        <source>[CLIDownload]</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>[CLIInstallation]</source>
        <translation>Installation</translation>
    </message>
    <message>
        <source>[CLIOperation]</source>
        <translation>Operation</translation>
    </message>
    <message>
        <source>[CLIInstalled]</source>
        <translation>installed</translation>
    </message>
    <message>
        <source>[CLIRemoved]</source>
        <translation>removed</translation>
    </message>
    <message>
        <source>[CLIProcessed]</source>
        <translation>processed</translation>
    </message>
    <message>
        <source>[CLIRecheck]</source>
        <translation>Recheck</translation>
    </message>
    <message>
        <source>[CLIKeep]</source>
        <translation>Keep</translation>
    </message>
    <message>
        <source>[CLIDownloadOnly]</source>
        <translation>Download Only</translation>
    </message>
    <message>
        <source>[CLIInstallUpdate]</source>
        <translation>Install Update</translation>
    </message>
    <message>
        <source>[CLIGoToDashboard]</source>
        <translation>Go to Dashboard</translation>
    </message>
    <message>
        <source>[CLIBeginInstallation]</source>
        <translation>Begin Installation</translation>
    </message>
    <message>
        <source>[CLIContinueInstallationLabel]</source>
        <translation>Continue Installation</translation>
    </message>
    <message>
        <source>[CLIChangeDirectory|Reason[%1]]</source>
        <translation>Change the directory: %1</translation>
    </message>
    <message>
        <source>[CLICheckUpdatesForProducts]</source>
        <translation>Checking for product updates...</translation>
    </message>
    <message>
        <source>[CLIQuitInstallationConfirmation]</source>
        <translation>Do you want to quit? The changes made so far will be rolled back.</translation>
    </message>
    <message>
        <source>[CLIExitConfirmation]</source>
        <translation>Do you want to exit the installer?</translation>
    </message>
    <message>
        <source>[CLIRemovalConfirmation]</source>
        <translation>Do you want to remove this product?</translation>
    </message>
    <message>
        <source>[CLIRepairConfirmation]</source>
        <translation>Do you want to repair this product?</translation>
    </message>
    <message>
        <source>[CLIInstallationProcessCancelledSuccessfully]</source>
        <translation>The installation has been canceled.</translation>
    </message>
    <message>
        <source>[CLIModificationProcessCancelledSuccessfully]</source>
        <translation>The modification has been canceled.</translation>
    </message>
    <message>
        <source>[CLIRemovalProcessCancelledSuccessfully]</source>
        <translation>The removal has been canceled.</translation>
    </message>
    <message>
        <source>[CLIRepairProcessCancelledSuccessfully]</source>
        <translation>The repair has been canceled.</translation>
    </message>
    <message>
        <source>[CLIWelcomeTitle]</source>
        <translation>Welcome</translation>
    </message>
    <message>
        <source>[CLIWelcomeText]</source>
        <translation>This installer guides you through the installation of the product.</translation>
    </message>
    <message>
        <source>[CLIWelcomeWhatIsIncluded]</source>
        <translation>What is included:</translation>
    </message>
    <message>
        <source>[CLIWelcomeInstallationLocation]</source>
        <translation>Installation location: </translation>
    </message>
    <message>
        <source>[CLIWelcomeSpaceRequiredToInstall]</source>
        <translation>Space required: </translation>
    </message>
    <message>
        <source>[CLIWelcomeSpaceRequiredToDownload]</source>
        <translation>Download size: </translation>
    </message>
    <message>
        <source>[CLIWelcomeCanIntegrateWith]</source>
        <translation>Can integrate with: </translation>
    </message>
    <message>
        <source>[CLIWelcomeEULAConfirmation]</source>
        <translation>By continuing you accept the license agreement.</translation>
    </message>
    <message>
        <source>[CLIAcceptAndInstall]</source>
        <translation>Accept &amp; Install</translation>
    </message>
    <message>
        <source>[CLIAcceptAndConfigure]</source>
        <translation>Accept &amp; Customize</translation>
    </message>
    <message>
        <source>[CLIDeclineAndQuit]</source>
        <translation>Decline &amp; Quit</translation>
    </message>
    <message>
        <source>[CLIEULA]</source>
        <translation>License Agreement</translation>
    </message>
    <message>
        <source>[CLIEULATitle]</source>
        <translation>License Agreement</translation>
    </message>
    <message>
        <source>[CLITarvoImprovementProgram]</source>
        <translation>Tarvo Software Improvement Program</translation>
    </message>
    <message>
        <source>[CLIIConsentToInformationCollection]</source>
        <translation>I consent to the collection of my information</translation>
    </message>
    <message>
        <source>[CLIIDoNotConsentToInformationCollection]</source>
        <translation>I do not consent to the collection of my information</translation>
    </message>
    <message>
        <source>[CLISoftwarePrereqCheck]</source>
        <translation>Prerequisites</translation>
    </message>
    <message>
        <source>[CLIUnresolvedIssues]</source>
        <translation>Some issues are not resolved.</translation>
    </message>
    <message>
        <source>[CLIResolveIssues|Reason[%1]]</source>
        <translation>Resolve the issues below before you continue (%1).</translation>
    </message>
    <message>
        <source>[CLIAllIssuesResolved]</source>
        <translation>All issues are resolved.</translation>
    </message>
    <message>
        <source>[CLIContinueInstallation]</source>
        <translation>You can continue the installation.</translation>
    </message>
    <message>
        <source>[CLICriticalPrereqs]</source>
        <translation>Critical issues</translation>
    </message>
    <message>
        <source>[CLICriticalPrereqsDesc|Reason[%1]]</source>
        <translation>These issues must be resolved before you can continue (%1):</translation>
    </message>
    <message>
        <source>[CLIWarnings]</source>
        <translation>Warnings</translation>
    </message>
    <message>
        <source>[CLIWarningsDesc|Reason[%1]]</source>
        <translation>You may continue (%1), but resolving these issues is recommended:</translation>
    </message>
    <message>
        <source>[CLIPressSpaceToSelect]</source>
        <translation>Press Space to select or clear</translation>
    </message>
    <message>
        <source>[CLICustomizePackage]</source>
        <translation>Customize Installation</translation>
    </message>
    <message>
        <source>[CLISpaceRequiredToDownload]</source>
        <translation>Space required to download: </translation>
    </message>
    <message>
        <source>[CLISpaceRequiredToInstall]</source>
        <translation>Space required to install: </translation>
    </message>
    <message>
        <source>[CLISpaceAvailableOnMachine]</source>
        <translation>Space available: </translation>
    </message>
    <message>
        <source>[CLIRemovingComponent]</source>
        <translation>Removing a Component</translation>
    </message>
    <message>
        <source>[CLIToolIsRequiredForOtherTools]</source>
        <translation>This tool is required by other tools:</translation>
    </message>
    <message>
        <source>[CLIRemovingThisToolWillRemoveDependent]</source>
        <translation>Removing it also removes the tools that depend on it.</translation>
    </message>
    <message>
        <source>[CLIIncluded]</source>
        <translation>Included:</translation>
    </message>
    <message>
        <source>[CLIDownloading]</source>
        <translation>Downloading</translation>
    </message>
    <message>
        <source>[CLICheckingIntegrity]</source>
        <translation>Checking integrity: </translation>
    </message>
    <message>
        <source>[CLIInstallationInProgress|Reason[%1]]</source>
        <translation>%1 in progress</translation>
    </message>
    <message>
        <source>[CLIOperationComplete|Reason[%1]]</source>
        <translation>%1 complete</translation>
    </message>
    <message>
        <source>[CLIToolsProcessedSuccessfully|Reason[%1]]</source>
        <translation>The tools were %1 successfully.</translation>
    </message>
    <message>
        <source>[CLISuccessWithFailWarning]</source>
        <translation>Some steps failed. See the log file for details:</translation>
    </message>
    <message>
        <source>[CLIInstallationLocation]</source>
        <translation>Installation location: </translation>
    </message>
    <message>
        <source>[CLILogFile]</source>
        <translation>Log file:</translation>
    </message>
    <message>
        <source>[CLIUnableCompleteInstallation]</source>
        <translation>The installer was unable to complete the operation.</translation>
    </message>
    <message>
        <source>[CLICloseRelaunch]</source>
        <translation>Close the installer and run it again.</translation>
    </message>
    <message>
        <source>[CLINeedHelp]</source>
        <translation>Need help?</translation>
    </message>
    <message>
        <source>[CLIDeveloperForum]</source>
        <translation>Ask in the developer forum.</translation>
    </message>
    <message>
        <source>[CLIFAQ]</source>
        <translation>Read the frequently asked questions.</translation>
    </message>
    <message>
        <source>[CLIIncludeLogFile]</source>
        <translation>Include the log file when you ask for help.</translation>
    </message>
    <message>
        <source>[CLIErrorsOccurred]</source>
        <translation>Errors occurred:</translation>
    </message>
    <message>
        <source>[CLIFailInstallationTitle]</source>
        <translation>Operation Failed</translation>
    </message>
    <message>
        <source>[CLIUpdateAvailable]</source>
        <translation> (update available)</translation>
    </message>
    <message>
        <source>[CLIDashboardHeader]</source>
        <translation>Installed Products</translation>
    </message>
    <message>
        <source>[CLINoProductsInstalled]</source>
        <translation>No products are installed.</translation>
    </message>
    <message>
        <source>[CLISelectedProduct]</source>
        <translation>Selected Product</translation>
    </message>
    <message>
        <source>[CLIGettingStarted]</source>
        <translation>To get started, see the documentation:</translation>
    </message>
    <message>
        <source>[CLIRetryDownloadTitle]</source>
        <translation>Download Failed</translation>
    </message>
    <message>
        <source>[CLIRetryDownloadConfirmationButton]</source>
        <translation>Retry</translation>
    </message>
    <message>
        <source>[CLIRetryDownloadConfirmationText]</source>
        <translation>A file could not be downloaded:</translation>
    </message>
    <message>
        <source>[CLIInstallationDirectory]</source>
        <translation>Installation Directory</translation>
    </message>
    <message>
        <source>[CLIFailToChangeInstallDir]</source>
        <translation>The installation directory cannot be changed.</translation>
    </message>
    <message>
        <source>[CLIProxySettings]</source>
        <translation>Proxy Settings</translation>
    </message>
    <message>
        <source>[CLIProxySettingsDesc]</source>
        <translation>Choose how the installer connects to the internet.</translation>
    </message>
    <message>
        <source>[CLIUseSystemProxyOption]</source>
        <translation>Use the system proxy settings</translation>
    </message>
    <message>
        <source>[CLINoProxyOption]</source>
        <translation>Do not use a proxy</translation>
    </message>
    <message>
        <source>[CLIUseCustomProxyOption]</source>
        <translation>Use a custom proxy</translation>
    </message>
    <message>
        <source>[CLIHTTPProxyLabel]</source>
        <translation>HTTP proxy: </translation>
    </message>
    <message>
        <source>[CLIProxyPortLabel]</source>
        <translation>Port: </translation>
    </message>
    <message>
        <source>[CLICheckConnection]</source>
        <translation>Check Connection</translation>
    </message>
    <message>
        <source>[CLIRequiresAuthenticationOption]</source>
        <translation>The proxy requires authentication</translation>
    </message>
    <message>
        <source>[CLILoginLabel]</source>
        <translation>Login: </translation>
    </message>
    <message>
        <source>[CLIPasswordLabel]</source>
        <translation>Password: </translation>
    </message>
    <message>
        <source>[CLIIDEIntegration]</source>
        <translation>IDE Integration</translation>
    </message>
    <message>
        <source>[CLISelectIDEIntegrationConfig]</source>
        <translation>Choose how to integrate with Eclipse:</translation>
    </message>
    <message>
        <source>[CLIUseEmbeddedEclipseOption]</source>
        <translation>Install the embedded Eclipse</translation>
    </message>
    <message>
        <source>[CLIUseOwnEclipseIDEOption]</source>
        <translation>Integrate with my own Eclipse</translation>
    </message>
    <message>
        <source>[CLIOptionDisablesInstallationNote]</source>
        <translation>This option skips the installation of the embedded Eclipse.</translation>
    </message>
    <message>
        <source>[CLISupportedEclipseVersions]</source>
        <translation>Supported Eclipse versions: </translation>
    </message>
    <message>
        <source>[CLIPathToEclipseRequest]</source>
        <translation>Path to the Eclipse executable:</translation>
    </message>
    <message>
        <source>[CLISkipEclipseIDEConfigOption]</source>
        <translation>Skip the Eclipse integration</translation>
    </message>
    <message>
        <source>[CLIOptionDisablesInstallationAndFeaturesNote]</source>
        <translation>This option skips the embedded Eclipse and the features that integrate with it.</translation>
    </message>
    <message>
        <source>[CLIFailToChangeEclipsePathMessage]</source>
        <translation>The Eclipse path cannot be used.</translation>
    </message>
</context>
</TS>
