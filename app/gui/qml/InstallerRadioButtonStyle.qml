import QtQuick 2.12
import QtQuick.Controls.Styles 1.4
import "Constants"

RadioButtonStyle {
    spacing: Sizes.minimumMargin
    indicator: Image {
        source: control.checked ? "qrc:/img/dot-circled-24x24.png" : "qrc:/img/circle-24x24.png"
        opacity: control.enabled ? 1.0 : 0.4
        FocusIndicator {
            focusTarget: control
        }
    }
    label: Text {
        text: control.text
        font.family: Fonts.clearLight
        font.pointSize: Sizes.font.m
        color: control.enabled ? Colors.text : Colors.disabled(Colors.text)
        wrapMode: Text.WordWrap
    }
}
