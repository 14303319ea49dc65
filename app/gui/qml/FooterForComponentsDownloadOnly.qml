import QtQuick 2.12
import QtQuick.Window 2.12
import "Constants"
import "KeyboardControl.js" as KeyboardControl

FooterBase {
    id: footer
    showLocation: true
    function init() {
        if (KeyboardControl.get(Window.window))
            forward.forceActiveFocus()
    }
    function firstItemInFocusChain() {
        return locationCanChange && changeItem.visible ? changeItem : back
    }
    function lastItemInFocusChain() {
        return forward
    }

    BackButton {
        id: back
        callback: function () {
            footer.previousPageRequested()
        }
    }
    InstallerTextButton {
        id: forward
        anchors.left: parent.horizontalCenter
        anchors.leftMargin: Sizes.buttonHeight / 2 + Sizes.minimumMargin
        anchors.verticalCenter: parent.verticalCenter
        text: Texts.download
        Accessible.name: AccessibleNames.download
        iconSourceFile: "qrc:/img/arrow-right-24x24.png"
        enabled: installerData.ValidComponentsSelection
        callback: function () {
            footer.nextPageRequested()
            installerData.StartInstallation()
        }
    }
}
