pragma Singleton
import QtQuick 2.12
import Tarvo.InstallerEnums 1.0
import "Constants"

// The words of the result popups for each action.
QtObject {
    function forAction(action) {
        switch (action) {
        case InstallMode.Install:
            return { "success": Texts.successfulInstall, "done": Texts.actionInstalled, "accessibleDone": AccessibleNames.actionInstalled, "cancelled": Texts.installationCancelled }
        case InstallMode.Modify:
            return { "success": Texts.successfulModify, "done": Texts.actionModified, "accessibleDone": AccessibleNames.actionModified, "cancelled": Texts.modificationCancelled }
        case InstallMode.Repair:
            return { "success": Texts.successfulRepair, "done": Texts.actionRepaired, "accessibleDone": AccessibleNames.actionRepaired, "cancelled": Texts.repairCancelled }
        case InstallMode.Remove:
            return { "success": Texts.successfulRemove, "done": Texts.actionRemoved, "accessibleDone": AccessibleNames.actionRemoved, "cancelled": Texts.removalCancelled }
        case InstallMode.Download:
            return { "success": Texts.successfulDownload, "done": Texts.actionDownloaded, "accessibleDone": AccessibleNames.actionDownloaded, "cancelled": Texts.downloadCancelled }
        case InstallMode.Update:
            // The update path has no words of its own beyond its header: it reuses the download's.
            return { "success": Texts.successfulUpdate, "done": Texts.actionDownloaded, "accessibleDone": AccessibleNames.actionDownloaded, "cancelled": Texts.downloadCancelled }
        }
        return { "success": "", "done": "", "accessibleDone": "", "cancelled": "" }
    }
}
