import QtQuick 2.12
import "Constants"

// The back control of a footer: left of the centre.
InstallerIconButton {
    anchors.right: parent.horizontalCenter
    anchors.rightMargin: Sizes.buttonHeight / 2 + Sizes.minimumMargin
    anchors.verticalCenter: parent.verticalCenter
    iconSourceFile: "qrc:/img/arrow-left-24x24.png"
    accessibleName: AccessibleNames.backIconButton
}
