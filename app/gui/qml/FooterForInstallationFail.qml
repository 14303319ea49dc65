import QtQuick 2.12
import "Constants"

FooterBase {
    id: footer
    locationCanChange: false
    rightmostItem: quit
    function firstItemInFocusChain() {
        return quit
    }
    function lastItemInFocusChain() {
        return quit
    }
    InstallerTextButton {
        id: quit
        anchors.centerIn: parent
        text: Texts.quitButton
        Accessible.name: AccessibleNames.quitButton
        callback: function () {
            footer.quitRequested(true)
        }
    }
}
