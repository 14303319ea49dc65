import QtQuick 2.12
import "Constants"

// The header-coloured bar of buttons at the foot of a popup.
Rectangle {
    default property alias buttons: row.data
    height: row.height + 2 * Sizes.minimumMargin
    color: Colors.header
    Row {
        id: row
        anchors.right: parent.right
        anchors.rightMargin: Sizes.smallMargin
        anchors.verticalCenter: parent.verticalCenter
        spacing: Sizes.minimumMargin
    }
}
