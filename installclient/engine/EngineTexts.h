/*
 * Holds the engine's wording as shared string constants: inline makes each one a single object for
 * all sources that include it. Texts with %1, %2 and so on are templates for QString::arg, which
 * replaces the lowest-numbered marker left, so the numbering fixes the order in which chained
 * calls must supply values. One arg call with several strings replaces them in a single pass and
 * does not scan inserted text again. That matters for paths, addresses and error messages, which
 * may themselves contain a percent sign and a digit.
 */
#pragma once

// Texts of the execution engine that logs, users and the package-manager program see.

#include <QString>

namespace TarvoInstaller {
namespace InstallClient {
namespace EngineTexts {

// Filled by ComponentInstallProgress::GetMessage in the order action, current, total, title:
// "Installing", 2, 5 and "Tool" give "Installing 2 of 5: Tool". Renumbering the markers would put
// the values in the wrong places.
inline const QString ComponentProgressFormat = QStringLiteral("%1 %2 of %3: %4");

inline const QString OperationAlreadyExecuted = QStringLiteral("Operation is already executed.");
inline const QString GroupAlreadySet =
    QStringLiteral("Group for current operation is already set.");
// The failure text in %2 can hold anything, so pass both strings in one arg call.
inline const QString OperationThrew = QStringLiteral("Operation '%1' failed: %2");

inline const QString NodeInstalled = QStringLiteral("Status of node '%1' is changed to Installed");
inline const QString NodeNotInstalled =
    QStringLiteral("Status of node '%1' is changed to NotInstalled");
inline const QString ProductCacheCleanUp =
    QStringLiteral("The product is removed, package installer cache ('%1') clean up.");
// The two outcomes of putting a cache folder back; %1 is the folder in both.
inline const QString ProductCacheRestored =
    QStringLiteral("Package installer cache dir '%1' is put back.");
inline const QString ProductCacheNotRestored =
    QStringLiteral("Package installer cache dir '%1' cannot be put back.");
// Logged before the deletion is tried; AbandonedSetAsideNotRemoved follows if the deletion fails.
// Both take the folder's full path.
inline const QString RemovingAbandonedSetAside =
    QStringLiteral("Removing '%1', left aside by an installer run that did not end.");
inline const QString AbandonedSetAsideNotRemoved = QStringLiteral("'%1' cannot be removed.");
// Logged for a deletion and for a move aside alike, once the folder has passed the checks. It
// carries no path.
inline const QString RemovingProductCache = QStringLiteral("Removing package installer cache dir.");
// %2 takes one of the three reasons below, which is why they start in lower case and have no full
// stop: "Package installer cache dir '/c/a' is not removed: it is a symbolic link".
inline const QString ProductCacheRefused =
    QStringLiteral("Package installer cache dir '%1' is not removed: %2");
// Also the reason given when the cache root itself cannot be resolved.
inline const QString CacheNotInsideRoot = QStringLiteral("it is not inside the installer cache");
inline const QString CacheIsLink = QStringLiteral("it is a symbolic link");
// Also the reason given when the manifest name is empty or names something other than a file.
inline const QString CacheWithoutManifest = QStringLiteral("it holds no package manifest");
inline const QString ActionManifestUnavailable =
    QStringLiteral("No properties for the component: its manifest is unavailable: %1");

// Meta-variables and package-manager properties.
inline const QString NeedPrefix = QStringLiteral("NEED_");
// This and the next constants are fragments. The suffixes bring their own underscore, so joining
// needs no separator: "VS", "2019" and "_BuildTools" give "VS2019_BuildTools".
inline const QString VisualStudioPrefix = QStringLiteral("VS");
inline const QString BuildToolsSuffix = QStringLiteral("_BuildTools");
inline const QString IntegrationSuffix = QStringLiteral("_INTEGRATION");
inline const QString VisualStudio2017 = QStringLiteral("2017");
inline const QString VisualStudio2019 = QStringLiteral("2019");
inline const QString SelectedValue = QStringLiteral("1");
inline const QString EclipseSourceVariable = QStringLiteral("EclipseSource");
inline const QString EclipsePathVariable = QStringLiteral("EclipsePath");
inline const QString XcodeSourceVariable = QStringLiteral("XcodeSource");
inline const QString XcodeVersionVariable = QStringLiteral("XcodeVersion");
inline const QString ArpSizeVariable = QStringLiteral("ArpSize");
inline const QString InstallerFilePathVariable = QStringLiteral("InstallerFilePath");

// Component operations.
inline const QString InstallAction = QStringLiteral("install");
// The action words are bare lower-case words, separate from the display forms such as Removing and
// RemoveDescription, so display wording can change without touching them.
inline const QString RemoveAction = QStringLiteral("remove");
inline const QString RepairAction = QStringLiteral("repair");
// Relative, so it means whatever the current directory of the process is when the path is used.
inline const QString WorkingFolder = QStringLiteral("./");

inline const QString InstallFirstLine = QStringLiteral("Installation of '%1'.");
inline const QString RemoveFirstLine = QStringLiteral("Removing of '%1'.");
inline const QString RepairFirstLine = QStringLiteral("Repair of '%1'.");
inline const QString DownloadFirstLine = QStringLiteral("Downloaded '%1'.");

// The parameters come last and may hold percent signs of their own. Pass the three strings in one
// arg call, or a "%3" inside the program path would be taken for the marker.
inline const QString InstallLaunch =
    QStringLiteral("<InstallOperation> InstallOperation '%1', launched '%2' with parameters '%3'");
inline const QString RemoveLaunch =
    QStringLiteral("<RemoveOperation> RemoveOperation '%1', launched '%2' with parameters '%3'");
inline const QString RepairLaunch =
    QStringLiteral("<RepairOperation> RepairOperation '%1', launched '%2' with parameters '%3'");

// Status comes first, then the exit code. Swapped values would still read as a plausible line, so
// keep the order.
inline const QString InstallExit =
    QStringLiteral("Install process finished with status %1 and exit code %2.");
inline const QString RemoveExit =
    QStringLiteral("Remove process finished with status %1 and exit code %2.");
inline const QString RepairExit =
    QStringLiteral("Repair process finished with status %1 and exit code %2.");

// The line break parts a short headline from the details. The same three values, id, name and
// version, fill all the component failure texts.
inline const QString InstallFailure = QStringLiteral(
    "Installation of component has failed.\nComponent id: %1, name: %2, version: %3.");
inline const QString RemoveFailure =
    QStringLiteral("Removal of component has failed.\nComponent id: %1, name: %2, version: %3.");
inline const QString RepairFailure =
    QStringLiteral("Repair of component has failed.\nComponent id: %1, name: %2, version: %3.");

inline const QString Installing = QStringLiteral("Installing");
inline const QString Removing = QStringLiteral("Removing");
inline const QString Repairing = QStringLiteral("Repairing");
inline const QString Downloading = QStringLiteral("Downloading");

inline const QString InstallDescription = QStringLiteral("Install %1");
inline const QString RemoveDescription = QStringLiteral("Remove %1");
inline const QString RepairDescription = QStringLiteral("Repair %1");
inline const QString DownloadDescription = QStringLiteral("Download %1");

inline const QString PropertyAdded = QStringLiteral(
    "Property '%1' with value '%2' is added to package manager command line arguments");
// Concerns an operation that has been started, whereas OperationAlreadyExecuted concerns one that
// has been executed.
inline const QString AlreadyStarted =
    QStringLiteral("Operation is already started. Skip this run.");
inline const QString ProgramNotStarted =
    QStringLiteral("Package manager program '%1' could not be started: %2");
inline const QString SkippingRollback = QStringLiteral("Skipping rolling back of '%1'.");
// ExecutorTexts also declares RollingBack and RollbackFinished, with other wording and markers. A
// source with using directives for both namespaces must qualify these names, or they are
// ambiguous.
inline const QString RollingBack = QStringLiteral("Rolling back of '%1'.");
inline const QString RollbackFinished =
    QStringLiteral("Rollback of install process finished with status %1.");

// Session operations.
inline const QString CompleteSessionAction = QStringLiteral("complete-session");
inline const QString UnregisterAction = QStringLiteral("unregister");
// The prefix keeps the ids of session operations apart when they are built from the same id: "abc"
// gives "prepare.operation.abc" here, and "complete.operation.abc" and
// "update_state.operation.abc" from the planning texts below.
inline const QString PrepareOperationId = QStringLiteral("prepare.operation.%1");
inline const QString PrepareLaunched =
    QStringLiteral("<PrepareOperation> PrepareOperation '%1' launched");
inline const QString SessionFileName = QStringLiteral("%1.json");
// Tells a file that is there but could not be deleted from one that was already absent, which
// SessionFileMissing reports.
inline const QString SessionFileNotDeleted =
    QStringLiteral("<PrepareOperation> Session manifest file '%1' was not deleted");
inline const QString SessionFileMissing =
    QStringLiteral("<PrepareOperation> Session manifest file '%1' doesn't exists");
inline const QString CompleteFirstLine = QStringLiteral("Complete installation of '%1'.");
inline const QString CompleteLaunch = QStringLiteral(
    "<CompleteOperation> CompleteOperation '%1', launched '%2' with parameters '%3'");
inline const QString CompleteExit =
    QStringLiteral("Complete session process finished with status %1 and exit code %2.");
inline const QString CompleteFailed = QStringLiteral(
    "Product configuration is not finished successfully. Integration in IDE(s) might be in "
    "incomplete state or custom post-install/remove scripts might fail.");
// Starts with a line break so that it can be appended straight to a finished sentence such as
// CompleteFailed, with the details after it.
inline const QString CompleteDetails = QStringLiteral("\nDetails: ");
inline const QString UpdatingStates = QStringLiteral("Updating components states of '%1'.");
inline const QString NoPackageManifest =
    QStringLiteral("<UpdatePackageStateOperation>: Cannot load package manifest.");
inline const QString UnregisterFirstLine = QStringLiteral("Unregistering of '%1'.");
inline const QString UnregisterLaunch = QStringLiteral(
    "<UnregisterOperation> UnregisterOperation '%1', launched '%2' with parameters '%3'");
// The headline matches RemoveFailure, so both read as a failed removal; the second line tells that
// the installer database was the step that failed.
inline const QString UnregisterFailure =
    QStringLiteral("Removal of component has failed.\nFailed to remove component from installer "
                   "database. Component id: %1, name: %2, version: %3.");
inline const QString Unregistering = QStringLiteral("Unregistering");
inline const QString UnregisterDescription = QStringLiteral("Unregister %1");

// Bootstrapper download.
inline const QString BootstrapperArchive = QStringLiteral("bootstrapper_archive");
inline const QString DownloadingBootstrapper = QStringLiteral("Downloading bootstrapper");
inline const QString BootstrapperSuppressed = QStringLiteral(
    "Running bootstrapper download has been cancelled due to Internet connection is suppressed");
// Spells out the environment variable's name, so renaming the variable means changing this text as
// well.
inline const QString DownloadSuppressedError =
    QStringLiteral("Because environment variable TARVO_SUPPRESS_INTERNET_CONNECTION is set to "
                   "true, file download was cancelled");
// Source first, then destination. An address may contain "%2F": with chained arg calls the second
// would read its "%2" as a marker and write the destination into the address as well.
inline const QString DownloadingTo = QStringLiteral("Downloading '%1' to '%2'.");
inline const QString DownloadedTo = QStringLiteral("Finished downloading '%1' to '%2'.");
inline const QString DownloadFailedError = QStringLiteral(
    "Download failed.\nWe were up to download the package. Please check your internet "
    "connection or network proxy. Alternative, please try the offline package.");
// Separates a damaged download from BootstrapperNotExtracted, where unpacking failed and %2 gives
// the reason.
inline const QString BootstrapperChecksumFailed =
    QStringLiteral("The downloaded bootstrapper '%1' does not match its checksum.");
inline const QString BootstrapperNotExtracted =
    QStringLiteral("The downloaded bootstrapper '%1' could not be extracted: %2");
inline const QString ArchiveHandlerName = QStringLiteral("libarchive");

// Planning.
inline const QString CompleteOperationId = QStringLiteral("complete.operation.%1");
inline const QString StateOperationId = QStringLiteral("update_state.operation.%1");
inline const QString RemoveManifestError =
    QStringLiteral("<CreateRemoveOperation>: error loading manifest");

} // namespace EngineTexts
} // namespace InstallClient
} // namespace TarvoInstaller
