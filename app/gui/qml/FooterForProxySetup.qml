import QtQuick 2.12
import "Constants"

FooterBase {
    id: footer
    locationCanChange: false
    rightmostItem: refresh
    function firstItemInFocusChain() {
        return quit
    }
    function lastItemInFocusChain() {
        return refresh
    }
    Connections {
        target: installerData
        function onConnectionOk() {
            refresh.turning = false
        }
        function onConnectionFailed() {
            refresh.turning = false
        }
    }
    InstallerTextButton {
        id: quit
        anchors.right: parent.horizontalCenter
        anchors.rightMargin: Sizes.buttonHeight / 2 + Sizes.minimumMargin
        anchors.verticalCenter: parent.verticalCenter
        text: Texts.quitButton
        Accessible.name: AccessibleNames.quitButton
        isSecondaryAction: true
        KeyNavigation.tab: refresh
        callback: function () {
            footer.currentPageRequested()
            // Nothing to roll back once the run has passed the point of no return.
            if (installerData.RollbackAvailable)
                installerData.StartRollback()
        }
    }
    InstallerIconButton {
        id: refresh
        property bool turning: false
        anchors.left: parent.horizontalCenter
        anchors.leftMargin: Sizes.buttonHeight / 2 + Sizes.minimumMargin
        anchors.verticalCenter: parent.verticalCenter
        iconSourceFile: "qrc:/img/refresh-24x24.png"
        accessibleName: AccessibleNames.refreshIconButton
        callback: function () {
            turning = true
            installerData.SetProxyFromUI()
            installerData.CheckInternetConnection()
        }
        RotationAnimation {
            target: refresh
            property: "iconRotation"
            running: refresh.turning
            from: 0
            to: 360
            duration: 1000
            loops: Animation.Infinite
        }
    }
}
