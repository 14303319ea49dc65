import QtQuick 2.12
import "Constants"

Rectangle {
    property Item focusTarget: parent
    anchors.fill: parent
    anchors.margins: -Sizes.focusIndicatorPadding
    color: "transparent"
    border.width: 1
    border.color: Colors.blue
    visible: focusTarget !== null && focusTarget.activeFocus
}
