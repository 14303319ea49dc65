import QtQuick 2.12
import QtQuick.Window 2.12
import "Constants"
import "KeyboardControl.js" as KeyboardControl

FooterBase {
    id: footer
    readonly property bool hasCriticals: installerData.CriticalPrerequisites.length > 0
    readonly property Item visibleButton: hasCriticals ? quit : next
    rightmostItem: visibleButton
    function init() {
        if (KeyboardControl.get(Window.window))
            visibleButton.forceActiveFocus()
    }
    function firstItemInFocusChain() {
        return visibleButton
    }
    function lastItemInFocusChain() {
        return visibleButton
    }

    InstallerTextButton {
        id: quit
        visible: footer.hasCriticals
        anchors.centerIn: parent
        text: Texts.quitButton
        Accessible.name: AccessibleNames.quitButton
        onActiveFocusChanged: if (activeFocus)
                                  KeyboardControl.set(Window.window, true)
        callback: function () {
            footer.quitRequested(true)
        }
    }
    InstallerIconButton {
        id: next
        visible: !footer.hasCriticals
        anchors.centerIn: parent
        iconSourceFile: "qrc:/img/arrow-right-24x24.png"
        accessibleName: AccessibleNames.forwardIconButton
        // When the checks end a Repair or Remove checklist the next page is the run itself.
        callback: function () {
            footer.nextPageRequested()
            if (installerData.DoPrerequisitesAllowInstallation())
                installerData.StartInstallation()
        }
    }
}
