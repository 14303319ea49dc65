/*
 * Names the keys that screens look up, each constant spelled like the key in its brackets.
 * BaseScreen::Text and GetCurrentOperation pass such a key to Translate and return the result as
 * UTF-8. Keys that need a value have one field, here called Reason, with the placeholder %1. Text
 * takes nothing but the key, so that value has to be put in before the call.
 */
#pragma once

// The text keys of the text-interface screens, one constant per key.

namespace TarvoInstaller {
namespace InstallClient {
namespace UserVisibleStrings {

// This key and the five after it are the ones GetCurrentOperation chooses from. CLIOperation is
// its fallback for a flow without a case of its own, so a new flow shows that general word until
// it gets a key and a case.
constexpr const char* CLIInstallation = "[CLIInstallation]";
constexpr const char* CLIRemove = "[CLIRemove]";
constexpr const char* CLIModify = "[CLIModify]";
constexpr const char* CLIRepair = "[CLIRepair]";
constexpr const char* CLIDownload = "[CLIDownload]";
constexpr const char* CLIOperation = "[CLIOperation]";
constexpr const char* CLIInstallerName = "[CLIInstallerName]";
constexpr const char* CLILoading = "[CLILoading]";
constexpr const char* CLIQuit = "[CLIQuit]";
constexpr const char* CLIProxySettings = "[CLIProxySettings]";
constexpr const char* CLIProxySettingsDesc = "[CLIProxySettingsDesc]";
// The three proxy options are separate keys, one for each choice: system proxy, no proxy and
// custom proxy. The labels for the address and port follow them.
constexpr const char* CLIUseSystemProxyOption = "[CLIUseSystemProxyOption]";
constexpr const char* CLINoProxyOption = "[CLINoProxyOption]";
constexpr const char* CLIUseCustomProxyOption = "[CLIUseCustomProxyOption]";
constexpr const char* CLIHTTPProxyLabel = "[CLIHTTPProxyLabel]";
constexpr const char* CLIProxyPortLabel = "[CLIProxyPortLabel]";
constexpr const char* CLICheckConnection = "[CLICheckConnection]";
constexpr const char* CLIRecheck = "[CLIRecheck]";
constexpr const char* CLISoftwarePrereqCheck = "[CLISoftwarePrereqCheck]";
constexpr const char* CLIUnresolvedIssues = "[CLIUnresolvedIssues]";
constexpr const char* CLIAllIssuesResolved = "[CLIAllIssuesResolved]";
constexpr const char* CLIContinueInstallation = "[CLIContinueInstallation]";
constexpr const char* CLICriticalPrereqs = "[CLICriticalPrereqs]";
constexpr const char* CLIWarnings = "[CLIWarnings]";
// The value belongs inside the key: with 3 filled in, this reads "[CLIResolveIssues|Reason[3]]".
// The two Desc keys below have the same form, while CLICriticalPrereqs and CLIWarnings take no
// value.
constexpr const char* CLIResolveIssues = "[CLIResolveIssues|Reason[%1]]";
constexpr const char* CLICriticalPrereqsDesc = "[CLICriticalPrereqsDesc|Reason[%1]]";
constexpr const char* CLIWarningsDesc = "[CLIWarningsDesc|Reason[%1]]";
constexpr const char* CLIRemovingComponent = "[CLIRemovingComponent]";
constexpr const char* CLIKeep = "[CLIKeep]";
constexpr const char* CLIToolIsRequiredForOtherTools = "[CLIToolIsRequiredForOtherTools]";
constexpr const char* CLIRemovingThisToolWillRemoveDependent =
    "[CLIRemovingThisToolWillRemoveDependent]";
constexpr const char* CLICustomizePackage = "[CLICustomizePackage]";
// The three space keys cover download, installation and what the machine has free. The welcome
// keys further down have their own versions of the first two, so a new wording for one does not
// reach the other.
constexpr const char* CLISpaceRequiredToDownload = "[CLISpaceRequiredToDownload]";
constexpr const char* CLISpaceRequiredToInstall = "[CLISpaceRequiredToInstall]";
constexpr const char* CLISpaceAvailableOnMachine = "[CLISpaceAvailableOnMachine]";
constexpr const char* CLIPressSpaceToSelect = "[CLIPressSpaceToSelect]";
constexpr const char* CLISelectedProduct = "[CLISelectedProduct]";
constexpr const char* CLIInstallUpdate = "[CLIInstallUpdate]";
constexpr const char* CLIGettingStarted = "[CLIGettingStarted]";
constexpr const char* CLIRetryDownloadTitle = "[CLIRetryDownloadTitle]";
constexpr const char* CLIRetryDownloadConfirmationButton = "[CLIRetryDownloadConfirmationButton]";
// RunModeKeys::RetryDownloadConfirmation holds the same key text as a separate literal, so
// renaming the key means changing both.
constexpr const char* CLIRetryDownloadConfirmationText = "[CLIRetryDownloadConfirmationText]";
constexpr const char* CLINext = "[CLINext]";
constexpr const char* CLIInstallationDirectory = "[CLIInstallationDirectory]";
constexpr const char* CLIFailToChangeInstallDir = "[CLIFailToChangeInstallDir]";
// Takes a value in Reason, unlike CLIFailToChangeInstallDir just above, which is complete as it
// stands.
constexpr const char* CLIChangeDirectory = "[CLIChangeDirectory|Reason[%1]]";
constexpr const char* CLIExit = "[CLIExit]";
constexpr const char* CLIUnableCompleteInstallation = "[CLIUnableCompleteInstallation]";
constexpr const char* CLILogFile = "[CLILogFile]";
constexpr const char* CLICloseRelaunch = "[CLICloseRelaunch]";
constexpr const char* CLINeedHelp = "[CLINeedHelp]";
constexpr const char* CLIDeveloperForum = "[CLIDeveloperForum]";
constexpr const char* CLIFAQ = "[CLIFAQ]";
constexpr const char* CLIIncludeLogFile = "[CLIIncludeLogFile]";
constexpr const char* CLIErrorsOccurred = "[CLIErrorsOccurred]";
constexpr const char* CLIFailInstallationTitle = "[CLIFailInstallationTitle]";
// Three result words, for installed, removed and otherwise processed, in step with the operation
// names at the top where CLIOperation is the general one.
constexpr const char* CLIInstalled = "[CLIInstalled]";
constexpr const char* CLIRemoved = "[CLIRemoved]";
constexpr const char* CLIProcessed = "[CLIProcessed]";
constexpr const char* CLISuccessWithFailWarning = "[CLISuccessWithFailWarning]";
constexpr const char* CLIInstallationLocation = "[CLIInstallationLocation]";
constexpr const char* CLIGoToDashboard = "[CLIGoToDashboard]";
// This key and the next each need their Reason value; the buttons and titles around them are used
// as they are.
constexpr const char* CLIOperationComplete = "[CLIOperationComplete|Reason[%1]]";
constexpr const char* CLIToolsProcessedSuccessfully = "[CLIToolsProcessedSuccessfully|Reason[%1]]";
constexpr const char* CLICancel = "[CLICancel]";
constexpr const char* CLIClose = "[CLIClose]";
constexpr const char* CLIDashboardHeader = "[CLIDashboardHeader]";
constexpr const char* CLIUpdateAvailable = "[CLIUpdateAvailable]";
constexpr const char* CLINoProductsInstalled = "[CLINoProductsInstalled]";
// Needs a value too, and is the last key in the list that does.
constexpr const char* CLIInstallationInProgress = "[CLIInstallationInProgress|Reason[%1]]";
constexpr const char* CLIWelcomeTitle = "[CLIWelcomeTitle]";
constexpr const char* CLIWelcomeText = "[CLIWelcomeText]";
constexpr const char* CLIWelcomeWhatIsIncluded = "[CLIWelcomeWhatIsIncluded]";
// A key of its own next to CLIInstallationLocation, so the two texts are translated separately.
constexpr const char* CLIWelcomeInstallationLocation = "[CLIWelcomeInstallationLocation]";
constexpr const char* CLIWelcomeSpaceRequiredToInstall = "[CLIWelcomeSpaceRequiredToInstall]";
constexpr const char* CLIWelcomeSpaceRequiredToDownload = "[CLIWelcomeSpaceRequiredToDownload]";
constexpr const char* CLIWelcomeCanIntegrateWith = "[CLIWelcomeCanIntegrateWith]";
// The one key here without the CLI prefix. The prefix is part of the key text, so adding it for
// uniformity would make this a different key.
constexpr const char* TarvoSoftwareInstaller = "[TarvoSoftwareInstaller]";
constexpr const char* CLIWelcomeEULAConfirmation = "[CLIWelcomeEULAConfirmation]";
constexpr const char* CLIEULA = "[CLIEULA]";
// Installing, configuring and downloading only have separate labels, so a screen picks the key
// that fits its action instead of building the text from parts.
constexpr const char* CLIAcceptAndInstall = "[CLIAcceptAndInstall]";
constexpr const char* CLIAcceptAndConfigure = "[CLIAcceptAndConfigure]";
constexpr const char* CLIDownloadOnly = "[CLIDownloadOnly]";
constexpr const char* CLIDeclineAndQuit = "[CLIDeclineAndQuit]";
constexpr const char* CLIBack = "[CLIBack]";
constexpr const char* CLIEULATitle = "[CLIEULATitle]";
constexpr const char* CLITarvoImprovementProgram = "[CLITarvoImprovementProgram]";
constexpr const char* CLIBeginInstallation = "[CLIBeginInstallation]";
// Consent and refusal are two full keys whose names differ by just "DoNot", so take care not to
// swap them when editing.
constexpr const char* CLIIConsentToInformationCollection = "[CLIIConsentToInformationCollection]";
constexpr const char* CLIIDoNotConsentToInformationCollection =
    "[CLIIDoNotConsentToInformationCollection]";
constexpr const char* CLIIDEIntegration = "[CLIIDEIntegration]";
constexpr const char* CLISelectIDEIntegrationConfig = "[CLISelectIDEIntegrationConfig]";
constexpr const char* CLIUseEmbeddedEclipseOption = "[CLIUseEmbeddedEclipseOption]";
constexpr const char* CLIUseOwnEclipseIDEOption = "[CLIUseOwnEclipseIDEOption]";
// This note speaks of installation alone; CLIOptionDisablesInstallationAndFeaturesNote below also
// covers features. They are not interchangeable.
constexpr const char* CLIOptionDisablesInstallationNote = "[CLIOptionDisablesInstallationNote]";
constexpr const char* CLISupportedEclipseVersions = "[CLISupportedEclipseVersions]";
constexpr const char* CLIPathToEclipseRequest = "[CLIPathToEclipseRequest]";
constexpr const char* CLISkipEclipseIDEConfigOption = "[CLISkipEclipseIDEConfigOption]";
constexpr const char* CLIOptionDisablesInstallationAndFeaturesNote =
    "[CLIOptionDisablesInstallationAndFeaturesNote]";
constexpr const char* CLIFailToChangeEclipsePathMessage = "[CLIFailToChangeEclipsePathMessage]";
constexpr const char* CLIIncluded = "[CLIIncluded]";

} // namespace UserVisibleStrings
} // namespace InstallClient
} // namespace TarvoInstaller
