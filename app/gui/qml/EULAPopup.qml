import QtQuick 2.12
import QtQuick.Window 2.12
import QtQuick.Controls 2.12
import "Constants"
import "KeyboardControl.js" as KeyboardControl

BasePopup {
    id: popup
    property string eulaText: installerData.GetEULAText()
    signal saveDialogRequested(bool show)

    onVisibleChanged: if (visible)
                          mouseHelper.RestoreCursor()
    onOpened: if (KeyboardControl.get(Window.window))
                  save.forceActiveFocus()
    onClosed: KeyboardControl.set(Window.window, true)
    Connections {
        target: installerData
        function onCurrentProductChanged() {
            popup.eulaText = installerData.GetEULAText()
        }
    }
    contentItem: Item {
        Text {
            id: title
            x: Sizes.smallMargin
            y: Sizes.smallMargin
            text: Texts.eulaTitle
            font.family: Fonts.clear
            font.pointSize: Sizes.font.l
            font.bold: true
        }
        InstallerScrollview {
            id: scroll
            anchors.top: title.bottom
            anchors.topMargin: Sizes.minimumMargin
            anchors.bottom: save.top
            anchors.bottomMargin: Sizes.minimumMargin
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.margins: Sizes.smallMargin
            ArbitraryHtmlText {
                width: scroll.viewport.width
                htmlText: popup.eulaText
                wrapMode: Text.Wrap
                font.family: Fonts.clearLight
                font.pointSize: Sizes.font.s
            }
        }
        InstallerTextButton {
            id: save
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: Sizes.smallMargin
            text: Texts.saveAs
            enabled: installerData.EULAProvided
            callback: function () {
                popup.saveDialogRequested(true)
            }
        }
        InstallerToolButton {
            anchors.right: parent.right
            anchors.top: parent.top
            iconSource: "qrc:/img/cross-16x16.png"
            Accessible.name: AccessibleNames.closeEula
            callback: function () {
                popup.close()
            }
        }
    }
}
