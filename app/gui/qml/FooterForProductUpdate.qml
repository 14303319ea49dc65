import QtQuick 2.12
import QtQuick.Window 2.12
import "Constants"
import "KeyboardControl.js" as KeyboardControl

FooterBase {
    id: footer
    locationCanChange: false
    rightmostItem: cancel
    function init() {
        if (KeyboardControl.get(Window.window))
            cancel.forceActiveFocus()
    }
    function firstItemInFocusChain() {
        return cancel
    }
    function lastItemInFocusChain() {
        return cancel
    }
    InstallerTextButton {
        id: cancel
        anchors.centerIn: parent
        text: Texts.cancelButton
        Accessible.name: AccessibleNames.cancelButton
        callback: function () {
            installerData.CancelDownloadProductUpdate()
            footer.previousPageRequested()
        }
    }
}
