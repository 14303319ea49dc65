import QtQuick 2.12
import "Constants"

// A left and a right text over a bar filled to the percentage.
Column {
    id: widget
    property string leftText: ""
    property string rightText: ""
    property real percentage: 0
    spacing: Sizes.minimumMargin / 2
    Item {
        width: widget.width
        height: left.height
        Text {
            id: left
            width: parent.width - right.width - Sizes.minimumMargin
            elide: Text.ElideMiddle
            text: widget.leftText
            font.family: Fonts.clearLight
            font.pointSize: Sizes.font.s
        }
        Text {
            id: right
            anchors.right: parent.right
            text: widget.rightText
            font.family: Fonts.clearLight
            font.pointSize: Sizes.font.s
        }
    }
    Rectangle {
        width: widget.width
        height: Sizes.progressBarWidth
        color: Colors.separator
        Rectangle {
            objectName: "progressFill"
            width: parent.width * Math.max(0, Math.min(100, widget.percentage)) / 100
            height: parent.height
            color: Colors.progress
        }
    }
}
