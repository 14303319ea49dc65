import QtQuick 2.12
import QtTest 1.2
import Tarvo.InstallerEnums 1.0
import "qrc:/qml"
import "Find.js" as Find

Item {
    id: root
    width: 1200
    height: 700

    TestCase {
        id: testCase
        name: "ComponentTiles"
        when: windowShown

        Component {
            id: layoutComponent
            ComponentsLayout {
                width: 1200
            }
        }
        Component {
            id: selectorComponent
            ToolSelector {
                anchors.fill: parent
            }
        }

        readonly property var view: installerData.CurrentProductTopLevelComponents

        SignalSpy {
            id: focusSpy
            signalName: "focusAt"
        }

        function init() {
            standIn.reset()
            installerData.CurrentMode = InstallMode.Install
        }

        // The tile of a row, as the layout builds it.
        function makeTile(row) {
            var layout = createTemporaryObject(layoutComponent, root)
            return layout.tiles[row]
        }

        function test_checkBoxRule_data() {
            return [
                { tag: "selected asks to deselect", row: 0, required: false, disabled: false, image: "qrc:/img/check-square-24x24.png", call: "TryDeselectComponentByIndexInProduct" },
                { tag: "unselected asks to select", row: 1, required: false, disabled: false, image: "qrc:/img/square-24x24.png", call: "SelectComponentByIndexInProduct" },
                { tag: "required ignores clicks", row: 0, required: true, disabled: false, image: "qrc:/img/check-square-disabled-24x24.png", call: "" },
                { tag: "disabled ignores clicks", row: 0, required: false, disabled: true, image: "qrc:/img/warning-24x24.png", call: "" }
            ]
        }

        function test_checkBoxRule(data) {
            view.setValue(data.row, 268, data.required)
            installerData.setAnswer("IsComponentDisabled", [data.disabled, false])
            installerData.setAnswer("GetComponentDisabledReasonBrief", ["a missing library", ""])
            var tile = makeTile(data.row)
            var checkbox = Find.bySource(tile, data.image)
            verify(checkbox !== null, "check box image " + data.image)
            installerData.clearCalls()
            mouseClick(checkbox)
            var calls = ["TryDeselectComponentByIndexInProduct", "SelectComponentByIndexInProduct"]
            for (var i = 0; i < calls.length; ++i)
                compare(installerData.callCount(calls[i]), calls[i] === data.call ? 1 : 0, calls[i])
            if (data.call !== "")
                compare(installerData.lastArguments(data.call), [data.row])
            // The tick follows the presenter, never the click.
            compare(tile.selected, !data.disabled && data.row === 0)
            compare(Find.byText(tile, "This component cannot be installed due to a missing library") !== null && tile.disabled, data.disabled)
            compare(String(tile.border.color), data.disabled ? "#ec1b24" : (tile.selected ? "#00aeef" : "#d8d8d8"))
        }

        function test_status_data() {
            return [
                { tag: "installed kept", installed: true, upgrades: [], selected: true, text: "Installed", image: "qrc:/img/package-installed-32x32.png" },
                { tag: "installed dropped", installed: true, upgrades: [], selected: false, text: "Will be uninstalled", image: "qrc:/img/package-uninstall-32x32.png" },
                { tag: "upgrade chosen", installed: false, upgrades: ["1.0", "1.5"], selected: true, text: "Will be upgraded", image: "qrc:/img/package-replace-32x32.png" },
                { tag: "upgrade not chosen", installed: false, upgrades: ["1.0"], selected: false, text: "", image: "" },
                { tag: "new", installed: false, upgrades: [], selected: true, text: "", image: "" }
            ]
        }

        function test_status(data) {
            view.setValue(0, 263, data.selected)
            installerData.setAnswer("IsComponentInstalled", [data.installed])
            installerData.setAnswer("GetUpgradedComponentVersions", { "Sample Compiler": data.upgrades })
            var tile = makeTile(0)
            compare(tile.statusText, data.text)
            compare(tile.statusImage, data.image)
            tile.open = true
            waitForRendering(root)
            var note = Find.item(tile, function (item) {
                return item.text !== undefined && String(item.text).indexOf("upgraded to the latest version") >= 0
            })
            compare(note !== null && note.parent.visible, data.text === "Will be upgraded")
            if (data.text === "Will be upgraded")
                verify(note.text.indexOf("<li>1.0</li><li>1.5</li>") >= 0)
        }

        function test_selectionSignalsRefreshTheTile() {
            var tile = makeTile(1)
            compare(tile.properties, "2.1.0")
            view.setValue(1, 263, true)
            installerData.componentsSelectionChanged()
            compare(tile.selected, true)
            installerData.componentsSizesChanged()
            compare(tile.properties, "2.1.0 | 15 MB")
            installerData.CurrentMode = InstallMode.Download
            compare(makeTile(1).properties, "2.1.0 | 9 MB")
        }

        function test_dependencyRowsCallWithTheTileRow() {
            var tile = makeTile(0)
            tile.open = true
            waitForRendering(root)
            var debugger_ = Find.byText(tile, "Sample Debugger")
            verify(debugger_ !== null)
            installerData.setAnswer("IsComponentSelected", false)
            installerData.componentsSelectionChanged()
            mouseClick(debugger_)
            compare(installerData.callCount("SelectComponentByData"), 1)
            compare(installerData.lastArguments("SelectComponentByData")[1], [0])
            // A required dependency is shown but cannot be switched.
            mouseClick(Find.byText(tile, "Sample Runtime"))
            compare(installerData.callCount("TryDeselectComponentByData") + installerData.callCount("SelectComponentByData"), 1)
        }

        function test_focusedTileIsShownAgainWhenTheHeightChanges() {
            var layout = createTemporaryObject(layoutComponent, root)
            focusSpy.target = layout
            layout.tiles[1].firstInFocus.forceActiveFocus()
            focusSpy.clear()
            layout.setOpen(0, true)
            waitForRendering(root)
            verify(focusSpy.count > 0)
        }

        function test_expandAllThenCollapseAll() {
            var selector = createTemporaryObject(selectorComponent, root)
            var control = Find.byText(selector, "+ Expand all")
            verify(control !== null && control.visible)
            mouseClick(control)
            compare(control.text, "- Collapse all")
            var layout = Find.item(selector, function (item) {
                return item.openViews !== undefined
            })
            compare(layout.openViews.length, 2)
            mouseClick(control)
            compare(control.text, "+ Expand all")
            compare(layout.openViews.length, 0)
        }
    }
}
