import QtQuick 2.12
import "Constants"

// Frames the label of a text button while it has the focus.
Rectangle {
    property Item focusTarget: parent
    property Item label: null
    x: label ? label.x - Sizes.focusIndicatorPadding : 0
    y: label ? label.y - Sizes.focusIndicatorPadding : 0
    width: label ? label.width + 2 * Sizes.focusIndicatorPadding : 0
    height: label ? label.height + 2 * Sizes.focusIndicatorPadding : 0
    color: "transparent"
    border.width: 1
    border.color: Colors.buttonText
    visible: focusTarget !== null && focusTarget.activeFocus
}
