/*
 * Supplies the strategies with their messages, grouped by mode, and with a few folder names and
 * dump suffixes. Each constant is an inline variable, so the source files that include the header
 * share one object. A text with %1 is a template that needs one arg call before it is logged;
 * without the placeholder, arg would drop the value and print a warning.
 */
#pragma once

// Log texts of the installer-mode strategies.

#include <QString>

namespace TarvoInstaller {
namespace InstallClient {
namespace StrategyTexts {

// Reason of the InvalidOperationException that a removal throws when its graph is null.
inline const QString UninitializedGraph =
    QStringLiteral("Strategy execution is invoked with uninitialized components graph.");
inline const QString ExecutionError = QStringLiteral("Strategy execution has failed: %1");
inline const QString ProcessCompleted = QStringLiteral("Process completed.");
// Takes the cache location for %1; the quotes in the text make a path with spaces readable in the
// log.
inline const QString CreateCache = QStringLiteral(
    "Create installer cache of the package in '%1', before sequence execution start.");
inline const QString LogsFolder = QStringLiteral("logs");

// Install and modify.
inline const QString InstallStart =
    QStringLiteral("Start install/modify execution. Apply prerequisites filter.");
// Differs from the repair and remove suffixes, so that graph dumps can be told apart by mode.
inline const QString InstallSuffix = QStringLiteral(".before_install");
// Placed fourth in the PlannedRun. The texts there go by position and share one type, so swapping
// two of them would still compile.
inline const QString InstallRootDeselected = QStringLiteral(
    "After applying install condition filter, root node is deselected. Nothing to install.");
inline const QString InstallGenerate = QStringLiteral("Generate install/modify sequence.");
inline const QString InstallGenerateFailed =
    QStringLiteral("Failed to generate install/modify sequence, reason '%1'.");
inline const QString InstallStartSequence =
    QStringLiteral("Start install/modify sequence execution.");
// The finished, succeeded and status texts go to ReportEnd in this order, which the compiler
// cannot check, as all three are strings.
inline const QString InstallFinished = QStringLiteral("Install execution - finished.");
inline const QString InstallSucceeded =
    QStringLiteral("Install sequence execution is completed successfully.");
inline const QString InstallStatus = QStringLiteral("Install sequence execution status: %1");

// Repair.
inline const QString RepairStart =
    QStringLiteral("Start repair execution. Apply prerequisites filter.");
inline const QString RepairSuffix = QStringLiteral(".before_repair");
// Differs from the install text only in its last word, which tells the two modes apart in a log.
inline const QString RepairRootDeselected = QStringLiteral(
    "After applying install condition filter, root node is deselected. Nothing to repair.");
inline const QString RepairGenerate = QStringLiteral("Generate repair sequence.");
inline const QString RepairGenerateFailed =
    QStringLiteral("Failed to generate repair sequence, reason '%1'.");
inline const QString RepairStartSequence = QStringLiteral("Start repair sequence execution.");
inline const QString RepairFinished = QStringLiteral("Repair execution - finished.");
inline const QString RepairSucceeded =
    QStringLiteral("Repair sequence execution is completed successfully.");
inline const QString RepairStatus = QStringLiteral("Repair sequence execution status: %1");

// Remove.
inline const QString RemoveSuffix = QStringLiteral(".before_remove");
// Names no prerequisites filter, unlike the install and repair texts, because a removal goes
// straight to planning.
inline const QString RemoveStart =
    QStringLiteral("Start remove execution. Generate remove sequence.");
// Filled from the caught exception's GetReason: a reason of "no root" is logged as "Failed to
// generate remove sequence, reason 'no root'."
inline const QString RemoveGenerateFailed =
    QStringLiteral("Failed to generate remove sequence, reason '%1'.");
inline const QString RemoveStartSequence = QStringLiteral("Start remove sequence execution.");
inline const QString RemoveFinished = QStringLiteral("Remove execution - finished.");
inline const QString RemoveSucceeded = QStringLiteral(
    "Remove sequence execution is completed successfully. Remove installer cache of the package.");
// Given an absolute path, so that the log does not depend on the working directory, for example
// "Removing cache dir: 'C:/cache/abc'."
inline const QString RemovingCacheDir = QStringLiteral("Removing cache dir: '%1'.");
inline const QString RemoveStatus = QStringLiteral("Remove sequence execution status: %1");

// Download only.
inline const QString PackagesFolder = QStringLiteral("packages");
// The compiler joins the two literals without a separator, so the space that ends the first one
// keeps "ID" and "to" apart.
inline const QString PackageUnset =
    QStringLiteral("<SetDownloadLocation> BUG: Current package is unset, cannot obtain package ID "
                   "to include in download location");
inline const QString DownloadStart = QStringLiteral("Start download-only execution.");
inline const QString DownloadRootDeselected =
    QStringLiteral("Root node is deselected. Nothing to download.");
inline const QString DownloadGenerate = QStringLiteral("Generate download sequence.");
inline const QString DownloadGenerateFailed =
    QStringLiteral("Failed to generate download sequence, reason '%1'.");
inline const QString DownloadStartSequence = QStringLiteral("Start download sequence execution.");
inline const QString DownloadFinished = QStringLiteral("Download execution - finished.");
// Here too the space before the closing quote separates "model" from "structure" after joining.
inline const QString DownloadSucceeded =
    QStringLiteral("Download sequence execution is completed successfully. Create data model "
                   "structure of the package in '%1'.");
inline const QString DownloadStatus = QStringLiteral("Download sequence execution status: %1");
inline const QString DownloadConfigNotWritten =
    QStringLiteral("The download configuration manifest '%1' could not be written.");

} // namespace StrategyTexts
} // namespace InstallClient
} // namespace TarvoInstaller
