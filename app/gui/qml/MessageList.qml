import QtQuick 2.12
import "Constants"

// A heading over one box per prerequisite message; hidden when there is none.
Column {
    property string heading: ""
    property string accessibleHeading: heading
    property color headingColor: Colors.text
    property var messages: []
    visible: messages.length > 0
    spacing: Sizes.minimumMargin
    Text {
        text: heading
        Accessible.name: accessibleHeading
        color: headingColor
        font.family: Fonts.clearLight
        font.pointSize: Sizes.font.xxl
        font.bold: true
    }
    Repeater {
        model: messages
        delegate: Rectangle {
            width: parent.width
            height: message.height + 2 * Sizes.minimumMargin
            color: Colors.prerequisiteBackground
            ArbitraryHtmlText {
                id: message
                x: Sizes.minimumMargin
                y: Sizes.minimumMargin
                width: parent.width - 2 * Sizes.minimumMargin
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.Wrap
                htmlText: modelData
                font.family: Fonts.clearLight
                font.pointSize: Sizes.font.s
            }
        }
    }
}
