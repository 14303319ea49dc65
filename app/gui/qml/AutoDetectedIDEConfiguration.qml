import QtQuick 2.12
import QtQuick.Controls 1.4
import "Constants"

// Check boxes of the detected versions of each kind; unselectable versions come last.
Column {
    id: config
    property var configModel: null
    readonly property Item firstInFocus: {
        for (var k = 0; k < kinds.count; ++k) {
            var kind = kinds.itemAt(k)
            if (kind && kind.boxes.count > 0)
                return kind.boxes.itemAt(0)
        }
        return null
    }
    signal focusAt(int focusItemY, int focusItemHeight)

    function refreshKind(type) {
        var kind = kinds.itemAt(type)
        for (var i = 0; kind && i < kind.boxes.count; ++i)
            kind.boxes.itemAt(i).refresh()
    }

    spacing: Sizes.minimumMargin / 2
    Repeater {
        id: kinds
        model: config.configModel ? config.configModel.supportedIDEs.length : 0
        delegate: Column {
            property int kind: index
            property alias boxes: boxes
            spacing: Sizes.minimumMargin / 2
            Repeater {
                id: boxes
                model: config.configModel.supportedIDEs[kind]
                delegate: CheckBox {
                    readonly property string version: modelData
                    function refresh() {
                        checked = config.configModel.getters[kind](version)
                    }
                    function ask(selected) {
                        config.configModel.setters[kind](version, selected)
                        refresh()
                    }
                    text: config.configModel.typeNames[kind](version)
                    Component.onCompleted: refresh()
                    // The box waits for the presenter's answer instead of changing itself: a
                    // click (or Space) has flipped it already, so it asks for the new state
                    // and then shows what the presenter answers.
                    onClicked: ask(checked)
                    Keys.onReturnPressed: ask(!checked)
                    Keys.onEnterPressed: ask(!checked)
                    onActiveFocusChanged: if (activeFocus)
                                              config.focusAt(mapToItem(config, 0, 0).y, height)
                }
            }
        }
    }
    Repeater {
        model: config.configModel ? config.configModel.unsupportedIDEs.length : 0
        delegate: Column {
            property int kind: index
            Repeater {
                model: config.configModel.unsupportedIDEs[kind]
                delegate: CheckBox {
                    readonly property var reasons: config.configModel.unsupportedReasons[kind]
                    enabled: false
                    checked: false
                    text: config.configModel.typeNames[kind](modelData) + (reasons ? " (" + reasons[index].text + ")" : "")
                    Accessible.name: config.configModel.typeNames[kind](modelData) + (reasons ? " (" + reasons[index].accessible + ")" : "")
                }
            }
        }
    }
}
