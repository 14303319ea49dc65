import QtQuick 2.12
import QtTest 1.2
import Tarvo.InstallerEnums 1.0
import "qrc:/qml"
import "Find.js" as Find

Item {
    id: root
    width: 1100
    height: 640

    TestCase {
        id: testCase
        name: "WelcomePage"
        when: windowShown

        Component {
            id: pageComponent
            WelcomePage {
                anchors.fill: parent
            }
        }
        SignalSpy {
            id: nextSpy
            signalName: "nextPageRequested"
        }

        function init() {
            installerData.clearCalls()
            installerData.EulaAccepted = false
            installerData.CurrentMode = InstallMode.None
            installerData.setAnswer("IsOfflineMode", false)
        }

        function makePage() {
            var page = createTemporaryObject(pageComponent, root)
            nextSpy.target = page
            nextSpy.clear()
            return page
        }

        function test_licenceTickEnablesTheModes() {
            var page = makePage()
            var continueButton = Find.byText(page, "Continue")
            var customize = Find.byText(page, "Customize")
            verify(!continueButton.enabled && !customize.enabled)
            mouseClick(Find.bySource(page, "qrc:/img/square-24x24.png"))
            compare(installerData.EulaAccepted, true)
            verify(continueButton.enabled && customize.enabled)
            verify(Find.bySource(page, "qrc:/img/check-square-24x24.png") !== null)
        }

        function test_modeChoices_data() {
            return [
                { tag: "recommended", button: "Continue", mode: InstallMode.Install, custom: false, next: 0, check: 1 },
                { tag: "custom", button: "Customize", mode: InstallMode.Install, custom: true, next: 1, check: 0 },
                { tag: "download only", button: "Create a customized offline package for future use", mode: InstallMode.Download, custom: true, next: 1, check: 0 }
            ]
        }

        function test_modeChoices(data) {
            installerData.EulaAccepted = true
            var page = makePage()
            mouseClick(Find.byText(page, data.button))
            compare(installerData.CurrentMode, data.mode)
            compare(installerData.lastArguments("ConfigurePageSequenceFromWelcome"), [data.mode, data.custom])
            compare(nextSpy.count, data.next)
            compare(installerData.callCount("CheckPrerequisitesAfterComponentSelection"), data.check)
        }

        function test_offlineModeHidesDownloadOnly() {
            installerData.setAnswer("IsOfflineMode", true)
            var page = makePage()
            verify(!Find.byText(page, "Create a customized offline package for future use").visible)
        }
    }
}
