import QtQuick 2.12
import QtQuick.Window 2.12
import QtQuick.Controls 2.12
import "Constants"
import "KeyboardControl.js" as KeyboardControl

BasePopup {
    id: popup
    property string bodyText: ""
    property bool quitAllowed: true
    signal quitRequested
    signal retryRequested

    closePolicy: Popup.NoAutoClose
    onOpened: if (KeyboardControl.get(Window.window))
                  retry.forceActiveFocus()
    contentItem: Column {
        Column {
            padding: Sizes.smallMargin
            spacing: Sizes.minimumMargin
            Text {
                text: Texts.failedToDownloadFile
                font.family: Fonts.clear
                font.pointSize: Sizes.font.l
            }
            Row {
                spacing: Sizes.minimumMargin
                Image {
                    source: "qrc:/img/warning-24x24.png"
                }
                Text {
                    width: popup.maxWidth - 3 * Sizes.smallMargin - 24
                    text: popup.bodyText
                    font.family: Fonts.clear
                    font.pointSize: Sizes.font.s
                    font.bold: true
                    wrapMode: Text.Wrap
                    maximumLineCount: 3
                    elide: Text.ElideMiddle
                }
            }
        }
        PopupButtonBar {
            width: popup.maxWidth
            InstallerTextButton {
                visible: popup.quitAllowed
                text: Texts.quitButton
                isSecondaryAction: true
                callback: function () {
                    popup.close()
                    popup.quitRequested()
                }
            }
            InstallerTextButton {
                id: retry
                text: Texts.retryButton
                callback: function () {
                    popup.close()
                    popup.retryRequested()
                }
            }
        }
    }
}
