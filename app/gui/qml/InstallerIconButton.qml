import QtQuick 2.12
import QtQuick.Window 2.12
import "Constants"
import "KeyboardControl.js" as KeyboardControl

Rectangle {
    id: control
    property bool isSecondaryAction: false
    property string iconSourceFile: ""
    property var callback: null
    property alias iconRotation: icon.rotation
    property string accessibleName: ""

    function activate() {
        if (enabled && callback)
            callback()
    }

    width: Sizes.buttonHeight
    height: Sizes.buttonHeight
    radius: width / 2
    color: {
        var c = isSecondaryAction ? Colors.secondaryActionButton : Colors.primaryActionButton
        return enabled ? c : Colors.disabled(c)
    }
    activeFocusOnTab: true
    onActiveFocusChanged: if (activeFocus)
                              KeyboardControl.set(Window.window, true)
    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    Accessible.onPressAction: activate()
    Keys.onReturnPressed: activate()
    Keys.onEnterPressed: activate()
    Keys.onSpacePressed: activate()

    Image {
        id: icon
        anchors.centerIn: parent
        source: control.iconSourceFile
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: {
            KeyboardControl.set(Window.window, false)
            control.activate()
        }
    }
    FocusIndicator {
        radius: width / 2
    }
}
