import QtQuick 2.12
import QtQuick.Window 2.12
import QtQuick.Controls 2.12 as Controls2
import "Constants"
import "KeyboardControl.js" as KeyboardControl

// A drop-down list with a fixed header or one that shows the selected item.
Rectangle {
    id: box
    property var model: []
    property string header: ""
    property var selectedItem: null
    property bool actionsPopupUp: false
    property int selectedIndex: model ? model.indexOf(selectedItem) : -1
    property int highlighted: -1
    readonly property alias listOpen: list.visible
    readonly property string shownText: header !== "" ? header : (selectedIndex >= 0 ? display(model[selectedIndex]) : "")
    signal activated(int index)

    function display(item) {
        return item
    }
    function accessibleNameOf(item) {
        return item && item.AccessibleName !== undefined ? item.AccessibleName : display(item)
    }
    function choose(index) {
        if (index >= 0 && header === "")
            selectedIndex = index
        list.close()
        activated(index)
    }
    function toggle() {
        if (list.visible)
            list.close()
        else
            list.open()
    }

    implicitWidth: Sizes.minimumMargin + Math.max(widest.width, shown.implicitWidth) + Sizes.minimumMargin + caret.width + Sizes.minimumMargin
    implicitHeight: shown.implicitHeight
    color: "transparent"
    border.width: activeFocus && KeyboardControl.get(Window.window) && highlighted < 0 ? 1 : 0
    border.color: Colors.blue
    activeFocusOnTab: true
    Accessible.role: Accessible.ComboBox
    Accessible.name: shownText
    onActiveFocusChanged: if (!activeFocus)
                              list.close()

    Keys.onEscapePressed: list.close()
    Keys.onSpacePressed: confirmKey()
    Keys.onReturnPressed: confirmKey()
    Keys.onEnterPressed: confirmKey()
    Keys.onTabPressed: moveHighlight(1, event)
    Keys.onBacktabPressed: moveHighlight(-1, event)
    function confirmKey() {
        if (list.visible)
            choose(highlighted)
        else
            list.open()
    }
    function moveHighlight(step, event) {
        if (list.visible && model.length > 0) {
            highlighted = highlighted < 0 ? (step > 0 ? 0 : model.length - 1) : (highlighted + step + model.length) % model.length
            event.accepted = true
        } else {
            event.accepted = false
        }
    }

    TextMetrics {
        id: widest
        font: shown.font
        text: {
            var longest = ""
            for (var i = 0; box.model && i < box.model.length; ++i) {
                var t = String(box.display(box.model[i]))
                if (t.length > longest.length)
                    longest = t
            }
            return longest
        }
    }
    Text {
        id: shown
        x: Sizes.minimumMargin
        anchors.verticalCenter: parent.verticalCenter
        text: box.shownText
        font.family: Fonts.clearLight
        font.pointSize: Sizes.font.s
    }
    Image {
        id: caret
        anchors.right: parent.right
        anchors.rightMargin: Sizes.minimumMargin
        anchors.verticalCenter: parent.verticalCenter
        source: box.actionsPopupUp ? "qrc:/img/caret-up-16x16.png" : "qrc:/img/caret-down-16x16.png"
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: {
            KeyboardControl.set(Window.window, false)
            box.forceActiveFocus()
            box.toggle()
        }
    }
    Controls2.Popup {
        id: list
        width: box.width
        y: box.actionsPopupUp ? -height : box.height
        padding: 1
        closePolicy: Controls2.Popup.CloseOnEscape | Controls2.Popup.CloseOnPressOutsideParent
        onClosed: box.highlighted = -1
        background: Rectangle {
            border.width: 1
            border.color: Colors.secondaryActionButton
        }
        contentItem: Column {
            Repeater {
                model: box.model
                delegate: Rectangle {
                    width: box.width - 2
                    height: box.height
                    color: rowMouse.containsMouse || index === box.highlighted ? Colors.separator : "white"
                    Accessible.role: Accessible.ListItem
                    Accessible.name: box.accessibleNameOf(modelData)
                    Text {
                        x: Sizes.minimumMargin
                        anchors.verticalCenter: parent.verticalCenter
                        text: box.display(modelData)
                        font.family: Fonts.clearLight
                        font.pointSize: Sizes.font.s
                    }
                    MouseArea {
                        id: rowMouse
                        anchors.fill: parent
                        hoverEnabled: true
                        onClicked: box.choose(index)
                    }
                }
            }
        }
    }
}
