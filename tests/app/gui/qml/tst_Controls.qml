import QtQuick 2.12
import QtTest 1.2
import Tarvo.InstallerEnums 1.0
import "qrc:/qml"
import "Find.js" as Find

Item {
    id: root
    width: 800
    height: 600

    TestCase {
        id: testCase
        name: "Controls"
        when: windowShown

        Component {
            id: versionComponent
            InstallerVersion {}
        }
        Component {
            id: comboComponent
            InstallerCustomCombobox {}
        }
        Component {
            id: warningComponent
            GeneralWarningPopup {}
        }
        Component {
            id: exitComponent
            ExitConfirmationPopup {}
        }
        Component {
            id: scrollComponent
            InstallerScrollview {
                width: 200
                height: 200
                property alias contentRect: contentRect
                Rectangle {
                    id: contentRect
                    width: 100
                    height: 100
                }
            }
        }
        SignalSpy {
            id: activatedSpy
            signalName: "activated"
        }

        function init() {
            installerData.clearCalls()
            installerData.InstallActionInProgress = false
            installerData.RollbackAvailable = true
            installerData.CurrentMode = InstallMode.Install
        }

        function test_versionBlock_data() {
            return [
                { tag: "fits on one line", version: "1.0.0", space: 600, lines: 1, shown: true },
                { tag: "too long wraps", version: "2026.12.27.1234567890-build", space: 150, lines: 2, shown: true },
                { tag: "empty is hidden", version: "", space: 600, lines: 1, shown: false }
            ]
        }

        function test_versionBlock(data) {
            installerData.setAnswer("GetInstallerVersion", data.version)
            var block = createTemporaryObject(versionComponent, root, { availableSpace: data.space })
            compare(block.visible, data.shown)
            var name = Find.byText(block, "Software Installer")
            var number = Find.byText(block, " v." + data.version)
            verify(name && number)
            compare(number.y > name.y, data.lines === 2)
            installerData.setAnswer("GetInstallerVersion", "1.0.0")
        }

        function test_comboWithHeaderKeepsIt() {
            var combo = createTemporaryObject(comboComponent, root, { model: ["Repair", "Remove"], header: "More" })
            activatedSpy.target = combo
            activatedSpy.clear()
            mouseClick(combo)
            verify(combo.listOpen)
            keyClick(Qt.Key_Tab)
            keyClick(Qt.Key_Tab)
            keyClick(Qt.Key_Return)
            compare(activatedSpy.count, 1)
            compare(activatedSpy.signalArguments[0][0], 1)
            compare(combo.shownText, "More")
            verify(!combo.listOpen)
        }

        function test_comboTabWrapsAndEmptyConfirmPassesMinusOne() {
            var combo = createTemporaryObject(comboComponent, root, { model: ["1.0", "0.9", "0.8"], selectedItem: "0.9" })
            activatedSpy.target = combo
            activatedSpy.clear()
            compare(combo.shownText, "0.9")
            combo.forceActiveFocus()
            keyClick(Qt.Key_Space)
            verify(combo.listOpen)
            keyClick(Qt.Key_Return)
            compare(activatedSpy.signalArguments[0][0], -1)
            keyClick(Qt.Key_Space)
            for (var i = 0; i < 4; ++i)
                keyClick(Qt.Key_Tab)
            compare(combo.highlighted, 0)
            keyClick(Qt.Key_Return)
            compare(activatedSpy.signalArguments[1][0], 0)
            compare(combo.shownText, "1.0")
        }

        function test_warningPopupCopyButton_data() {
            return [{ tag: "copy off", copiable: false }, { tag: "copy on", copiable: true }]
        }

        function test_warningPopupCopyButton(data) {
            var popup = createTemporaryObject(warningComponent, root, { messageHeader: "Cannot open the link:", bodyText: "https://example.invalid", canCopyValue: data.copiable })
            popup.open()
            tryCompare(popup, "opened", true)
            verify(Find.byText(popup.contentItem, "Close").visible)
            compare(Find.byText(popup.contentItem, "Copy").visible, data.copiable)
        }

        function test_exitConfirmation_data() {
            return [
                { tag: "idle", inProgress: false, rollback: false, mode: InstallMode.Install, quit: true, back: "No, take me back", header: "Are you sure you want to quit the installer?" },
                { tag: "download without rollback", inProgress: true, rollback: false, mode: InstallMode.Download, quit: false, back: "Continue Downloading", header: "Are you sure you want to cancel the installation?" },
                { tag: "install with rollback", inProgress: true, rollback: true, mode: InstallMode.Install, quit: true, back: "Continue Installation", header: "Are you sure you want to cancel the installation?" }
            ]
        }

        function test_exitConfirmation(data) {
            installerData.InstallActionInProgress = data.inProgress
            installerData.RollbackAvailable = data.rollback
            installerData.CurrentMode = data.mode
            var popup = createTemporaryObject(exitComponent, root, { maxWidth: 600 })
            popup.open()
            tryCompare(popup, "opened", true)
            compare(popup.quitEnabled, data.quit)
            compare(popup.backText, data.back)
            verify(Find.byText(popup.contentItem, data.header) !== null)
        }

        function test_scrollToContentThatFitsDoesNotMove() {
            var view = createTemporaryObject(scrollComponent, root)
            view.scrollTo(50, 80, 60)
            verify(!view.scrollAnimation.running)
            compare(view.flickableItem.contentY, 0)
            view.contentRect.height = 1000
            view.scrollTo(0, 300, 40)
            tryCompare(view.flickableItem, "contentY", 140)
        }
    }
}
