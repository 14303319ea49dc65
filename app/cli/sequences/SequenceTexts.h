/*
 * Keeps the strings of the sequences in one place, split by where they go. Constants in
 * SequenceKeys are looked up through the translation helpers before a user sees them, while those
 * in SequenceLog are mostly written to the log as they stand. Places such as %1 are filled with
 * QString::arg, so a changed text has to keep the same places in the same meaning. Namespace-scope
 * constexpr gives each including source its own constants, so the header needs no matching source.
 */
#pragma once

// Text keys and log lines of the text interface's sequences and flow manager.

namespace TarvoInstaller {
namespace InstallClient {
namespace CLI {
namespace SequenceKeys {

// The square brackets are part of the key and are passed to the lookup with it.
constexpr const char* CLIExitConfirmation = "[CLIExitConfirmation]";
constexpr const char* CLIQuitInstallationConfirmation = "[CLIQuitInstallationConfirmation]";
constexpr const char* CLIContinueInstallationLabel = "[CLIContinueInstallationLabel]";
constexpr const char* CLIInstall = "[CLIInstall]";
constexpr const char* CLIDownloading = "[CLIDownloading]";
// The path of the checked file is appended directly, so the translation has to bring its own
// separator.
constexpr const char* CLICheckingIntegrity = "[CLICheckingIntegrity]";
constexpr const char* CLIInstallationProcessCancelledSuccessfully =
    "[CLIInstallationProcessCancelledSuccessfully]";
constexpr const char* CLICheckUpdatesForProducts = "[CLICheckUpdatesForProducts]";
constexpr const char* CLIFailToSetupTerminal = "[CLIFailToSetupTerminal]";
// The product name and version are appended directly to the translated text, as for the repair key
// below.
constexpr const char* CLIRemovalConfirmation = "[CLIRemovalConfirmation]";
constexpr const char* CLIRepairConfirmation = "[CLIRepairConfirmation]";
// Handed over in Mode as a key and translated only when the cancel screen is filled.
constexpr const char* CLIRemovalProcessCancelledSuccessfully =
    "[CLIRemovalProcessCancelledSuccessfully]";
constexpr const char* CLIRepairProcessCancelledSuccessfully =
    "[CLIRepairProcessCancelledSuccessfully]";
// The path becomes part of the key itself: with /opt/app the end reads "|Path[/opt/app]]".
constexpr const char* LocationInternalError =
    "[SilentMessageFailSetInstallationDirectoryInternalError|Path[%1]]";
// Takes two values. A path may itself contain "%2", so passing both to a single arg call keeps the
// second value from landing inside the first; chained calls would not.
constexpr const char* LocationLocked =
    "[SilentMessageFailSetInstallationDirectoryLocked|Path[%1]|LockedPath[%2]]";
constexpr const char* LocationInsufficientPermissions =
    "[SilentMessageFailSetInstallationDirectoryInsufficientPermissions|Path[%1]]";
constexpr const char* LocationNoDirectory =
    "[SilentMessageFailSetInstallationDirectoryNoDirectory|Path[%1]]";

} // namespace SequenceKeys

namespace SequenceLog {

// Flow manager
constexpr const char* OperatingSystemName = "CLI: operation system name '%1'";
constexpr const char* TermValue = "CLI: TERM value '%1'";
constexpr const char* UpdateTerm = "CLI: update TERM variable to xterm-color to make ncurses work";
constexpr const char* CheckNcursesOk = "Check ncurses: OK";
constexpr const char* CheckCanStartTerminal = "CLI: Check can start terminal: '%1'";
constexpr const char* DestroyFlowManager = "CLI: Destroy installation flow manager";
// A terminal name rather than a log line. UpdateTerm spells out the same name, so the two have to
// change together.
constexpr const char* FallbackTerm = "xterm-color";

// Screen stack
constexpr const char* MoveToNextScreen = "CLI: Move to next screen";
constexpr const char* StartNewScreen = "CLI: Start new screen";
constexpr const char* MoveToPreviousScreen = "CLI: Move to previous screen";
constexpr const char* MoveToPreviousSequence = "CLI: Moving to the previous sequence";
constexpr const char* CloseActiveScreen = "CLI: Close active screen";
constexpr const char* RefreshCurrentScreen = "CLI: refresh current screen";
// Written on each entry to ConnectScreenSignals; the line naming the particular screen follows it.
constexpr const char* ConnectScreenSignals = "Connect screen signals";
constexpr const char* DisconnectScreenSignals = "Disconnect screen signals";

// Install sequence
constexpr const char* LoadCompleted = "Load product unified packages completed.";
// Logged as an error after LoadCompleted, which is written whether or not the load succeeded. A
// log with both lines therefore means a failed load.
constexpr const char* LoadFailed = "Fail to load package";
constexpr const char* EulaThrew = "GetEULAText from installer engine has thrown an exception: %1";
// Written before the status is examined, so it appears for success, cancellation and failure alike
// and does not tell the outcome.
constexpr const char* InstallCompleteEvent = "Proceed installation complete event";
constexpr const char* LocationSet = "Location path is set to: '%1'";
constexpr const char* LocationChanged = "Successfull changing location";
constexpr const char* LocationErrors = "Some errors in changing location";
constexpr const char* IdeExists = "IDE integration is exists?";
constexpr const char* EclipseStart = "Eclipse integration start";
constexpr const char* EclipsePathSet = "Eclipse path is set to: '%1'";
constexpr const char* EclipsePathChanged = "Eclipse path was changed";
constexpr const char* EclipsePathRejected = "Eclipse path was rejected";
// The place takes the address of the payload, and the line is logged as a warning because the
// download can still be resumed.
constexpr const char* PayloadFailed = "Got payload download failed signal for file: [%1]";
// The check and next actions have separate texts with the same ending; the prefix shows which of
// them set the proxy.
constexpr const char* ProxyCheckSetting =
    "ProxySettingsScreenCheckConnection: Setting proxy parameters";
constexpr const char* ProxyNextSetting = "ProxySettingsScreenNext: Setting proxy parameters";
constexpr const char* ProxyCheckFailed =
    "ProxySettingsScreenCheckConnection: Cannot set proxy parameters";
constexpr const char* ProxyNextFailed = "ProxySettingsScreenNext: Cannot set proxy parameters";
constexpr const char* ProxyMissing = "SetProxy: Empty proxy object. Cannot set proxy parameters";
constexpr const char* ProxySystem = "SetProxy: System proxy will be used";
constexpr const char* ProxyNone = "SetProxy: No proxy will be used";
// The server goes into %1 and the port into %2.
constexpr const char* ProxyCustom =
    "SetProxy: proxy server is set to: [%1], proxy port is set to: [%2]";

// Passed as the run line of Mode and logged first in Run, so it marks where a removal begins in
// the log.
constexpr const char* RunRemove = "Run remove sequence";
constexpr const char* RunRepair = "Run repair sequence";

// Update sequence
constexpr const char* RunUpdate = "Run Update sequence";
constexpr const char* UpdateStartDownload = "Update sequence: start download";
constexpr const char* UpdateDownloadCompleted = "Update sequence: download completed";
constexpr const char* UpdateDownloadCancelled = "Update sequence: download cancelled";
constexpr const char* UpdateDownloadFailed = "Update sequence: download failed";
constexpr const char* UpdateConfirmInstall = "Update sequence: confirmation screen install";
constexpr const char* UpdateStarting =
    "Update sequence: starting update with forwarded parameters '%1'";
constexpr const char* UpdateConfirmQuit = "Update sequence: confirmation screen quit";
constexpr const char* UpdateConnectionError = "Update sequence: connection error";
constexpr const char* UpdateSetProxy = "Update sequence: set proxy";
// The update screens' texts are plain English, not text keys.
constexpr const char* UpdateDownloading = "Downloading";
constexpr const char* UpdateInstallButton = "Install update";
constexpr const char* UpdateQuitButton = "Quit";
// The adjacent literals join into one string of three lines. The two spaces after each line break
// are part of the text and indent the second and third lines.
constexpr const char* UpdateReady = "Download completed. \n  You can now install the update. \n  "
                                    "Installer will restart for the update installation.";

// Dashboard sequence
constexpr const char* RunDashboard = "Run dash board sequence";
constexpr const char* CheckProductsUpdates = "Check products updates";
constexpr const char* UpdateCheckReturned = "Products update check returned %1";
constexpr const char* StartUpdatingInfo = "Start updating product's info";
// The name goes into %1 and the version into %2; swapping the arguments would still compile.
constexpr const char* SelectedProduct = "Dashboard: Selected product [%1] version [%2]";
constexpr const char* StartUpdatingChosen = "Start updating chosen product";

// Text run mode
constexpr const char* LoadInstallerCache = "Load installer cache";
// Three values in order: the product, the action and the returned result.
constexpr const char* ActiveProductSet =
    "Setting '%1' as active product with action %2 returned %3";
constexpr const char* ModeNotImplemented = "<Installer> Install mode is not yet implemented.";
constexpr const char* RegisteringTypes = "Registering installer metatypes...";
constexpr const char* TypesRegistered = "Installer metatypes registered.";

} // namespace SequenceLog
} // namespace CLI
} // namespace InstallClient
} // namespace TarvoInstaller
