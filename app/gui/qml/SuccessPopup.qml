import QtQuick 2.12
import QtQuick.Window 2.12
import QtQuick.Controls 2.12
import Tarvo.InstallerEnums 1.0
import "Constants"
import "KeyboardControl.js" as KeyboardControl

BasePopup {
    id: popup
    property string headerText: ""
    property string accessibleHeaderText: headerText
    property string productText: ""
    property string footerText: ""
    property string buttonText: ""
    property var closeHandler: null
    readonly property string infoLink: installerData.CurrentMode === InstallMode.Install && installerData.CurrentProduct ? String(installerData.GetInfoLink(installerData.CurrentProduct)) : ""
    signal warningEncountered(string header, string body)

    onOpened: {
        if (KeyboardControl.get(Window.window))
            (guide.visible ? guide : functional).forceActiveFocus()
    }
    onClosed: if (closeHandler)
                  closeHandler()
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
                wrapMode: Text.Wrap
            }
            Row {
                spacing: Sizes.minimumMargin
                Image {
                    source: "qrc:/img/check-24x24.png"
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: popup.productText
                    font.family: Fonts.clear
                    font.pointSize: Sizes.font.m
                    font.bold: true
                }
            }
            Text {
                visible: popup.footerText !== ""
                text: popup.footerText
                font.family: Fonts.clearLight
                font.pointSize: Sizes.font.s
            }
        }
        PopupButtonBar {
            width: popup.maxWidth
            InstallerTextButton {
                id: functional
                text: popup.buttonText
                isSecondaryAction: guide.visible
                callback: function () {
                    popup.close()
                }
            }
            InstallerTextButton {
                id: guide
                visible: popup.infoLink !== ""
                text: Texts.getStartedButton
                callback: function () {
                    mouseHelper.OverrideCursor(Qt.WaitCursor)
                    if (!installerData.OpenExternalUrl(popup.infoLink))
                        popup.warningEncountered(Texts.cannotOpenUrl, popup.infoLink)
                    mouseHelper.RestoreCursor()
                }
            }
        }
    }
}
