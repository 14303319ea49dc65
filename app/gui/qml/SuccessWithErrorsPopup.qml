import QtQuick 2.12
import QtQuick.Window 2.12
import QtQuick.Controls 2.12
import Tarvo.InstallerEnums 1.0
import "Constants"
import "KeyboardControl.js" as KeyboardControl

BasePopup {
    id: popup
    property string headerText: ""
    property string productText: ""
    readonly property string infoLink: installerData.CurrentMode === InstallMode.Install && installerData.CurrentProduct ? String(installerData.GetInfoLink(installerData.CurrentProduct)) : ""
    signal dashboardRequested

    closePolicy: Popup.NoAutoClose
    onOpened: if (KeyboardControl.get(Window.window))
                  viewLog.forceActiveFocus()
    contentItem: Column {
        Column {
            padding: Sizes.smallMargin
            spacing: Sizes.minimumMargin
            Text {
                width: popup.maxWidth - 2 * Sizes.smallMargin
                text: popup.headerText
                font.family: Fonts.clear
                font.pointSize: Sizes.font.l
                wrapMode: Text.Wrap
            }
            Row {
                spacing: Sizes.minimumMargin
                Image {
                    source: "qrc:/img/warning-24x24.png"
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
                width: popup.maxWidth - 2 * Sizes.smallMargin
                text: Texts.successWithErrorsText
                font.family: Fonts.clear
                font.pointSize: Sizes.font.s
                font.bold: true
                color: Colors.warning
                wrapMode: Text.Wrap
            }
        }
        PopupButtonBar {
            width: popup.maxWidth
            InstallerTextButton {
                id: dashboard
                text: Texts.goToInstalledProducts
                isSecondaryAction: true
                KeyNavigation.tab: viewLog
                callback: function () {
                    popup.close()
                    popup.dashboardRequested()
                }
            }
            InstallerTextButton {
                visible: popup.infoLink !== ""
                text: Texts.getStartedButton
                isSecondaryAction: true
                callback: function () {
                    installerData.OpenExternalUrl(popup.infoLink)
                }
            }
            InstallerTextButton {
                id: viewLog
                text: Texts.viewLog
                KeyNavigation.tab: dashboard
                callback: function () {
                    installerData.OpenUserLog(installerData.CurrentProduct)
                }
            }
        }
    }
}
