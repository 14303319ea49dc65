import QtQuick 2.12
import "Constants"

ContentBase {
    id: page
    function firstItemInFocusChain() {
        return selector.firstInFocus
    }

    Steps {
        id: steps
        anchors.left: parent.left
        anchors.right: parent.right
    }
    ToolSelector {
        id: selector
        anchors.top: steps.bottom
        anchors.topMargin: Sizes.midMargin
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
    }
}
