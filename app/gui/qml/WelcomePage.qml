import QtQuick 2.12
import Tarvo.InstallerEnums 1.0
import "Constants"

ContentBase {
    id: page
    readonly property bool disclaimerVisible: installerData.GetIDEIntegrationList().length > 0

    function firstItemInFocusChain() {
        return modeSelection.firstInFocus
    }
    function lastItemInFocusChain() {
        return modeSelection.lastInFocus
    }

    Column {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.bottomMargin: !modeSelection.isDownloadOnlyVisible && !page.disclaimerVisible ? version.height + Sizes.minimumMargin : 0
        spacing: Sizes.minimumMargin
        Summary {
            width: parent.width
            height: column.height - modeSelection.height - separator.height - (disclaimer.visible ? disclaimer.height : 0) - 3 * column.spacing
        }
        Rectangle {
            id: separator
            width: parent.width
            height: Sizes.separatorWidth
            color: Colors.separator
        }
        InstallationModeSelection {
            id: modeSelection
            width: Math.max(parent.width, getContentWidth())
            height: getContentHeight()
            onEulaRequested: page.actionRequested("show EULA", null)
            onRecommendedInstallationRequested: {
                installerData.CurrentMode = InstallMode.Install
                installerData.ConfigurePageSequenceFromWelcome(InstallMode.Install, false)
                installerData.CheckPrerequisitesAfterComponentSelection()
            }
            onCustomInstallationRequested: {
                installerData.CurrentMode = InstallMode.Install
                installerData.ConfigurePageSequenceFromWelcome(InstallMode.Install, true)
                page.nextPageRequested()
            }
            onDownloadOnlyRequested: {
                installerData.CurrentMode = InstallMode.Download
                installerData.ConfigurePageSequenceFromWelcome(InstallMode.Download, true)
                page.nextPageRequested()
            }
        }
        Text {
            id: disclaimer
            visible: page.disclaimerVisible
            text: Texts.otherBrands
            font.family: Fonts.clearLight
            font.pointSize: Sizes.font.xs
            color: Colors.subtext
        }
    }
    InstallerVersion {
        id: version
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        availableSpace: page.width - (disclaimer.visible ? disclaimer.width : 0) - Sizes.smallMargin
    }
}
