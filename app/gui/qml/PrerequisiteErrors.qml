import QtQuick 2.12
import "Constants"

ContentBase {
    id: errors
    property var criticals: installerData.CriticalPrerequisites
    property var warnings: installerData.WarningPrerequisites

    Connections {
        target: installerData
        function onPrerequisitesChanged() {
            errors.criticals = installerData.CriticalPrerequisites
            errors.warnings = installerData.WarningPrerequisites
        }
    }

    InstallerScrollview {
        id: scroll
        anchors.fill: parent
        Column {
            width: scroll.viewport.width
            spacing: Sizes.minimumMargin
            MessageList {
                width: parent.width
                heading: Texts.criticalsHeader
                accessibleHeading: AccessibleNames.criticalsHeader
                headingColor: Colors.warning
                messages: errors.criticals
            }
            MessageList {
                width: parent.width
                heading: Texts.warningsHeader
                accessibleHeading: AccessibleNames.warningsHeader
                headingColor: Colors.text
                messages: errors.warnings
            }
        }
    }
}
