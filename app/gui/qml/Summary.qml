import QtQuick 2.12
import QtQuick.Controls 1.4
import "Constants"

Item {
    id: summary
    readonly property var ideList: installerData.GetIDEIntegrationList()
    property var componentLines: []

    function refresh() {
        var view = installerData.CurrentProductTopLevelComponents
        var lines = []
        for (var row = 0; view && row < view.rowCount(); ++row)
            lines.push(Texts.summaryComponentListItem.arg(view.GetData(row, 257)).arg(view.GetData(row, 269)))
        componentLines = lines
    }
    Component.onCompleted: refresh()
    Connections {
        target: installerData
        function onCurrentProductChanged() {
            summary.refresh()
        }
    }

    Text {
        id: title
        text: Texts.summary
        font.family: Fonts.clear
        font.pointSize: Sizes.font.xl
        font.bold: true
    }
    Item {
        id: box
        anchors.top: title.bottom
        anchors.topMargin: Sizes.minimumMargin
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        DashedFrame {}

        Text {
            id: included
            x: Sizes.summaryBoxMargin
            y: Sizes.minimumMargin
            text: Texts.whatsIncluded
            Accessible.name: AccessibleNames.whatsIncluded + " " + summary.componentLines.join(" ")
            font.family: Fonts.clear
            font.pointSize: Sizes.font.m
            font.bold: true
        }
        ScrollView {
            anchors.top: included.bottom
            anchors.left: included.left
            anchors.bottom: separator.top
            width: box.width / 2 - Sizes.summaryBoxMargin
            horizontalScrollBarPolicy: Qt.ScrollBarAlwaysOff
            style: InstallerScrollbarStyle {}
            Column {
                Repeater {
                    model: summary.componentLines
                    delegate: Text {
                        width: box.width / 2 - 2 * Sizes.summaryBoxMargin
                        text: modelData
                        wrapMode: Text.Wrap
                        font.family: Fonts.clearLight
                        font.pointSize: Sizes.font.s
                    }
                }
            }
        }
        Text {
            id: ideTitle
            visible: summary.ideList.length > 0
            x: box.width / 2
            y: Sizes.minimumMargin
            text: Texts.canIntegrateWith
            font.family: Fonts.clear
            font.pointSize: Sizes.font.m
            font.bold: true
        }
        ScrollView {
            visible: ideTitle.visible
            anchors.top: ideTitle.bottom
            anchors.left: ideTitle.left
            anchors.right: parent.right
            anchors.bottom: separator.top
            horizontalScrollBarPolicy: Qt.ScrollBarAlwaysOff
            style: InstallerScrollbarStyle {}
            Column {
                Repeater {
                    model: summary.ideList
                    delegate: Text {
                        text: "\u2022 " + modelData
                        font.family: Fonts.clearLight
                        font.pointSize: Sizes.font.s
                    }
                }
            }
        }
        Rectangle {
            id: separator
            anchors.bottom: locationColumn.top
            anchors.bottomMargin: Sizes.minimumMargin
            x: Sizes.summaryBoxMargin
            width: box.width - 2 * Sizes.summaryBoxMargin
            height: Sizes.separatorWidth
            color: Colors.separator
        }
        Column {
            id: locationColumn
            x: Sizes.summaryBoxMargin
            anchors.bottom: parent.bottom
            anchors.bottomMargin: Sizes.minimumMargin
            width: box.width / 2 - Sizes.summaryBoxMargin
            Text {
                text: Texts.installationLocation
                Accessible.name: AccessibleNames.installationLocation + " " + installerData.InstallationLocation
                font.family: Fonts.clear
                font.pointSize: Sizes.font.m
                font.bold: true
            }
            Text {
                width: parent.width
                text: installerData.InstallationLocation
                wrapMode: Text.WrapAnywhere
                font.family: Fonts.clearLight
                font.pointSize: Sizes.font.s
            }
        }
        Column {
            id: spaceColumn
            anchors.right: parent.right
            anchors.rightMargin: Sizes.summaryBoxMargin
            anchors.bottom: parent.bottom
            anchors.bottomMargin: Sizes.minimumMargin
            readonly property string downloadLine: Texts.downloadSize + ": " + installerData.DownloadTotalSize
            readonly property string installationLine: Texts.installationSize + ": " + installerData.InstallationSize
            Text {
                text: Texts.requiredSpace
                Accessible.name: AccessibleNames.requiredSpace + (installerData.ZeroDownloadTotalSize ? "" : " " + spaceColumn.downloadLine) + " " + spaceColumn.installationLine
                font.family: Fonts.clear
                font.pointSize: Sizes.font.m
                font.bold: true
            }
            Text {
                visible: !installerData.ZeroDownloadTotalSize
                text: spaceColumn.downloadLine
                font.family: Fonts.clearLight
                font.pointSize: Sizes.font.s
            }
            Text {
                text: spaceColumn.installationLine
                font.family: Fonts.clearLight
                font.pointSize: Sizes.font.s
            }
        }
    }
}
