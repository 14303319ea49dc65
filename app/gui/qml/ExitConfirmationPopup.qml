import QtQuick 2.12
import QtQuick.Window 2.12
import QtQuick.Controls 2.12
import Tarvo.InstallerEnums 1.0
import "Constants"
import "KeyboardControl.js" as KeyboardControl

BasePopup {
    id: popup
    signal confirmed
    readonly property bool inProgress: installerData.InstallActionInProgress
    readonly property alias quitEnabled: quitButton.enabled
    readonly property alias backText: backButton.text

    onOpened: if (KeyboardControl.get(Window.window))
                  quitButton.forceActiveFocus()
    contentItem: Column {
        Column {
            padding: Sizes.smallMargin
            spacing: Sizes.minimumMargin
            Text {
                width: popup.maxWidth - 2 * Sizes.smallMargin
                text: popup.inProgress ? Texts.cancelConfirmationHeader : Texts.exitConfirmationHeader
                font.family: Fonts.clear
                font.pointSize: Sizes.font.l
                font.bold: true
                color: Colors.blue
                wrapMode: Text.Wrap
            }
            Text {
                visible: popup.inProgress
                text: Texts.cancelConfirmationDetails
                font.family: Fonts.clearLight
                font.pointSize: Sizes.font.xs
            }
        }
        Rectangle {
            width: popup.maxWidth
            height: buttons.height + 2 * Sizes.minimumMargin
            color: Colors.header
            Row {
                id: buttons
                anchors.right: parent.right
                anchors.rightMargin: Sizes.smallMargin
                anchors.verticalCenter: parent.verticalCenter
                spacing: Sizes.minimumMargin
                InstallerTextButton {
                    id: backButton
                    isSecondaryAction: true
                    text: !popup.inProgress ? Texts.cancelExit : (installerData.CurrentMode === InstallMode.Download ? Texts.continueDownload : Texts.continueInstallation)
                    Accessible.name: popup.inProgress ? AccessibleNames.continueInstallation : AccessibleNames.cancelExit
                    callback: function () {
                        popup.close()
                    }
                }
                InstallerTextButton {
                    id: quitButton
                    text: Texts.quitButton
                    enabled: installerData.RollbackAvailable || !popup.inProgress
                    callback: function () {
                        popup.confirmed()
                        popup.close()
                    }
                }
            }
        }
    }
}
