import QtQuick 2.12
import QtQuick.Controls 1.4

// A proxy choice: checked when created if it is the mode in force; checking it writes the mode.
RadioButton {
    id: button
    property int mode: 0
    style: InstallerRadioButtonStyle {}
    Component.onCompleted: checked = installerData.ProxyMode === mode
    onCheckedChanged: if (checked)
                          installerData.ProxyMode = mode
    Keys.onReturnPressed: checked = true
    Keys.onEnterPressed: checked = true
    Keys.onSpacePressed: checked = true
}
