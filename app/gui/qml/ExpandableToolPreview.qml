import QtQuick 2.12
import QtQuick.Window 2.12
import "Constants"
import "KeyboardControl.js" as KeyboardControl

// One top-level component: a head with the check box and state, a body when open.
Rectangle {
    id: tile
    property int row: -1
    property bool downloadMode: false
    readonly property var view: installerData.CurrentProductTopLevelComponents

    property string name: ""
    property string htmlDescription: ""
    property var requiredDependenciesModel: []
    property var recommendedDependenciesModel: []
    property var optionalDependenciesModel: []
    property bool selected: false
    property string properties: ""
    property bool selectable: true
    property bool disabled: false
    property string disabledBriefText: ""
    property string disabledFullText: ""
    property var componentData: null
    property var upgradedVersions: []
    property bool upgrading: false
    property bool installed: false
    property string statusImage: installed ? (selected ? "qrc:/img/package-installed-32x32.png" : "qrc:/img/package-uninstall-32x32.png") : (upgrading && selected ? "qrc:/img/package-replace-32x32.png" : "")
    property string statusText: installed ? (selected ? Texts.installed : Texts.willBeUninstalled) : (upgrading && selected ? Texts.willBeUpgraded : "")
    property bool open: false
    readonly property Item firstInFocus: disabled ? chevron : checkbox
    readonly property bool holdsFocus: checkbox.activeFocus || chevron.activeFocus
    readonly property int frameWidth: selected ? 2 : 1

    signal selectionInitiated
    signal deselectionInitiated
    signal dependencySelectionInitiated(var dependency)
    signal dependencyDeselectionInitiated(var dependency)
    signal focusAt(real focusItemY, real focusItemHeight)
    signal openToggled

    function roleValue(role) {
        return view.GetData(row, role)
    }
    function propertyLine(isSelected) {
        if (!isSelected)
            return Texts.unselectedComponentProperties.arg(roleValue(269))
        return Texts.selectedComponentProperties.arg(roleValue(269)).arg(roleValue(downloadMode ? 273 : 270))
    }
    function refreshSelection() {
        selected = !disabled && roleValue(263)
        for (var i = 0; i < dependencyRows.length; ++i)
            dependencyRows[i].refreshSelection()
    }
    function refreshProperties() {
        properties = propertyLine(selected)
        for (var i = 0; i < dependencyRows.length; ++i)
            dependencyRows[i].refreshProperties()
    }
    function checkBoxRule() {
        if (!selectable || disabled)
            return
        if (selected)
            deselectionInitiated()
        else
            selectionInitiated()
    }
    property var dependencyRows: []
    function collectRows() {
        var rows = []
        var repeaters = [requiredRepeater, recommendedRepeater, optionalRepeater]
        for (var r = 0; r < repeaters.length; ++r)
            for (var i = 0; i < repeaters[r].count; ++i)
                if (repeaters[r].itemAt(i))
                    rows.push(repeaters[r].itemAt(i))
        dependencyRows = rows
    }

    Component.onCompleted: {
        name = roleValue(257)
        htmlDescription = roleValue(259)
        requiredDependenciesModel = roleValue(260) || []
        recommendedDependenciesModel = roleValue(261) || []
        optionalDependenciesModel = roleValue(262) || []
        disabled = installerData.IsComponentDisabled(row)
        selectable = !roleValue(268)
        disabledFullText = installerData.GetComponentDisabledReasonFull(row)
        disabledBriefText = Texts.disabledComponentHeader.arg(installerData.GetComponentDisabledReasonBrief(row))
        componentData = roleValue(264)
        upgradedVersions = installerData.GetUpgradedComponentVersions(componentData)
        upgrading = upgradedVersions.length > 0
        installed = installerData.IsComponentInstalled(row)
        selected = !disabled && roleValue(263)
        properties = propertyLine(selected)
    }

    height: head.height + (open ? bodyArea.height : 0) + 2 * frameWidth
    color: Colors.expandableToolPreview.body
    border.width: frameWidth
    border.color: disabled ? Colors.warning : (selected ? Colors.expandableToolPreview.selectedBorder : Colors.expandableToolPreview.collapsedBorder)

    Item {
        id: head
        x: tile.frameWidth
        y: tile.frameWidth
        width: tile.width - 2 * tile.frameWidth
        height: Math.max(headText.height, status.height, chevron.height) + 2 * Sizes.minimumMargin
        MouseArea {
            anchors.fill: parent
            onClicked: {
                KeyboardControl.set(Window.window, false)
                tile.openToggled()
            }
        }
        Image {
            id: checkbox
            objectName: "tileCheckBox"
            x: Sizes.minimumMargin
            y: tile.disabled ? briefText.y + headText.y + (briefText.height - height) / 2 : headText.y
            source: tile.disabled ? "qrc:/img/warning-24x24.png" : (tile.selectable ? (tile.selected ? "qrc:/img/check-square-24x24.png" : "qrc:/img/square-24x24.png") : (tile.selected ? "qrc:/img/check-square-disabled-24x24.png" : "qrc:/img/square-disabled-24x24.png"))
            activeFocusOnTab: !tile.disabled
            Accessible.role: Accessible.CheckBox
            Accessible.name: tile.name
            Accessible.checkable: true
            Accessible.checked: tile.selected
            Accessible.onToggleAction: {
                KeyboardControl.set(Window.window, false)
                tile.checkBoxRule()
            }
            onActiveFocusChanged: if (activeFocus) {
                                      KeyboardControl.set(Window.window, true)
                                      tile.focusAt(0, tile.height)
                                  }
            Keys.onSpacePressed: tile.checkBoxRule()
            Keys.onReturnPressed: tile.checkBoxRule()
            Keys.onEnterPressed: tile.checkBoxRule()
            FocusIndicator {}
            MouseArea {
                anchors.fill: parent
                cursorShape: tile.disabled ? Qt.ArrowCursor : Qt.PointingHandCursor
                onClicked: tile.checkBoxRule()
            }
        }
        Column {
            id: headText
            anchors.left: checkbox.right
            anchors.leftMargin: Sizes.minimumMargin
            anchors.right: status.left
            anchors.rightMargin: Sizes.minimumMargin
            y: Sizes.minimumMargin
            Text {
                width: parent.width
                text: tile.name
                wrapMode: Text.Wrap
                font.family: Fonts.clear
                font.pointSize: Sizes.font.m
                font.bold: true
                MouseArea {
                    anchors.fill: parent
                    cursorShape: tile.disabled ? Qt.ArrowCursor : Qt.PointingHandCursor
                    onClicked: tile.checkBoxRule()
                }
            }
            Text {
                text: tile.properties
                font.family: Fonts.clearLight
                font.pointSize: Sizes.font.s
                color: Colors.subtext
            }
            Text {
                id: briefText
                visible: tile.disabled
                width: parent.width
                wrapMode: Text.Wrap
                text: tile.disabledBriefText
                font.family: Fonts.clearLight
                font.pointSize: Sizes.font.s
                color: Colors.warning
            }
        }
        Column {
            id: status
            anchors.right: chevron.left
            anchors.rightMargin: Sizes.minimumMargin
            y: Sizes.minimumMargin
            width: Math.max(statusLabel.implicitWidth, 24)
            Image {
                anchors.horizontalCenter: parent.horizontalCenter
                visible: tile.statusImage !== ""
                source: tile.statusImage
                height: 24
                fillMode: Image.PreserveAspectFit
            }
            Text {
                id: statusLabel
                anchors.horizontalCenter: parent.horizontalCenter
                text: tile.statusText
                font.family: Fonts.clearLight
                font.pointSize: Sizes.font.xs
            }
        }
        Image {
            id: chevron
            anchors.right: parent.right
            anchors.rightMargin: Sizes.minimumMargin
            y: Sizes.minimumMargin
            source: tile.open ? "qrc:/img/angle-up-32x32.png" : "qrc:/img/angle-down-32x32.png"
            activeFocusOnTab: true
            Accessible.role: Accessible.Button
            Accessible.name: tile.name
            onActiveFocusChanged: if (activeFocus)
                                      tile.focusAt(0, tile.height)
            Keys.onSpacePressed: tile.openToggled()
            Keys.onReturnPressed: tile.openToggled()
            Keys.onEnterPressed: tile.openToggled()
            FocusIndicator {}
        }
    }
    Item {
        id: bodyArea
        visible: tile.open
        anchors.top: head.bottom
        x: tile.frameWidth
        width: tile.width - 2 * tile.frameWidth
        height: Math.max(leftColumn.height, upgradeNote.visible ? upgradeNote.height : 0) + Sizes.smallMargin
        Rectangle {
            width: parent.width
            height: Sizes.separatorWidth
            color: Colors.separator
        }
        Column {
            id: leftColumn
            x: Sizes.minimumMargin
            y: Sizes.minimumMargin
            width: (upgradeNote.visible ? bodyArea.width * 0.6 : bodyArea.width) - 2 * Sizes.minimumMargin
            spacing: Sizes.minimumMargin / 2
            Text {
                visible: tile.disabled
                width: parent.width
                wrapMode: Text.Wrap
                text: tile.disabledFullText
                font.family: Fonts.clearLight
                font.pointSize: Sizes.font.s
                color: Colors.warning
            }
            ArbitraryHtmlText {
                width: parent.width
                wrapMode: Text.Wrap
                htmlText: tile.htmlDescription
                font.family: Fonts.clearLight
                font.pointSize: Sizes.font.s
            }
            Text {
                visible: tile.requiredDependenciesModel.length > 0
                text: Texts.requiredDependencies
                font.family: Fonts.clear
                font.pointSize: Sizes.font.s
                font.bold: true
            }
            Repeater {
                id: requiredRepeater
                model: tile.requiredDependenciesModel
                delegate: ComponentDependency {
                    width: leftColumn.width
                    selectable: false
                    componentData: modelData
                    downloadMode: tile.downloadMode
                }
                onItemAdded: tile.collectRows()
            }
            Item {
                visible: tile.requiredDependenciesModel.length > 0
                width: 1
                height: Sizes.minimumMargin
            }
            Text {
                visible: tile.recommendedDependenciesModel.length + tile.optionalDependenciesModel.length > 0
                text: Texts.optionalDependencies
                font.family: Fonts.clear
                font.pointSize: Sizes.font.s
                font.bold: true
            }
            Repeater {
                id: recommendedRepeater
                model: tile.recommendedDependenciesModel
                delegate: dependencyDelegate
                onItemAdded: tile.collectRows()
            }
            Repeater {
                id: optionalRepeater
                model: tile.optionalDependenciesModel
                delegate: dependencyDelegate
                onItemAdded: tile.collectRows()
            }
        }
        Rectangle {
            id: upgradeNote
            visible: !tile.installed && tile.selected && tile.upgrading
            anchors.right: parent.right
            anchors.rightMargin: Sizes.minimumMargin
            y: Sizes.minimumMargin
            width: bodyArea.width * 0.4 - Sizes.minimumMargin
            height: upgradeText.height + 2 * Sizes.minimumMargin
            color: Colors.upgradeMessageBackground
            Text {
                id: upgradeText
                x: Sizes.minimumMargin
                y: Sizes.minimumMargin
                width: parent.width - 2 * Sizes.minimumMargin
                wrapMode: Text.Wrap
                textFormat: Text.RichText
                text: Texts.upgradeMessage.arg(Texts.bulletList(tile.upgradedVersions))
                font.family: Fonts.clearLight
                font.pointSize: Sizes.font.s
            }
        }
    }
    Component {
        id: dependencyDelegate
        ComponentDependency {
            width: leftColumn.width
            selectable: true
            componentData: modelData
            downloadMode: tile.downloadMode
            onDependencySelected: tile.dependencySelectionInitiated(componentData)
            onDependencyDeselected: tile.dependencyDeselectionInitiated(componentData)
            onFocusAt: tile.focusAt(mapToItem(tile, 0, focusItemY).y, focusItemHeight)
        }
    }
}
