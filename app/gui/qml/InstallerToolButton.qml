import QtQuick 2.12
import QtQuick.Window 2.12
import "Constants"
import "KeyboardControl.js" as KeyboardControl

Rectangle {
    id: control
    property string iconSource: ""
    property var callback: null

    function activate() {
        if (enabled && callback)
            callback()
    }

    width: Sizes.toolButtonWidth
    height: Sizes.toolButtonHeight
    color: enabled && mouse.containsMouse ? Colors.toolButtonHover : "transparent"
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.onPressAction: activate()
    Keys.onReturnPressed: activate()
    Keys.onEnterPressed: activate()
    Keys.onSpacePressed: activate()

    Image {
        anchors.centerIn: parent
        source: control.iconSource
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        enabled: !installerData.LinuxDialogOpen
        onClicked: {
            KeyboardControl.set(Window.window, false)
            control.activate()
        }
    }
    FocusIndicator {}
}
