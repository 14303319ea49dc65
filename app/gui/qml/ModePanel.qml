import QtQuick 2.12
import "Constants"

// One installation mode: a bold title, a light subtitle and the mode's button.
Rectangle {
    property string title: ""
    property string subtitle: ""
    height: Sizes.buttonHeight + 2 * Sizes.smallMargin
    color: Colors.header
    Column {
        x: Sizes.installationModeHMargin
        anchors.verticalCenter: parent.verticalCenter
        Text {
            text: title
            font.family: Fonts.clear
            font.pointSize: Sizes.font.l
            font.bold: true
        }
        Text {
            text: subtitle
            font.family: Fonts.clearLight
            font.pointSize: Sizes.font.s
        }
    }
}
