import QtQuick 2.12
import QtQuick.Window 2.12
import "Constants"
import "KeyboardControl.js" as KeyboardControl

Rectangle {
    id: header
    property color titleColor: Colors.subtext
    property int rightMargin: 0
    property bool emitDragging: true
    property string title: ""
    property string accessibleTitle: title
    signal draggedTo(int newX, int newY)
    signal doubleClicked

    height: Sizes.headerHeight
    color: Colors.header

    MouseArea {
        id: dragArea
        property point pressPosition
        anchors.fill: parent
        anchors.topMargin: Sizes.resizeHandleSize
        anchors.leftMargin: Sizes.resizeHandleSize
        anchors.rightMargin: Sizes.resizeHandleSize
        onPressed: pressPosition = Qt.point(mouse.x, mouse.y)
        onClicked: KeyboardControl.set(Window.window, false)
        onDoubleClicked: {
            KeyboardControl.set(Window.window, false)
            header.doubleClicked()
        }
        onPositionChanged: {
            if (!pressed || !header.emitDragging || !Window.window || Window.window.visibility !== Window.Windowed)
                return
            var onScreen = mapToGlobal(mouse.x, mouse.y)
            header.draggedTo(onScreen.x - pressPosition.x - Sizes.resizeHandleSize, onScreen.y - pressPosition.y - Sizes.resizeHandleSize)
        }
    }
    Image {
        id: logo
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        height: parent.height
        fillMode: Image.PreserveAspectFit
        source: "qrc:/img/tarvo-logo-103x60.png"
    }
    Text {
        id: titleText
        anchors.left: logo.right
        anchors.leftMargin: Sizes.minimumMargin
        anchors.right: parent.right
        anchors.rightMargin: header.rightMargin
        anchors.verticalCenter: parent.verticalCenter
        horizontalAlignment: Text.AlignHCenter
        text: header.title
        Accessible.name: header.accessibleTitle
        font.family: Fonts.clear
        font.pointSize: Sizes.font.xxxl
        color: header.titleColor
        maximumLineCount: 2
        wrapMode: Text.Wrap
        elide: Text.ElideRight
        MouseArea {
            id: titleMouse
            anchors.fill: parent
            hoverEnabled: true
            acceptedButtons: Qt.NoButton
        }
        ToolTipArea {
            shown: titleMouse.containsMouse && titleText.truncated
            text: header.title
        }
    }
}
