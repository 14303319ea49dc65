import QtQuick 2.12
import "Constants"

// One environment block: title, description and its configuration content.
Rectangle {
    id: block
    property string titleText: ""
    property color titleColor: Colors.text
    property string descriptionText: ""
    property string componentSource: ""
    property var selectorData: null
    readonly property Item firstInFocus: content.item ? content.item.firstInFocus : null
    signal focusAt(int focusItemY, int focusItemHeight)

    function updateAutoType(type) {
        if (content.item && content.item.refreshKind)
            content.item.refreshKind(type)
    }

    color: Colors.ideSelectorBackground
    height: column.height + 2 * Sizes.minimumMargin
    Column {
        id: column
        x: Sizes.minimumMargin
        y: Sizes.minimumMargin
        width: block.width - 2 * Sizes.minimumMargin
        spacing: Sizes.minimumMargin / 2
        Text {
            text: block.titleText
            color: block.titleColor
            font.family: Fonts.clear
            font.pointSize: Sizes.font.x5l
        }
        Text {
            visible: block.descriptionText !== ""
            width: parent.width
            wrapMode: Text.Wrap
            text: block.descriptionText
            color: Colors.subtext
            font.family: Fonts.clearLight
            font.pointSize: Sizes.font.s
        }
        Loader {
            id: content
            width: parent.width
            source: block.componentSource
            onLoaded: item.configModel = Qt.binding(function () {
                return block.selectorData
            })
        }
        Connections {
            target: content.item
            ignoreUnknownSignals: true
            function onFocusAt(focusItemY, focusItemHeight) {
                block.focusAt(content.y + column.y + focusItemY, focusItemHeight)
            }
        }
    }
}
