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
        name: "ConsentAndIde"
        when: windowShown

        Component {
            id: consentPage
            SoftwareImprovementProgram {
                anchors.fill: parent
            }
        }
        Component {
            id: idePage
            CustomizeIDEIntegration {
                anchors.fill: parent
            }
        }

        function init() {
            standIn.reset()
            installerData.TSIPConsentStatus = TSIPConsentStatus.Unknown
            installerData.EclipseSource = EclipseSource.None
            installerData.EclipsePath = ""
            installerData.CustomEclipseError = ""
            installerData.EclipseSupport = true
            installerData.XCodeSupport = false
        }

        function test_consentAnswers_data() {
            return [
                { tag: "consent", text: "I consent to the collection of my information", status: TSIPConsentStatus.Yes },
                { tag: "no consent", text: "I do NOT consent to the collection of my information", status: TSIPConsentStatus.No }
            ]
        }

        function test_consentAnswers(data) {
            var page = createTemporaryObject(consentPage, root)
            waitForRendering(root)
            var buttons = [Find.byText(page, "I consent to the collection of my information"), Find.byText(page, "I do NOT consent to the collection of my information")]
            verify(!buttons[0].checked && !buttons[1].checked)
            mouseClick(Find.byText(page, data.text))
            compare(installerData.TSIPConsentStatus, data.status)
            // The buttons keep following the presenter after the click.
            installerData.TSIPConsentStatus = data.status === TSIPConsentStatus.Yes ? TSIPConsentStatus.No : TSIPConsentStatus.Yes
            compare(buttons[0].checked, data.status === TSIPConsentStatus.No)
            compare(buttons[1].checked, data.status === TSIPConsentStatus.Yes)
        }

        function test_ideSources_data() {
            return [
                { tag: "own installation", title: "Use my own Eclipse IDE (user-provided Eclipse)", source: EclipseSource.Custom },
                { tag: "embedded", title: "Use embedded Eclipse", source: EclipseSource.Embedded },
                { tag: "skip", title: "Skip Eclipse IDE configuration", source: EclipseSource.None }
            ]
        }

        function test_ideSources(data) {
            installerData.EclipseSource = data.source === EclipseSource.None ? EclipseSource.Custom : EclipseSource.None
            installerData.setAnswer("IsEmbeddedEclipseAvailable", true)
            var page = createTemporaryObject(idePage, root)
            page.init()
            compare(installerData.callCount("ClearIDEErrors"), 1)
            waitForRendering(root)
            mouseClick(Find.byText(page, data.title))
            compare(installerData.EclipseSource, data.source)
        }

        function test_embeddedOptionNeedsAnEmbeddedEclipse() {
            installerData.setAnswer("IsEmbeddedEclipseAvailable", false)
            var page = createTemporaryObject(idePage, root)
            compare(Find.byText(page, "Use embedded Eclipse"), null)
        }

        function test_ownPathAndItsError() {
            installerData.EclipseSource = EclipseSource.Custom
            var page = createTemporaryObject(idePage, root)
            var field = Find.item(page, function (item) {
                return item.hasOwnProperty("placeholderText") && item.enabled
            })
            verify(field !== null)
            field.text = "/opt/eclipse"
            field.editingFinished()
            compare(installerData.EclipsePath, "/opt/eclipse")
            installerData.CustomEclipseError = "Not an Eclipse installation"
            verify(Find.byText(page, "Not an Eclipse installation").visible)
            installerData.EclipseSource = EclipseSource.None
            verify(!Find.byText(page, "Not an Eclipse installation").visible)
        }

        function test_detectedVersions() {
            installerData.EclipseSupport = false
            installerData.setAnswer("GetCompleteVisualStudioVersions", ["17"])
            installerData.setAnswer("GetIncompleteVisualStudioVersions", ["16"])
            installerData.setAnswer("GetMissingVisualStudioVersions", ["15"])
            installerData.setAnswer("GetCompleteVisualStudioBuildToolsVersions", [])
            installerData.setAnswer("GetVisualStudioName", "Studio")
            installerData.setAnswer("IsVisualStudioVersionSelected", false)
            var page = createTemporaryObject(idePage, root)
            waitForRendering(root)
            verify(Find.byText(page, "Microsoft Visual Studio*").visible)
            var incomplete = Find.byText(page, "Studio (incomplete installation)")
            var missing = Find.byText(page, "Studio (not found on machine)")
            verify(incomplete !== null && !incomplete.enabled)
            verify(missing !== null && !missing.enabled)
            mouseClick(Find.byText(page, "Studio"))
            compare(installerData.lastArguments("SetVisualStudioVersionSelected"), ["17", true])
            installerData.setAnswer("IsVisualStudioVersionSelected", true)
            installerData.selectedVisualStudioVersionsChanged()
            verify(Find.byText(page, "Studio").checked)
        }

        function test_noEnvironment() {
            installerData.EclipseSupport = false
            var page = createTemporaryObject(idePage, root)
            verify(Find.byText(page, "None of the selected components support IDE integration.").visible)
        }
    }
}
