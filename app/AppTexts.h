/*
 * Holds the fixed texts that the program entry and the run modes write to the console and the log,
 * together with a few strings that serve as data, such as the exception text, the UI mode values
 * and the translation name. The run modes turn a text into a QString with fromLatin1, so it has to
 * stay within Latin-1. Placeholders %1 and %2 are filled by arg(), so their number and order must
 * match the arguments at the place of use. The constants have internal linkage, so the header can
 * be included by many source files without clashing symbols.
 */
#pragma once

// Console and log texts of the program entry and the run modes; each text lives here once.

namespace TarvoInstaller {
namespace InstallClient {
namespace AppTexts {

// Entry and exit.
constexpr const char* Launched = "<Installer> >>> THE INSTALLER IS LAUNCHED <<<";
// The {} placeholder is not one that QString::arg() fills; the exit code has to be put in by a
// formatter that understands {}.
constexpr const char* FinishedWithCode = "<Installer> >>> THE INSTALLER FINISHED WITH CODE {} <<<";
constexpr const char* FailedWithError = "Installer failed with error %1";
// Text of the Core::CoreException that the factory throws for a rejected command line; it
// identifies the failure and gives no reason.
constexpr const char* CommandLineException = "CommandLineException";

// The "download-cache" option, in the logs of the modes without console texts.
constexpr const char* DownloadCacheChanged = "Changed location of download cache to '%1'";
// %1 is the requested folder and %2 the one that stays in use. Both go in through one arg(a, b)
// call, so a "%2" inside the first path is not replaced by mistake.
constexpr const char* DownloadCacheLocked =
    "Cannot change location of download cache to '%1', because it is locked to '%2'.";

// Run-mode choice.
constexpr const char* ParseError = "Command line arguments parse error";
constexpr const char* ValidationError = "Command line arguments validation error: %1";
// Ends with a space because the unknown options are appended to it, joined by commas: a and b give
// "invalid options: a,b".
constexpr const char* InvalidOptions = "Command line arguments contain invalid options: ";
constexpr const char* StartedNoInstaller = "Installer is started in no-installer mode";
constexpr const char* StartedListing = "Installer is started in list-components mode";
constexpr const char* StartedSilent = "Installer is started in silent mode";
constexpr const char* StartedGui = "Installer is started in GUI mode";
constexpr const char* StartedCli = "Installer is started in CLI mode";
constexpr const char* GuiAvailable = "GuiModeIsAvailable: Gui mode is available";
constexpr const char* GuiNotAvailable = "GuiModeIsAvailable: Gui mode is not available";
// Field name for the statistics register; the three values below are recorded under it, so
// rewording them changes the recorded data.
constexpr const char* UIModeField = "UIMode";
constexpr const char* UIModeSilent = "silent";
constexpr const char* UIModeGui = "gui";
constexpr const char* UIModeCli = "cli";
constexpr const char* FrontEndMissing =
    "The %1 interface is not part of this installer; use --silent or the listing options.";

// Executor base.
constexpr const char* TranslationName = "inst";
constexpr const char* CreatingInstaller = "Creating installer object...";
constexpr const char* InstallerCreated = "Installer object is created.";
constexpr const char* MoveLogFiles = "<Installer> Move log files to the path provided by user";
constexpr const char* NoSessionFactory = "No installer session is available in this program.";

// No-installer modes.
constexpr const char* RunHelp = "Run in help mode";
constexpr const char* RunHelpInstaller = "<Installer> >>> Run help mode";
constexpr const char* HelpProvided =
    "Application usage help requested by user. Help message provided: %1";
constexpr const char* RunSelfRemove = "Run in selfremove mode";
constexpr const char* RunDetectDisplay = "Run in DetectDisplay mode";
constexpr const char* DisplayDetected = "Display detection succeed";
constexpr const char* UnknownNoInstallerMode = "Unknown mode for no installer mode";
constexpr const char* SelfRemovePathIsFile =
    "<InstallExecutorSelfRemove> Path '%1' is file, there is no need to generate file list.";
constexpr const char* SelfRemoveListGenerated = "<InstallExecutorSelfRemove> The file list is "
                                                "generated, self-remove will be executed on the "
                                                "file list.";
constexpr const char* SelfRemoveListNotGenerated =
    "<InstallExecutorSelfRemove> The file list is not generated... The path '%1' will be "
    "deleted.";
// The 5 seconds are written out here and must agree with retryWaitSeconds in the no-installer
// mode.
constexpr const char* SelfRemoveBlockedRetry =
    "<InstallExecutorSelfRemove> Some files are blocked, waiting 5 sec and try to delete them!";
constexpr const char* SelfRemoveBlockedFiles = "<InstallExecutorSelfRemove> The blocked files:";
constexpr const char* SelfRemoveBlockedFile = "<InstallExecutorSelfRemove> '%1'";
constexpr const char* SelfRemovePathRefused =
    "<InstallExecutorSelfRemove> Path '%1' is refused: %2";
constexpr const char* SelfRemoveEntryRefused =
    "<InstallExecutorSelfRemove> Listed file '%1' lies outside '%2' and is not deleted.";

} // namespace AppTexts
} // namespace InstallClient
} // namespace TarvoInstaller
