import QtQuick 2.12
import QtQuick.Window 2.12
import "Constants"
import "KeyboardControl.js" as KeyboardControl

// A text that acts as a link: click, Space, Enter, Return or the accessible press.
Text {
    id: link
    signal activated
    color: Colors.link
    font.family: Fonts.clearLight
    font.pointSize: Sizes.font.s
    activeFocusOnTab: true
    Accessible.role: Accessible.Link
    Accessible.onPressAction: activated()
    Keys.onSpacePressed: activated()
    Keys.onReturnPressed: activated()
    Keys.onEnterPressed: activated()
    FocusIndicator {}
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: {
            KeyboardControl.set(Window.window, false)
            link.activated()
        }
    }
}
