import QtQuick 2.12
import QtQuick.Window 2.12
import Tarvo.InstallerEnums 1.0
import "Constants"
import "KeyboardControl.js" as KeyboardControl

// The contract between every footer and the main window, with the location line.
Rectangle {
    id: footer
    signal pageRequested(var pageConfiguration)
    signal nextPageRequested
    signal currentPageRequested
    signal previousPageRequested
    signal quitRequested(bool skipConfirmation)
    signal warningEncountered(string header, string body)
    signal locationChangeRequested(bool show)

    property bool showLocation: false
    readonly property bool downloadMode: installerData.CurrentMode === InstallMode.Download
    property bool locationCanChange: downloadMode || !installerData.InstallDirLocked
    property alias changeItem: changeLink
    property Item rightmostItem: locationText
    readonly property real availableSpaceForVersion: width - Sizes.smallMargin - (rightmostItem ? rightmostItem.mapToItem(footer, rightmostItem.width, 0).x : 0) - Sizes.smallMargin

    function init() {}
    function firstItemInFocusChain() {
        return null
    }
    function lastItemInFocusChain() {
        return null
    }
    function reasonText(status) {
        switch (status) {
        case SetLocationStatus.FailedNoDirectory: return Texts.directoryCannotBeCreated
        case SetLocationStatus.FailedInsufficientPermissions: return Texts.insufficientPermissions
        case SetLocationStatus.FailedDirectoryLocked: return Texts.directoryLocked
        }
        return Texts.internalError
    }
    function onLocationProcessed(status, requestedValue) {
        if (status === SetLocationStatus.Changed)
            locationChangeRequested(false)
        else
            warningEncountered(Texts.cannotSetTargetLocation.arg(reasonText(status)), requestedValue)
    }
    function requestLocationChange() {
        if (locationCanChange)
            locationChangeRequested(true)
    }

    height: Sizes.footerHeight
    color: Colors.footer

    Connections {
        target: installerData
        function onInstallationLocationProcessed(status, previousValue, requestedValue) {
            footer.onLocationProcessed(status, requestedValue)
        }
        function onDownloadLocationProcessed(status, requestedValue) {
            footer.onLocationProcessed(status, requestedValue)
        }
    }

    Column {
        id: location
        visible: footer.showLocation
        x: Sizes.smallMargin
        anchors.verticalCenter: parent.verticalCenter
        Row {
            Text {
                id: heading
                text: footer.downloadMode ? Texts.downloadLocation : Texts.installationLocation
                font.family: Fonts.clear
                font.pointSize: Sizes.font.s
            }
            Text {
                visible: !installerData.IsRecommendedInstallation
                text: " | "
                font: heading.font
            }
            Text {
                id: changeLink
                visible: !installerData.IsRecommendedInstallation
                text: Texts.change
                font: heading.font
                color: footer.locationCanChange ? Colors.locationChange : Colors.disabled(Colors.locationChange)
                activeFocusOnTab: footer.locationCanChange
                Accessible.role: Accessible.Link
                Accessible.name: AccessibleNames.change
                Keys.onSpacePressed: footer.requestLocationChange()
                Keys.onReturnPressed: footer.requestLocationChange()
                Keys.onEnterPressed: footer.requestLocationChange()
                FocusIndicator {}
                MouseArea {
                    id: changeMouse
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: footer.locationCanChange ? Qt.PointingHandCursor : Qt.ArrowCursor
                    onClicked: {
                        KeyboardControl.set(Window.window, false)
                        footer.requestLocationChange()
                    }
                }
                ToolTipArea {
                    shown: changeMouse.containsMouse && !footer.locationCanChange
                    text: Texts.installDirLockedTooltip
                }
            }
        }
        Text {
            id: locationText
            width: Math.max(0, footer.width / 2 - (Sizes.buttonHeight / 2 + Sizes.minimumMargin) - Sizes.buttonHeight - Sizes.smallMargin - location.x)
            text: footer.downloadMode ? installerData.DownloadLocation : installerData.InstallationLocation
            font.family: Fonts.clear
            font.pointSize: Sizes.font.xs
            color: Colors.subtext
            elide: Text.ElideMiddle
            MouseArea {
                id: pathMouse
                anchors.fill: parent
                hoverEnabled: true
            }
            ToolTipArea {
                shown: pathMouse.containsMouse && locationText.truncated
                text: locationText.text
            }
        }
    }

    InstallerVersion {
        anchors.right: parent.right
        anchors.rightMargin: Sizes.smallMargin
        anchors.verticalCenter: parent.verticalCenter
        availableSpace: footer.availableSpaceForVersion
    }
}
