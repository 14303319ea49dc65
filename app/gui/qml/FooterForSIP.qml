import QtQuick 2.12
import QtQuick.Window 2.12
import Tarvo.InstallerEnums 1.0
import "Constants"
import "KeyboardControl.js" as KeyboardControl

FooterBase {
    id: footer
    showLocation: true
    function firstItemInFocusChain() {
        return locationCanChange && changeItem.visible ? changeItem : back
    }
    function lastItemInFocusChain() {
        return install.enabled ? install : back
    }
    Connections {
        target: installerData
        function onTsipConsentStatusChanged() {
            if (installerData.TSIPConsentStatus !== TSIPConsentStatus.Unknown && KeyboardControl.get(footer.Window.window))
                install.forceActiveFocus()
        }
    }

    BackButton {
        id: back
        callback: function () {
            footer.previousPageRequested()
        }
    }
    InstallerTextButton {
        id: install
        anchors.left: parent.horizontalCenter
        anchors.leftMargin: Sizes.buttonHeight / 2 + Sizes.minimumMargin
        anchors.verticalCenter: parent.verticalCenter
        text: Texts.installButton
        Accessible.name: AccessibleNames.installButton
        iconSourceFile: "qrc:/img/arrow-right-24x24.png"
        enabled: installerData.TSIPConsentStatus !== TSIPConsentStatus.Unknown
        callback: function () {
            installerData.CheckPrerequisitesBeforeInstall()
        }
    }
}
