import QtQuick 2.12
import QtTest 1.2
import Tarvo.InstallerEnums 1.0
import "qrc:/qml"
import "Find.js" as Find

Item {
    id: root
    width: 1200
    height: 600

    TestCase {
        id: testCase
        name: "Dashboard"
        when: windowShown

        Component {
            id: pageComponent
            ProductsOverview {
                anchors.fill: parent
            }
        }
        SignalSpy {
            id: actionSpy
            signalName: "actionRequested"
        }
        SignalSpy {
            id: warningSpy
            signalName: "warningEncountered"
        }

        function init() {
            standIn.reset()
            installerData.ProductUpdatesCheckInProgress = false
        }
        function makePage() {
            var page = createTemporaryObject(pageComponent, root)
            page.init()
            actionSpy.target = page
            warningSpy.target = page
            actionSpy.clear()
            warningSpy.clear()
            waitForRendering(root)
            return page
        }

        function test_openingStartsAnUpdateCheck() {
            makePage()
            compare(installerData.callCount("SetActionFromDashboard"), 1)
            compare(installerData.ProductUpdatesCheckInProgress, true)
        }

        function test_moreChoices_data() {
            return [
                { tag: "online", offline: false, entries: ["Repair", "Remove", "Download Only"] },
                { tag: "offline", offline: true, entries: ["Repair", "Remove"] }
            ]
        }

        function test_moreChoices(data) {
            installerData.setAnswer("IsOfflineMode", data.offline)
            var page = makePage()
            var more = Find.item(page, function (item) {
                return item.header === "More"
            })
            compare(more.model.map(function (entry) {
                return entry.Text
            }), data.entries)
            more.activated(1)
            compare(actionSpy.count, 1)
            compare(actionSpy.signalArguments[0][0], "product action")
            compare(actionSpy.signalArguments[0][1].action, InstallMode.Remove)
        }

        function test_versionChoiceRefiltersTheRow() {
            var page = makePage()
            var chooser = Find.item(page, function (item) {
                return item.selectedItem !== undefined && item.header === ""
            })
            compare(chooser.shownText, "1.0.0")
            chooser.activated(1)
            compare(installerData.InstalledProducts.versionsSet, ["0:0.9.0"])
        }

        function test_linkThatCannotOpenWarns_data() {
            return [{ tag: "opened", opened: true, warnings: 0 }, { tag: "refused", opened: false, warnings: 1 }]
        }

        function test_linkThatCannotOpenWarns(data) {
            installerData.setAnswer("OpenExternalUrl", data.opened)
            var page = makePage()
            mouseClick(Find.byText(page, "Release Notes"))
            compare(installerData.lastArguments("OpenExternalUrl"), ["https://example.invalid/notes"])
            compare(warningSpy.count, data.warnings)
            if (data.warnings)
                compare([warningSpy.signalArguments[0][0], warningSpy.signalArguments[0][1], warningSpy.signalArguments[0][2]], ["Cannot open the link:", "https://example.invalid/notes", true])
            compare(installerExecutor.cursorOverrides, 0)
        }

        function test_updatePanel() {
            var page = makePage()
            mouseClick(Find.byText(page, "Update Available"))
            var message = Find.byText(page, "The latest version of this product is available.")
            verify(message !== null && message.visible)
            verify(Find.byText(page, "1.1.0").visible)
            mouseClick(Find.byText(page, "Install"))
            compare(installerData.callCount("DownloadProductUpdate"), 1)
        }

        function test_noProducts() {
            installerData.InstalledProducts.clearRows()
            var page = makePage()
            verify(Find.byText(page, "No products are installed").visible)
            compare(page.firstItemInFocusChain(), null)
        }
    }
}
