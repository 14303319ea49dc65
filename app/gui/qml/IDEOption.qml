import QtQuick 2.12
import QtQuick.Controls 1.4
import "Constants"

// A radio button of an IDE source with its description below.
Column {
    id: option
    property alias exclusiveGroup: radio.exclusiveGroup
    property string title: ""
    property string accessibleTitle: title
    property string description: ""
    property bool checked: false
    signal chosen

    width: parent ? parent.width : 0
    BoundRadioButton {
        id: radio
        text: option.title
        Accessible.name: option.accessibleTitle
        isChosen: option.checked
        onChosen: option.chosen()
    }
    Text {
        x: Sizes.smallMargin + Sizes.minimumMargin
        width: option.width - x
        wrapMode: Text.Wrap
        text: option.description
        color: Colors.subtext
        font.family: Fonts.clearLight
        font.pointSize: Sizes.font.s
    }
}
