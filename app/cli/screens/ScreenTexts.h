/*
 * Holds the log lines and short literals of the console screens as constants in one namespace.
 * Show and Hide (or Exit) pairs are handed to ShowPage along with a page title, lines named after
 * a slot are logged when that slot starts, and some others are put on the page itself. They are
 * plain literals, unlike the titles and labels that screens fetch through Text(). The pointers are
 * constexpr at namespace scope and so have internal linkage, which lets several source files
 * include the header without a clash at link time.
 */
#pragma once

// Log lines and fixed texts of the screen base.

namespace TarvoInstaller {
namespace InstallClient {
namespace CLI {
namespace ScreenTexts {

constexpr const char* RunInputProcessor = "CLI screen: run input processor";
constexpr const char* HideWindow = "CLI screen: hide window";
constexpr const char* StartWaiting = "Start waiting Progress";
constexpr const char* StopWaiting = "Stop waiting Progress";
constexpr const char* UpdateWaiting = "Update waiting Progress";
constexpr const char* HeaderSeparator = " | ";
// The sizes are written into the sentence and not computed, so a different minimum means editing
// this text too.
constexpr const char* TerminalTooSmall =
    "The terminal is too small: the installer needs at least 82 columns and 24 rows.";
// ShowPage takes the pair in this order, show line first and hide line second, followed by the
// title. Both are plain strings, so the compiler would not notice a swap.
constexpr const char* ShowSplash = "Show initial splash screen";
constexpr const char* HideSplash = "Hide initial splash screen";
constexpr const char* ShowConfirmation = "Show confirmation  screen";
constexpr const char* HideConfirmation = "Hide confirmation screen";
constexpr const char* ShowWelcome = "Show welcome screen";
constexpr const char* HideWelcome = "Hide welcome screen";
constexpr const char* ShowEula = "Show eula screen";
constexpr const char* HideEula = "Hide eula screen";
constexpr const char* ShowTsip = "Show TSIP screen";
constexpr const char* HideTsip = "Hide TSIP screen";
constexpr const char* IdeSeparator = ", ";
constexpr const char* VersionLabelEnd = ": ";
constexpr const char* ShowProgress = "Show progress screen";
constexpr const char* HideProgress = "Hide progress screen";
constexpr const char* ShowDashboard = "Show dashboard screen";
constexpr const char* ExitDashboard = "Exit dashboard screen";
// Pages that write no log line of their own.
constexpr const char* NoLine = nullptr;
constexpr const char* ShowDownloadRetry = "Show download retry screen";
constexpr const char* HideDownloadRetry = "Hide download retry screen";
constexpr const char* ShowLocation = "Show LocationDirectory screen";
constexpr const char* HideLocation = "Hide LocationDirectory screen";
constexpr const char* ShowSelectedProduct = "Show product selected screen";
constexpr const char* ExitSelectedProduct = "Exit product selected screen";
constexpr const char* TitleEnd = ":";
constexpr const char* RowClicked = "ComponentCliWidget : OnClicked";
constexpr const char* AlreadyInstalled = " <already installed>";
constexpr const char* WillBeRemoved = " <will be removed>";
constexpr const char* WillBeUpgraded = " <will be upgraded>";
constexpr const char* ShowTools = "Show tools screen";
constexpr const char* HideTools = "Hide tools screen";
constexpr const char* ToolsOnSelect = "ToolsScreenCli::OnSelect";
constexpr const char* ToolsOnDeselect = "ToolsScreenCli::OnDeselect";
constexpr const char* ToolsOnExpand = "ToolsScreenCli::OnExpand";
constexpr const char* ToolsUpdateComponents = "ToolsScreenCli::UpdateComponents";
// Logged once for each row that finds its record: a refresh that matches three rows writes the
// UpdateComponents line and then this one three times.
constexpr const char* ToolsUpdating = "ToolsScreenCli::Updating...";
constexpr const char* ShowToolsExpand = "Show tools expand screen";
constexpr const char* HideToolsExpand = "Hide tools expand screen";
constexpr const char* ToolsExpandOnSelect = "ToolsExpandScreenCli::OnSelect";
constexpr const char* ToolsExpandOnDeselect = "ToolsExpandScreenCli::OnDeselect";
constexpr const char* ToolsExpandOnCollapse = "ToolsExpandScreenCli::OnCollapse";
constexpr const char* ToolsExpandUpdateComponents = "ToolsExpandScreenCli::UpdateComponents";
constexpr const char* ToolsExpandUpdating = "ToolsExpandScreenCli::Updating...";
// Drawn from column 2, so its four letters end at column 5, and the hint starts at column 8. A
// label of more than six characters would run into the hint.
constexpr const char* ToolsExpandBack = "Back";
constexpr const char* ToolsExpandHint = "Press Space to select/deselect, Escape to collapse";
constexpr const char* ShowToolsWarning = "Show tools-warning screen";
constexpr const char* HideToolsWarning = "Hide tools-warning screen";
// Stands on a line of its own in place of the names that do not fit the deselection warning.
constexpr const char* MoreNames = "...";
constexpr const char* ShowProxy = "Show Proxy screen";
constexpr const char* HideProxy = "Hide Proxy screen";
constexpr const char* Yes = "Yes";
constexpr const char* No = "No";

} // namespace ScreenTexts
} // namespace CLI
} // namespace InstallClient
} // namespace TarvoInstaller
