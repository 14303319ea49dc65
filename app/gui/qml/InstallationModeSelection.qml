import QtQuick 2.12
import QtQuick.Window 2.12
import "Constants"
import "KeyboardControl.js" as KeyboardControl

Item {
    id: selection
    signal eulaRequested
    signal customInstallationRequested
    signal recommendedInstallationRequested
    signal downloadOnlyRequested
    readonly property Item firstInFocus: checkbox
    readonly property Item lastInFocus: downloadOnly.visible ? downloadOnly : customizeButton
    readonly property bool isDownloadOnlyVisible: downloadOnly.visible
    readonly property int buttonWidth: Math.max(Sizes.buttonDefaultMinWidth, continueMetrics.width, customizeMetrics.width) + 2 * Sizes.smallMargin

    function getContentWidth() {
        return Math.max(licenceRow.width, subtitleMetrics.width + buttonWidth + 3 * Sizes.installationModeHMargin)
    }
    function getContentHeight() {
        return content.implicitHeight
    }
    function toggleEula() {
        installerData.EulaAccepted = !installerData.EulaAccepted
    }

    TextMetrics {
        id: continueMetrics
        font.family: Fonts.clear
        font.pointSize: Sizes.font.s
        font.bold: true
        text: Texts.continueButton
    }
    TextMetrics {
        id: subtitleMetrics
        font.family: Fonts.clearLight
        font.pointSize: Sizes.font.s
        text: Texts.recommendedInstallationSubtext
    }
    TextMetrics {
        id: customizeMetrics
        font: continueMetrics.font
        text: Texts.customizeButton
    }
    Connections {
        target: installerData
        function onEulaAcceptedChanged() {
            if (installerData.EulaAccepted && KeyboardControl.get(selection.Window.window))
                continueButton.forceActiveFocus()
        }
    }

    Column {
        id: content
        width: parent.width
        spacing: Sizes.minimumMargin
        Text {
            text: Texts.selectMode
            font.family: Fonts.clear
            font.pointSize: Sizes.font.xl
            font.bold: true
        }
        Row {
            id: licenceRow
            spacing: Sizes.minimumMargin / 2
            Image {
                id: checkbox
                source: installerData.EulaAccepted ? "qrc:/img/check-square-24x24.png" : "qrc:/img/square-24x24.png"
                activeFocusOnTab: true
                Accessible.role: Accessible.CheckBox
                Accessible.checkable: true
                Accessible.checked: installerData.EulaAccepted
                Accessible.name: AccessibleNames.iAcceptThe + " " + AccessibleNames.licenseAgreement
                onActiveFocusChanged: if (activeFocus)
                                          KeyboardControl.set(Window.window, true)
                Keys.onSpacePressed: selection.toggleEula()
                Keys.onReturnPressed: selection.toggleEula()
                Keys.onEnterPressed: selection.toggleEula()
                FocusIndicator {}
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: {
                        KeyboardControl.set(Window.window, false)
                        selection.toggleEula()
                    }
                }
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: Texts.iAcceptThe + " "
                font.family: Fonts.clearLight
                font.pointSize: Sizes.font.m
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: Texts.licenseAgreement
                font.family: Fonts.clearLight
                font.pointSize: Sizes.font.m
                color: Colors.link
                activeFocusOnTab: true
                Accessible.role: Accessible.Link
                Accessible.name: AccessibleNames.licenseAgreement
                Keys.onSpacePressed: selection.eulaRequested()
                Keys.onReturnPressed: selection.eulaRequested()
                Keys.onEnterPressed: selection.eulaRequested()
                FocusIndicator {}
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: {
                        KeyboardControl.set(Window.window, false)
                        selection.eulaRequested()
                    }
                }
            }
        }
        ModePanel {
            id: recommended
            width: parent.width
            title: Texts.recommendedInstallation
            subtitle: Texts.recommendedInstallationSubtext
            InstallerTextButton {
                id: continueButton
                anchors.right: parent.right
                anchors.rightMargin: Sizes.installationModeHMargin
                anchors.verticalCenter: parent.verticalCenter
                minWidth: selection.buttonWidth
                text: Texts.continueButton
                Accessible.name: AccessibleNames.continueButton
                enabled: installerData.EulaAccepted
                callback: function () {
                    selection.recommendedInstallationRequested()
                }
            }
        }
        ModePanel {
            width: parent.width
            title: Texts.customInstallation
            subtitle: Texts.customInstallationSubtext
            InstallerTextButton {
                id: customizeButton
                anchors.right: parent.right
                anchors.rightMargin: Sizes.installationModeHMargin
                anchors.verticalCenter: parent.verticalCenter
                minWidth: selection.buttonWidth
                isSecondaryAction: true
                text: Texts.customizeButton
                Accessible.name: AccessibleNames.customizeButton
                enabled: installerData.EulaAccepted
                callback: function () {
                    selection.customInstallationRequested()
                }
            }
        }
        Text {
            id: downloadOnly
            visible: !installerData.IsOfflineMode()
            text: Texts.downloadOnly
            font.family: Fonts.clearLight
            font.pointSize: Sizes.font.s
            color: Colors.link
            activeFocusOnTab: visible
            Accessible.role: Accessible.Link
            Accessible.name: AccessibleNames.downloadOnly
            Keys.onSpacePressed: selection.downloadOnlyRequested()
            Keys.onReturnPressed: selection.downloadOnlyRequested()
            Keys.onEnterPressed: selection.downloadOnlyRequested()
            FocusIndicator {}
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: {
                    KeyboardControl.set(Window.window, false)
                    selection.downloadOnlyRequested()
                }
            }
        }
    }
}
