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
        name: "ProgressAndFailure"
        when: windowShown

        Component {
            id: progressPage
            ProgressOverview {
                anchors.fill: parent
            }
        }
        Component {
            id: failurePage
            InstallationFail {
                anchors.fill: parent
            }
        }

        function init() {
            standIn.reset()
            installerData.CurrentMode = InstallMode.Install
        }

        function test_title_data() {
            return [
                { tag: "install", mode: InstallMode.Install, title: "Installation in progress", upper: true, lower: true, list: true },
                { tag: "modify", mode: InstallMode.Modify, title: "Modification in progress", upper: true, lower: true, list: true },
                { tag: "repair", mode: InstallMode.Repair, title: "Repair in progress", upper: true, lower: true, list: false },
                { tag: "remove", mode: InstallMode.Remove, title: "Removal in progress", upper: false, lower: true, list: false },
                { tag: "download", mode: InstallMode.Download, title: "Download in progress", upper: true, lower: true, list: false },
                { tag: "update", mode: InstallMode.Update, title: "Downloading product update", upper: true, lower: false, list: false },
                { tag: "other", mode: InstallMode.None, title: "UnknownMode", upper: true, lower: true, list: false }
            ]
        }

        function test_title(data) {
            installerData.CurrentMode = data.mode
            var page = createTemporaryObject(progressPage, root)
            waitForRendering(root)
            verify(Find.byText(page, data.title) !== null)
            var bars = []
            Find.item(page, function (item) {
                if (item.percentage !== undefined)
                    bars.push(item)
                return false
            })
            compare([bars[0].visible, bars[1].visible], [data.upper, data.lower])
            compare(Find.byText(page, "Sample Runtime") !== null, data.list)
        }

        function test_progressTexts_data() {
            return [
                { tag: "download", signal: "download", args: ["12 MB", "40 MB", "2 MB", 30], left: "Downloaded 12 MB of 40 MB", right: "2 MB/s", value: 30 },
                { tag: "download without speed", signal: "download", args: ["1 KB", "2 KB", "", 50], left: "Downloaded 1 KB of 2 KB", right: "", value: 50 },
                { tag: "checking", signal: "integrity", args: ["/tmp/c/payload.tar", 42], left: "Checking file integrity: /tmp/c/payload.tar...", right: "42%", value: 42 },
                { tag: "checked", signal: "integrity", args: ["/tmp/c/payload.tar", 100], left: "Integrity check complete", right: "100%", value: 100 }
            ]
        }

        function test_progressTexts(data) {
            var page = createTemporaryObject(progressPage, root)
            if (data.signal === "download")
                installerData.downloadProgressChanged(data.args[0], data.args[1], data.args[2], data.args[3])
            else
                installerData.integrityCheckProgressChanged(data.args[0], data.args[1])
            var upper = Find.item(page, function (item) {
                return item.percentage !== undefined
            })
            compare(upper.leftText, data.left)
            compare(upper.rightText, data.right)
            compare(upper.percentage, data.value)
        }

        function test_operationProgress() {
            var page = createTemporaryObject(progressPage, root)
            installerData.installationProgressChanged(66.6)
            installerData.installOperationMessageChanged("Copying files")
            verify(Find.byText(page, "67%") === null)
            verify(Find.byText(page, "66%") !== null)
            verify(Find.byText(page, "Copying files") !== null)
        }

        function test_failureLinksUseTheOneOpener_data() {
            return [
                { tag: "faqs", text: "FAQs", call: "OpenExternalUrl" },
                { tag: "guide", text: "Installation Guide", call: "OpenExternalUrl" },
                { tag: "forums", text: "Developer Forums", call: "OpenExternalUrl" },
                { tag: "log", text: "View log file", call: "OpenUserLog" }
            ]
        }

        function test_failureLinksUseTheOneOpener(data) {
            var page = createTemporaryObject(failurePage, root)
            verify(Find.byText(page, "Cannot write to /opt/sample.") !== null)
            waitForRendering(root)
            mouseClick(Find.byText(page, data.text))
            compare(installerData.callCount(data.call), 1)
        }
    }
}
