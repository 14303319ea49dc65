import QtQuick 2.12
import QtQuick.Window 2.12
import Tarvo.InstallerEnums 1.0
import "Constants"
import "KeyboardControl.js" as KeyboardControl

Item {
    id: selector
    readonly property bool downloadMode: installerData.CurrentMode === InstallMode.Download
    readonly property var view: installerData.CurrentProductTopLevelComponents
    property bool expandNext: true
    readonly property Item firstInFocus: expander.visible ? expander : layout.firstInFocus

    function toggleAll() {
        layout.setAllOpen(expandNext)
        expandNext = !expandNext
    }

    Text {
        id: description
        width: parent.width
        wrapMode: Text.Wrap
        text: installerData.CurrentProduct ? installerData.CurrentProduct.GetDescription() : ""
        font.family: Fonts.clearLight
        font.pointSize: Sizes.font.s
    }
    Row {
        id: sizeLine
        anchors.top: description.bottom
        anchors.topMargin: Sizes.minimumMargin
        Text {
            visible: !selector.downloadMode
            text: Texts.installationSize + ": "
            font.family: Fonts.clear
            font.pointSize: Sizes.font.s
            font.bold: true
        }
        Text {
            visible: !selector.downloadMode
            text: installerData.InstallationSize
            font.family: Fonts.clearLight
            font.pointSize: Sizes.font.s
        }
        Item {
            visible: downloadLabel.visible && !selector.downloadMode
            width: Sizes.smallMargin
            height: 1
        }
        Text {
            id: downloadLabel
            visible: !installerData.ZeroDownloadTotalSize || selector.downloadMode
            text: Texts.downloadSize + ": "
            font.family: Fonts.clear
            font.pointSize: Sizes.font.s
            font.bold: true
        }
        Text {
            visible: downloadLabel.visible
            text: installerData.DownloadTotalSize
            font.family: Fonts.clearLight
            font.pointSize: Sizes.font.s
        }
    }
    Text {
        id: expander
        objectName: "expandAll"
        anchors.right: parent.right
        anchors.verticalCenter: sizeLine.verticalCenter
        visible: selector.view !== null && selector.view.rowCount() > 1
        text: (selector.expandNext ? "+ " : "- ") + (selector.expandNext ? Texts.expandAll : Texts.collapseAll)
        color: Colors.link
        font.family: Fonts.clear
        font.pointSize: Sizes.font.s
        activeFocusOnTab: visible
        Accessible.role: Accessible.Link
        Accessible.name: selector.expandNext ? AccessibleNames.expandAll : AccessibleNames.collapseAll
        Keys.onSpacePressed: selector.toggleAll()
        Keys.onReturnPressed: selector.toggleAll()
        Keys.onEnterPressed: selector.toggleAll()
        FocusIndicator {}
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: {
                KeyboardControl.set(Window.window, false)
                selector.toggleAll()
            }
        }
    }
    InstallerScrollview {
        id: scroll
        anchors.top: sizeLine.bottom
        anchors.topMargin: Sizes.minimumMargin
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        ComponentsLayout {
            id: layout
            // Room for the scroll bar while the content is taller than the area; set on
            // change rather than bound, since the height follows the width.
            property bool scrolling: false
            width: scroll.viewport.width - (scrolling ? Sizes.smallMargin : 0)
            onHeightChanged: scrolling = height > scroll.viewport.height
            onFocusAt: scroll.scrollTo(0, focusItemY, focusItemHeight)
        }
    }
}
