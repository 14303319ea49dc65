import QtQuick 2.12
import QtQuick.Window 2.12
import QtQuick.Controls 2.12
import "Constants"
import "KeyboardControl.js" as KeyboardControl

BasePopup {
    id: popup
    property string headerText: ""
    property string accessibleHeaderText: ""
    property string details: ""
    property string accessibleDetails: ""
    property string confirmText: ""
    property string accessibleConfirmText: ""
    property var confirmCallback: null

    onOpened: if (KeyboardControl.get(Window.window))
                  confirm.forceActiveFocus()
    contentItem: Column {
        Column {
            padding: Sizes.smallMargin
            spacing: Sizes.minimumMargin
            Text {
                width: popup.maxWidth - 2 * Sizes.smallMargin
                text: popup.headerText
                Accessible.name: popup.accessibleHeaderText
                font.family: Fonts.clear
                font.pointSize: Sizes.font.l
                font.bold: true
                color: Colors.blue
                wrapMode: Text.Wrap
            }
            Text {
                visible: popup.details !== ""
                text: popup.details
                Accessible.name: popup.accessibleDetails
                font.family: Fonts.clearLight
                font.pointSize: Sizes.font.xs
            }
        }
        PopupButtonBar {
            width: popup.maxWidth
            InstallerTextButton {
                id: cancel
                text: Texts.cancelButton
                isSecondaryAction: true
                KeyNavigation.tab: confirm
                callback: function () {
                    popup.close()
                }
            }
            InstallerTextButton {
                id: confirm
                text: popup.confirmText
                Accessible.name: popup.accessibleConfirmText
                KeyNavigation.tab: cancel
                callback: function () {
                    if (popup.confirmCallback)
                        popup.confirmCallback()
                    popup.close()
                }
            }
        }
    }
}
