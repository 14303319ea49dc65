import QtQuick 2.12
import QtQuick.Window 2.12
import Tarvo.InstallerEnums 1.0
import "Constants"
import "KeyboardControl.js" as KeyboardControl

FooterBase {
    id: footer
    readonly property bool hasCriticals: installerData.CriticalPrerequisites.length > 0
    property bool allowsInstallation: installerData.DoPrerequisitesAllowInstallation()
    readonly property Item forward: allowsInstallation ? startButton : nextButton
    readonly property Item defaultItem: forward.enabled ? forward : refresh
    rightmostItem: forward

    function modeWord() {
        switch (installerData.CurrentMode) {
        case InstallMode.Install: return Texts.actions.install
        case InstallMode.Modify: return Texts.actions.modify
        case InstallMode.Repair: return Texts.actions.repair
        case InstallMode.Remove: return Texts.actions.remove
        }
        return ""
    }
    function accessibleModeWord() {
        switch (installerData.CurrentMode) {
        case InstallMode.Install: return AccessibleNames.actions.install
        case InstallMode.Modify: return AccessibleNames.actions.modify
        case InstallMode.Repair: return AccessibleNames.actions.repair
        case InstallMode.Remove: return AccessibleNames.actions.remove
        }
        return ""
    }
    function init() {
        if (KeyboardControl.get(Window.window))
            defaultItem.forceActiveFocus()
    }
    function firstItemInFocusChain() {
        return back
    }
    function lastItemInFocusChain() {
        return defaultItem
    }

    Connections {
        target: installerData
        function onPrerequisitesCheckSucceeded() {
            refresh.turning = false
        }
        function onPrerequisitesCheckFailed(afterLoadingPrerequisitesIncluded) {
            refresh.turning = false
        }
        function onPrerequisitesChanged() {
            footer.allowsInstallation = installerData.DoPrerequisitesAllowInstallation()
        }
    }

    BackButton {
        id: back
        callback: function () {
            footer.currentPageRequested()
        }
        KeyNavigation.tab: refresh.visible ? refresh : footer.forward
    }
    InstallerIconButton {
        id: refresh
        property bool turning: false
        anchors.centerIn: parent
        visible: footer.hasCriticals
        iconSourceFile: "qrc:/img/refresh-24x24.png"
        accessibleName: AccessibleNames.refreshIconButton
        KeyNavigation.tab: footer.forward.enabled ? footer.forward : back
        callback: function () {
            turning = true
            installerData.RecheckPrerequisites()
        }
        RotationAnimation {
            target: refresh
            property: "iconRotation"
            running: refresh.turning
            from: 0
            to: 360
            duration: 1000
            loops: Animation.Infinite
        }
    }
    InstallerIconButton {
        id: nextButton
        visible: !footer.allowsInstallation
        anchors.left: parent.horizontalCenter
        anchors.leftMargin: Sizes.buttonHeight / 2 + Sizes.minimumMargin
        anchors.verticalCenter: parent.verticalCenter
        iconSourceFile: "qrc:/img/arrow-right-24x24.png"
        accessibleName: AccessibleNames.forwardIconButton
        enabled: !footer.hasCriticals
        callback: function () {
            footer.nextPageRequested()
        }
    }
    InstallerTextButton {
        id: startButton
        visible: footer.allowsInstallation
        anchors.left: parent.horizontalCenter
        anchors.leftMargin: Sizes.buttonHeight / 2 + Sizes.minimumMargin
        anchors.verticalCenter: parent.verticalCenter
        iconSourceFile: "qrc:/img/arrow-right-24x24.png"
        text: footer.modeWord()
        Accessible.name: footer.accessibleModeWord()
        enabled: !footer.hasCriticals
        callback: function () {
            footer.nextPageRequested()
            installerData.StartInstallation()
        }
    }
}
