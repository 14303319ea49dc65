import QtQuick 2.12
import QtQuick.Controls 1.4
import "Constants"

ContentBase {
    id: page
    readonly property var userErrors: installerData.GetUserErrors()
    function firstItemInFocusChain() {
        return faqs
    }
    function lastItemInFocusChain() {
        return viewLog
    }

    Rectangle {
        id: panel
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: parent.width * 0.4
        color: Colors.installationFailBackground
        Column {
            anchors.fill: parent
            anchors.margins: Sizes.smallMargin
            spacing: Sizes.minimumMargin
            Text {
                width: parent.width
                wrapMode: Text.Wrap
                text: Texts.unableToCompleteInstallation
                color: Colors.buttonText
                font.family: Fonts.clear
                font.pointSize: Sizes.font.x5l
            }
            Text {
                width: parent.width
                wrapMode: Text.Wrap
                text: Texts.closeAndRelaunchTheInstaller
                color: Colors.buttonText
                font.family: Fonts.clearLight
                font.pointSize: Sizes.font.l
            }
            Text {
                text: Texts.forHelpSee
                color: Colors.buttonText
                font.family: Fonts.clear
                font.pointSize: Sizes.font.m
                font.bold: true
            }
            HelpLink {
                id: faqs
                text: Texts.faqs
                Accessible.name: AccessibleNames.faqs
                url: installerData.FAQsLink
                KeyNavigation.tab: guide
            }
            HelpLink {
                id: guide
                text: Texts.installationGuide
                Accessible.name: AccessibleNames.installationGuide
                url: installerData.InstallationGuideLink
                KeyNavigation.tab: forums
            }
            HelpLink {
                id: forums
                text: Texts.developerForums
                Accessible.name: AccessibleNames.developerForums
                url: installerData.GeneralDeveloperForumPage
                KeyNavigation.tab: viewLog
            }
        }
    }
    InstallerScrollview {
        id: errors
        anchors.left: panel.right
        anchors.leftMargin: Sizes.smallMargin
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: viewLog.top
        anchors.bottomMargin: Sizes.minimumMargin
        Column {
            Repeater {
                model: page.userErrors
                delegate: Text {
                    width: errors.viewport.width
                    wrapMode: Text.Wrap
                    text: modelData
                    font.family: Fonts.clearLight
                    font.pointSize: Sizes.font.s
                }
            }
        }
    }
    LinkText {
        id: viewLog
        anchors.left: errors.left
        anchors.bottom: parent.bottom
        text: Texts.viewLog
        Accessible.name: AccessibleNames.viewLog
        onActivated: installerData.OpenUserLog(installerData.CurrentProduct)
    }
}
