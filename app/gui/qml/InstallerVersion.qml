import QtQuick 2.12
import "Constants"

// "Software Installer v.x" on one line when it fits, else on two.
Flow {
    id: block
    property real availableSpace: 0
    readonly property string version: installerData.GetInstallerVersion()

    visible: version !== ""
    width: Math.min(availableSpace, name.implicitWidth + number.implicitWidth)
    flow: Flow.LeftToRight
    Text {
        id: name
        text: Texts.softwareInstaller
        font.family: Fonts.clearLight
        font.pointSize: Sizes.font.m
        color: Colors.secondaryActionButton
    }
    Text {
        id: number
        text: Texts.installerVersion.arg(block.version)
        font.family: Fonts.clearLight
        font.pointSize: Sizes.font.m
        color: Colors.secondaryActionButton
    }
}
