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
    InstallerIconButton {
        id: forward
        anchors.left: parent.horizontalCenter
        anchors.leftMargin: Sizes.buttonHeight / 2 + Sizes.minimumMargin
        anchors.verticalCenter: parent.verticalCenter
        iconSourceFile: "qrc:/img/arrow-right-24x24.png"
        accessibleName: AccessibleNames.forwardIconButton
        enabled: installerData.ValidComponentsSelection
        callback: function () {
            installerData.OnComponentSelectionMade()
        }
    }
}
