import "Constants"
import QtQuick 2.12
import QtQuick.Controls 2.12

BasePopup {
    id: popup

    property string dialogHeader: ""
    property string dialogText: ""
    property alias inputText: field.text
    property string buttonText: ""
    property var buttonCallback: null

    onOpened: field.forceActiveFocus()

    contentItem: Item {
        implicitWidth: column.implicitWidth
        implicitHeight: column.implicitHeight

        Column {
            id: column

            padding: Sizes.smallMargin
            spacing: Sizes.minimumMargin

            Text {
                width: popup.maxWidth - 2 * Sizes.smallMargin
                horizontalAlignment: Text.AlignHCenter
                text: popup.dialogHeader
                font.family: Fonts.clear
                font.pointSize: Sizes.font.m
            }

            Text {
                text: popup.dialogText
                font.family: Fonts.clearLight
                font.pointSize: Sizes.font.xs
            }

            TextField {
                id: field

                width: popup.maxWidth - 2 * Sizes.smallMargin
                font.family: Fonts.clearLight
                font.pointSize: Sizes.font.xs
                color: Colors.text
                selectByMouse: true
                Keys.onReturnPressed: button.activate()
                Keys.onEnterPressed: button.activate()
            }

            InstallerTextButton {
                id: button

                anchors.horizontalCenter: parent.horizontalCenter
                text: popup.buttonText
                callback: function() {
                    if (popup.buttonCallback)
                        popup.buttonCallback();

                }
            }

        }

        InstallerToolButton {
            anchors.right: parent.right
            anchors.top: parent.top
            iconSource: "qrc:/img/cross-16x16.png"
            Accessible.name: AccessibleNames.closeChangeDir
            callback: function() {
                popup.close();
            }
        }

    }

}
