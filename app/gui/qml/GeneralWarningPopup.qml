import QtQuick 2.12
import QtQuick.Window 2.12
import QtQuick.Controls 2.12
import "Constants"
import "KeyboardControl.js" as KeyboardControl

BasePopup {
    id: popup
    property string messageHeader: ""
    property string accessibleMessageHeader: messageHeader
    property string bodyText: ""
    property bool canCopyValue: false

    onOpened: if (KeyboardControl.get(Window.window))
                  closeButton.forceActiveFocus()
    contentItem: Column {
        padding: Sizes.smallMargin
        spacing: Sizes.minimumMargin
        Text {
            width: popup.maxWidth - 2 * Sizes.smallMargin
            text: popup.messageHeader
            Accessible.name: popup.accessibleMessageHeader
            font.family: Fonts.clearLight
            font.pointSize: Sizes.font.xs
            wrapMode: Text.Wrap
        }
        Row {
            spacing: Sizes.minimumMargin
            Image {
                source: "qrc:/img/warning-24x24.png"
            }
            TextEdit {
                id: body
                width: popup.maxWidth - 2 * Sizes.smallMargin - 24 - Sizes.minimumMargin
                text: popup.bodyText
                readOnly: true
                selectByMouse: true
                font.family: Fonts.clear
                font.pointSize: Sizes.font.s
                font.bold: true
                wrapMode: TextEdit.Wrap
            }
        }
        Row {
            anchors.right: parent.right
            anchors.rightMargin: Sizes.smallMargin
            spacing: Sizes.minimumMargin
            InstallerTextButton {
                visible: popup.canCopyValue
                text: Texts.copy
                Accessible.name: AccessibleNames.copy
                isSecondaryAction: true
                callback: function () {
                    body.selectAll()
                    body.copy()
                    body.deselect()
                }
            }
            InstallerTextButton {
                id: closeButton
                text: Texts.close
                callback: function () {
                    popup.close()
                }
            }
        }
    }
}
