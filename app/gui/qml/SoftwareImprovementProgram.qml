import QtQuick 2.12
import QtQuick.Controls 1.4
import Tarvo.InstallerEnums 1.0
import "Constants"

ContentBase {
    id: page
    readonly property string consentText: installerData.GetTSIPText()
    function firstItemInFocusChain() {
        return consent
    }
    function lastItemInFocusChain() {
        return noConsent
    }

    Steps {
        id: steps
        anchors.left: parent.left
        anchors.right: parent.right
    }
    Text {
        id: header
        anchors.top: steps.bottom
        anchors.topMargin: Sizes.midMargin
        text: Texts.softwareImprovementProgramHeader
        font.family: Fonts.clear
        font.pointSize: Sizes.font.x5l
    }
    InstallerScrollview {
        id: scroll
        anchors.top: header.bottom
        anchors.topMargin: Sizes.minimumMargin
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: answers.top
        anchors.bottomMargin: Sizes.minimumMargin
        ArbitraryHtmlText {
            width: scroll.viewport.width
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            htmlText: page.consentText
            font.family: Fonts.clearLight
            font.pointSize: Sizes.font.s
        }
    }
    ExclusiveGroup {
        id: group
    }
    Column {
        id: answers
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        spacing: Sizes.minimumMargin
        BoundRadioButton {
            id: consent
            text: Texts.iConsent
            Accessible.name: AccessibleNames.iConsent
            exclusiveGroup: group
            isChosen: installerData.TSIPConsentStatus === TSIPConsentStatus.Yes
            onChosen: installerData.TSIPConsentStatus = TSIPConsentStatus.Yes
        }
        BoundRadioButton {
            id: noConsent
            text: Texts.iDoNotConsent
            Accessible.name: AccessibleNames.iDoNotConsent
            exclusiveGroup: group
            isChosen: installerData.TSIPConsentStatus === TSIPConsentStatus.No
            onChosen: installerData.TSIPConsentStatus = TSIPConsentStatus.No
        }
    }
}
