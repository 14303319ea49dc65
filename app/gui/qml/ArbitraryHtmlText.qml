import QtQuick 2.12
import "Constants"

// Rich text whose links take the link colour and open through the installer.
Text {
    property string htmlText: ""
    textFormat: Text.RichText
    text: "<style>a:link { color: %1; text-decoration: none; }</style>%2".arg(Colors.link).arg(htmlText)
    MouseArea {
        anchors.fill: parent
        acceptedButtons: parent.hoveredLink !== "" ? Qt.LeftButton : Qt.NoButton
        cursorShape: parent.hoveredLink !== "" ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: if (parent.hoveredLink !== "")
                       installerData.OpenExternalUrl(parent.hoveredLink)
    }
}
