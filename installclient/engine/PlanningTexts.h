/*
 * Words the decisions taken while a graph of nodes is turned into a list of operations: which
 * nodes are skipped and why, in which order children are visited, and which operations are
 * appended. Install, remove and repair have their own opening lines, and a further group covers
 * older products that are already installed. Small words such as Is, IsNot, Yes and No are kept as
 * constants because they fill a marker in a longer line.
 */
#pragma once

// Log lines and session texts of operation planning.

#include <QString>

namespace TarvoInstaller {
namespace InstallClient {
namespace PlanningTexts {

// Reports a duplicate: an object that is reached again keeps its one place in the sequence.
inline const QString AlreadyAdded =
    QStringLiteral("'%1' is already added to the operations sequence. No need to add it again.");
inline const QString PayloadDir = QStringLiteral("Payload dir of '%1' location '%2'.");
inline const QString InstallAppended =
    QStringLiteral("Install operation for '%1' object is appended to the sequence.");
inline const QString RemoveAppended =
    QStringLiteral("Remove operation for '%1' object is appended to the sequence.");
inline const QString RepairAppended =
    QStringLiteral("Repair operation for '%1' object is appended to the sequence.");
inline const QString DownloadAppended =
    QStringLiteral("Download operation for '%1' object is appended to the sequence.");

inline const QString PreparingInstallation = QStringLiteral("Preparing installation...");
inline const QString PreparingRemoval = QStringLiteral("Preparing removal...");
inline const QString PreparingRepair = QStringLiteral("Preparing repair...");
// The five minutes are wording for the user; no time limit is set here.
inline const QString FinalizingInstallation =
    QStringLiteral("Finalizing installation. It may take up to 5 minutes...");
inline const QString FinalizingRemoval =
    QStringLiteral("Finalizing removal. It may take up to 5 minutes...");
inline const QString FinalizingRepair =
    QStringLiteral("Finalizing repair. It may take up to 5 minutes...");
inline const QString UpdatingPackageState = QStringLiteral("Updating package state...");

inline const QString AlreadyExplored =
    QStringLiteral("Skipping node processing, because it is already explored.");
inline const QString ChildNull = QStringLiteral("Child node is null.");
// Here the link to the node is disabled, not the node, so the same node may still be reached
// through another parent. NodeDisabledNamed and NodeDisabled are about the node itself.
inline const QString EdgeDisabled =
    QStringLiteral("Skipping node '%1', because the edge is disabled.");
inline const QString NodeDisabledNamed =
    QStringLiteral("Skipping node '%1', because this node is disabled.");
inline const QString NodeDisabled = QStringLiteral("Skipping node, because this node is disabled.");
inline const QString ChildDisabled = QStringLiteral("Skipping node '%1', because it is disabled.");

inline const QString InstallSequenceFor = QStringLiteral("Create install sequence for node '%1'");
inline const QString EnabledLine = QStringLiteral("'%1' is enabled.");
inline const QString SelectedLine = QStringLiteral("'%1' is selected.");
inline const QString ChildrenLeftToRight =
    QStringLiteral("Working with children for install sequence: left to right.");
inline const QString ChildForInstall = QStringLiteral("Child node for install '%1'.");
// Removal visits children in the opposite order to installation: children A, B, C are installed as
// A, B, C and removed as C, B, A. Reversing the list first is what gives the right-to-left pass
// reported below.
inline const QString ChildToReversedList =
    QStringLiteral("Putting child node to the reversed list for remove '%1'.");
inline const QString ChildrenRightToLeft =
    QStringLiteral("Working with children for remove sequence: right to left.");
inline const QString ChildForRemove = QStringLiteral("Child node for remove '%1'.");
// %2 takes Is or IsNot, giving "Continue with 'a'. It is not installed".
inline const QString ContinueWith = QStringLiteral("Continue with '%1'. It %2 installed");
inline const QString Is = QStringLiteral("is");
inline const QString IsNot = QStringLiteral("is not");
inline const QString InstallSequenceDone =
    QStringLiteral("Create install sequence completed for node '%1'\nCheck coexistence.");
inline const QString NotSelected = QStringLiteral("'%1' is not selected.");
// An unselected node has two outcomes: an installed one starts a removal, any other is left alone,
// as NothingToDo reports.
inline const QString InstalledStartRemove =
    QStringLiteral("'%1' is installed. Start remove sequence calculation.");
inline const QString NothingToDo = QStringLiteral(
    "'%1' is not installed. Nothing to do for not installed and not selected nodes.");

inline const QString RemoveSequenceFor = QStringLiteral("Create remove sequence for node '%1'");
// This and the following texts each give a reason to keep a node during removal. This one covers
// the children too, while SelectedKept speaks of the node alone.
inline const QString Permanent =
    QStringLiteral("The node is permanent. Removing it and all its children is skipped.");
inline const QString NotInstalled = QStringLiteral("The node is not installed, no need to remove.");
inline const QString SelectedKept = QStringLiteral("The node is selected. Will not be removed.");
// The closing "Yet." marks the decision as provisional: the node may still go once its parent
// does. ParentNotQueued differs in that the parent is missing from the remove queue rather than
// not scheduled.
inline const QString ParentNotScheduled =
    QStringLiteral("Parent node '%1' is installed, but is not scheduled for removing, so the "
                   "current node is not going to be removed also. Yet.");
inline const QString ParentNotQueued =
    QStringLiteral("Parent node '%1' is installed, but is not added to the remove queue, so the "
                   "current node is not going to be removed also. Yet.");

inline const QString RepairSequenceFor = QStringLiteral("Create repair sequence for node '%1'");
inline const QString AddingToDownload = QStringLiteral("Adding '%1' to download sequence.");
inline const QString NoBootstrapper = QStringLiteral(
    "Bootstrapper is required in includes section of package manifest for download-only mode.");
inline const QString OperationsDump = QStringLiteral("Operations dump.");

// Coexistence with installed older products.
inline const QString LoadingPackage =
    QStringLiteral("<CheckCoexistence>: Loading package %1,v=%2 from the cache");
// The installed product's id and version come first, then those of the product that upgrades it.
inline const QString LoadingProduct =
    QStringLiteral("<CheckCoexistence>: Loading product %1,v=%2 to upgrade %3,v=%4");
inline const QString NoUpgradableGraph = QStringLiteral(
    "<CheckCoexistence>: The graph of the installed product %1,v=%2 cannot be built.");
inline const QString CannotLoadManifest = QStringLiteral("Cannot load manifest.");
// %2 takes Yes or No. The quotes enclose both values, so the line reads "'a, selected: yes'".
inline const QString CoexistenceRemoveFor =
    QStringLiteral("Create remove sequence for node '%1, selected: %2'");
inline const QString Yes = QStringLiteral("yes");
inline const QString No = QStringLiteral("no");
// Worded exactly like AlreadyExplored, as CoexistenceDisabled is like NodeDisabled, so the log
// line alone does not show which pass wrote it.
inline const QString CoexistenceExplored =
    QStringLiteral("Skipping node processing, because it is already explored.");
inline const QString CoexistenceDisabled =
    QStringLiteral("Skipping node, because this node is disabled.");
// Unlike NotInstalled, this does not end the matter: the search goes on, because other components
// may still need upgrading.
inline const QString CoexistenceNotInstalled =
    QStringLiteral("The node '%1' is not installed, continue creation of coexistence remove "
                   "sequence, to try to upgrade other components.");

} // namespace PlanningTexts
} // namespace InstallClient
} // namespace TarvoInstaller
