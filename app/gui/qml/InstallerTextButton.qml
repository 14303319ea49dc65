import QtQuick 2.12
import QtQuick.Window 2.12
import QtQuick.Controls 1.4
import QtQuick.Controls.Styles 1.4
import "Constants"
import "KeyboardControl.js" as KeyboardControl

Button {
    id: control
    property int cursorShape: Qt.PointingHandCursor
    property string iconSourceFile: ""
    property int minWidth: Sizes.buttonDefaultMinWidth
    property bool isSecondaryAction: false
    property var callback: null

    function activate() {
        if (enabled && callback)
            callback()
    }

    activeFocusOnTab: true
    Accessible.name: text
    Accessible.onPressAction: activate()
    onClicked: {
        KeyboardControl.set(Window.window, false)
        activate()
    }
    Keys.onReturnPressed: activate()
    Keys.onEnterPressed: activate()

    style: ButtonStyle {
        background: Rectangle {
            implicitHeight: Sizes.buttonHeight
            implicitWidth: Math.max(control.minWidth, label.implicitWidth + 2 * Sizes.smallMargin + (control.iconSourceFile ? label.implicitHeight : 0))
            radius: height / 2
            color: {
                var c = control.isSecondaryAction ? Colors.secondaryActionButton : Colors.primaryActionButton
                return control.enabled ? c : Colors.disabled(c)
            }
            Text {
                id: label
                anchors.centerIn: parent
                anchors.horizontalCenterOffset: control.iconSourceFile ? -implicitHeight / 2 : 0
                text: control.text
                font.family: Fonts.clear
                font.pointSize: Sizes.font.s
                font.bold: true
                color: Colors.buttonText
            }
            Image {
                visible: control.iconSourceFile !== ""
                source: control.iconSourceFile
                anchors.verticalCenter: parent.verticalCenter
                anchors.right: parent.right
                anchors.rightMargin: Sizes.smallMargin / 2
                height: label.implicitHeight * 1.4
                fillMode: Image.PreserveAspectFit
            }
            ButtonFocusIndicator {
                focusTarget: control
                label: label
            }
        }
        label: Item {}
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.NoButton
        cursorShape: control.cursorShape
    }
}
