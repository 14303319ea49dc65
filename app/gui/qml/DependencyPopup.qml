import QtQuick 2.12
import QtQuick.Window 2.12
import QtQuick.Controls 2.12
import "Constants"
import "KeyboardControl.js" as KeyboardControl

BasePopup {
    id: popup
    property var indeciesToRemove: []
    property var requiredDependents: []
    property var recommendedDependents: []

    onOpened: if (KeyboardControl.get(Window.window))
                  removeButton.forceActiveFocus()
    contentItem: Column {
        Column {
            padding: Sizes.smallMargin
            spacing: Sizes.minimumMargin
            Text {
                text: Texts.removingComponents
                font.family: Fonts.clear
                font.pointSize: Sizes.font.l
                font.bold: true
                color: Colors.blue
            }
            Text {
                visible: popup.requiredDependents.length > 0
                width: popup.maxWidth - 2 * Sizes.smallMargin
                textFormat: Text.RichText
                wrapMode: Text.Wrap
                text: Texts.requiredComponents.arg(Texts.bulletList(popup.requiredDependents))
                font.family: Fonts.clearLight
                font.pointSize: Sizes.font.s
            }
            Text {
                visible: popup.recommendedDependents.length > 0
                width: popup.maxWidth - 2 * Sizes.smallMargin
                textFormat: Text.RichText
                wrapMode: Text.Wrap
                text: Texts.recommendedComponents.arg(Texts.bulletList(popup.recommendedDependents))
                font.family: Fonts.clearLight
                font.pointSize: Sizes.font.s
            }
        }
        PopupButtonBar {
            width: popup.maxWidth
            InstallerTextButton {
                text: Texts.keep
                isSecondaryAction: true
                callback: function () {
                    popup.close()
                }
            }
            InstallerTextButton {
                id: removeButton
                text: Texts.remove
                callback: function () {
                    installerData.DeselectComponents(popup.indeciesToRemove)
                    popup.close()
                }
            }
        }
    }
}
