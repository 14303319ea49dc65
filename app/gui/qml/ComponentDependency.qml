import QtQuick 2.12
import QtQuick.Window 2.12
import "Constants"
import "KeyboardControl.js" as KeyboardControl

// One dependency of a tile, with its own check box.
Item {
    id: dependency
    property bool selectable: true
    property var componentData: null
    property bool downloadMode: false
    property bool disabled: componentData ? installerData.IsComponentDisabled(componentData) : false
    property string disabledBriefText: componentData ? Texts.disabledComponentHeader.arg(installerData.GetComponentDisabledReasonBrief(componentData)) : ""
    property bool ticked: false
    property string properties: ""
    signal dependencySelected
    signal dependencyDeselected
    signal focusAt(real focusItemY, real focusItemHeight)

    function propertyLine() {
        if (!componentData)
            return ""
        if (!ticked)
            return Texts.unselectedComponentProperties.arg(componentData.GetVersion())
        return Texts.selectedComponentProperties.arg(componentData.GetVersion()).arg(downloadMode ? componentData.GetInclusiveDownloadedSize() : componentData.GetInclusiveInstalledSize())
    }
    function refreshSelection() {
        ticked = componentData ? installerData.IsComponentSelected(componentData) : false
    }
    function refreshProperties() {
        properties = propertyLine()
    }
    function checkBoxRule() {
        if (!selectable || disabled)
            return
        if (ticked)
            dependencyDeselected()
        else
            dependencySelected()
    }
    Component.onCompleted: {
        refreshSelection()
        refreshProperties()
    }

    height: texts.height
    Image {
        id: checkbox
        source: dependency.disabled ? "qrc:/img/warning-24x24.png" : (dependency.selectable ? (dependency.ticked ? "qrc:/img/check-square-16x16.png" : "qrc:/img/square-16x16.png") : (dependency.ticked ? "qrc:/img/check-square-disabled-16x16.png" : "qrc:/img/square-disabled-16x16.png"))
        activeFocusOnTab: dependency.selectable && !dependency.disabled
        Accessible.role: Accessible.CheckBox
        Accessible.name: dependency.componentData ? dependency.componentData.GetName() : ""
        Accessible.checkable: true
        Accessible.checked: dependency.ticked
        Accessible.onToggleAction: {
            KeyboardControl.set(Window.window, false)
            dependency.checkBoxRule()
        }
        onActiveFocusChanged: if (activeFocus) {
                                  KeyboardControl.set(Window.window, true)
                                  dependency.focusAt(0, dependency.height)
                              }
        Keys.onSpacePressed: dependency.checkBoxRule()
        Keys.onReturnPressed: dependency.checkBoxRule()
        Keys.onEnterPressed: dependency.checkBoxRule()
        FocusIndicator {}
        MouseArea {
            anchors.fill: parent
            cursorShape: dependency.disabled ? Qt.ArrowCursor : Qt.PointingHandCursor
            onClicked: dependency.checkBoxRule()
        }
    }
    Column {
        id: texts
        anchors.left: checkbox.right
        anchors.leftMargin: Sizes.minimumMargin
        anchors.right: parent.right
        Text {
            width: parent.width
            wrapMode: Text.Wrap
            text: dependency.componentData ? dependency.componentData.GetName() : ""
            font.family: Fonts.clear
            font.pointSize: Sizes.font.s
            MouseArea {
                anchors.fill: parent
                onClicked: dependency.checkBoxRule()
            }
        }
        Text {
            text: dependency.properties
            font.family: Fonts.clearLight
            font.pointSize: Sizes.font.xs
            color: Colors.subtext
        }
        Text {
            visible: dependency.disabled
            width: parent.width
            wrapMode: Text.Wrap
            text: dependency.disabledBriefText
            font.family: Fonts.clearLight
            font.pointSize: Sizes.font.xs
            color: Colors.warning
        }
    }
}
