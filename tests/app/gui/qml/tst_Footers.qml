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
        name: "Footers"
        when: windowShown

        Component {
            id: componentsFooter
            FooterForComponentsSelection {
                width: root.width
            }
        }
        Component {
            id: consentFooter
            FooterForSIP {
                width: root.width
            }
        }
        Component {
            id: prerequisitesFooter
            FooterForPrerequisites {
                width: root.width
            }
        }
        Component {
            id: loadingFooter
            FooterForPrerequisitesAfterLoading {
                width: root.width
            }
        }
        Component {
            id: proxyFooter
            FooterForProxySetup {
                width: root.width
            }
        }
        Component {
            id: proxyPage
            ProxySetup {
                anchors.fill: parent
            }
        }
        Component {
            id: progressPage
            ProgressOverview {
                anchors.fill: parent
            }
        }
        SignalSpy {
            id: warningSpy
            signalName: "warningEncountered"
        }
        SignalSpy {
            id: locationSpy
            signalName: "locationChangeRequested"
        }
        SignalSpy {
            id: quitSpy
            signalName: "quitRequested"
        }

        function init() {
            standIn.reset()
            installerData.CurrentMode = InstallMode.Install
            installerData.InstallDirLocked = false
            installerData.IsRecommendedInstallation = false
            installerData.RollbackAvailable = true
            installerData.TSIPConsentStatus = TSIPConsentStatus.Unknown
        }

        function test_locationResults_data() {
            return [
                { tag: "changed", status: SetLocationStatus.Changed, warning: "" },
                { tag: "no directory", status: SetLocationStatus.FailedNoDirectory, warning: "Cannot set requested target location: the directory cannot be created." },
                { tag: "permissions", status: SetLocationStatus.FailedInsufficientPermissions, warning: "Cannot set requested target location: insufficient permissions." },
                { tag: "locked", status: SetLocationStatus.FailedDirectoryLocked, warning: "Cannot set requested target location: parts of the product are already installed in another directory." },
                { tag: "skipped", status: SetLocationStatus.Skipped, warning: "Cannot set requested target location: internal error." },
                { tag: "internal", status: SetLocationStatus.FailedInternalError, warning: "Cannot set requested target location: internal error." }
            ]
        }

        function test_locationResults(data) {
            var footer = createTemporaryObject(componentsFooter, root)
            warningSpy.target = footer
            locationSpy.target = footer
            warningSpy.clear()
            locationSpy.clear()
            installerData.installationLocationProcessed(data.status, "/opt/old", "/root/new dir")
            if (data.warning === "") {
                compare(locationSpy.count, 1)
                compare(locationSpy.signalArguments[0][0], false)
                compare(warningSpy.count, 0)
            } else {
                compare(locationSpy.count, 0)
                compare(warningSpy.count, 1)
                compare(warningSpy.signalArguments[0][0], data.warning)
                compare(warningSpy.signalArguments[0][1], "/root/new dir")
            }
        }

        function test_changeLink_data() {
            return [
                { tag: "free", locked: false, recommended: false, mode: InstallMode.Install, shown: true, asks: 1 },
                { tag: "locked", locked: true, recommended: false, mode: InstallMode.Install, shown: true, asks: 0 },
                { tag: "locked but download", locked: true, recommended: false, mode: InstallMode.Download, shown: true, asks: 1 },
                { tag: "recommended", locked: false, recommended: true, mode: InstallMode.Install, shown: false, asks: 0 }
            ]
        }

        function test_changeLink(data) {
            installerData.InstallDirLocked = data.locked
            installerData.IsRecommendedInstallation = data.recommended
            installerData.CurrentMode = data.mode
            var footer = createTemporaryObject(componentsFooter, root)
            locationSpy.target = footer
            locationSpy.clear()
            var link = Find.byText(footer, "Change")
            compare(link.visible, data.shown)
            if (data.shown)
                mouseClick(link)
            compare(locationSpy.count, data.asks)
        }

        function test_consentInstallNeedsAnAnswer_data() {
            return [
                { tag: "unknown", status: TSIPConsentStatus.Unknown, enabled: false },
                { tag: "yes", status: TSIPConsentStatus.Yes, enabled: true },
                { tag: "no", status: TSIPConsentStatus.No, enabled: true }
            ]
        }

        function test_consentInstallNeedsAnAnswer(data) {
            installerData.TSIPConsentStatus = data.status
            var footer = createTemporaryObject(consentFooter, root)
            var install = Find.byText(footer, "Install")
            compare(install.enabled, data.enabled)
            mouseClick(install)
            compare(installerData.callCount("CheckPrerequisitesBeforeInstall"), data.enabled ? 1 : 0)
        }

        function test_prerequisiteForward_data() {
            return [
                { tag: "criticals block", criticals: ["No space"], allows: true, mode: InstallMode.Install, text: "Install", enabled: false, refresh: true },
                { tag: "warnings start the run", criticals: [], allows: true, mode: InstallMode.Repair, text: "Repair", enabled: true, refresh: false },
                { tag: "warnings go on", criticals: [], allows: false, mode: InstallMode.Install, text: "", enabled: true, refresh: false }
            ]
        }

        function test_prerequisiteForward(data) {
            installerData.CriticalPrerequisites = data.criticals
            installerData.CurrentMode = data.mode
            installerData.setAnswer("DoPrerequisitesAllowInstallation", data.allows)
            var footer = createTemporaryObject(prerequisitesFooter, root)
            compare(footer.forward.enabled, data.enabled)
            compare(Find.bySource(footer, "qrc:/img/refresh-24x24.png").parent.visible, data.refresh)
            if (data.text !== "")
                compare(footer.forward.text, data.text)
            mouseClick(footer.forward)
            compare(installerData.callCount("StartInstallation"), data.enabled && data.allows ? 1 : 0)
        }

        function test_loadingTimeForward_data() {
            return [
                { tag: "criticals quit", criticals: ["No space"], allows: true, text: "Quit", quits: 1, starts: 0 },
                { tag: "warnings go on", criticals: [], allows: false, text: "", quits: 0, starts: 0 },
                { tag: "warnings start the run", criticals: [], allows: true, text: "", quits: 0, starts: 1 }
            ]
        }

        function test_loadingTimeForward(data) {
            installerData.CriticalPrerequisites = data.criticals
            installerData.setAnswer("DoPrerequisitesAllowInstallation", data.allows)
            var footer = createTemporaryObject(loadingFooter, root)
            quitSpy.target = footer
            quitSpy.clear()
            if (data.text !== "")
                compare(footer.visibleButton.text, data.text)
            mouseClick(footer.visibleButton)
            compare(quitSpy.count, data.quits)
            compare(installerData.callCount("StartInstallation"), data.starts)
        }

        function test_proxyQuitRollsBackOnlyWhenPossible_data() {
            return [{ tag: "rollback available", rollback: true, calls: 1 }, { tag: "no rollback", rollback: false, calls: 0 }]
        }

        function test_proxyQuitRollsBackOnlyWhenPossible(data) {
            installerData.RollbackAvailable = data.rollback
            var footer = createTemporaryObject(proxyFooter, root)
            mouseClick(Find.byText(footer, "Quit"))
            compare(installerData.callCount("StartRollback"), data.calls)
        }

        function test_proxyCredentialsOnlyWhileAuthenticationIsTicked() {
            installerData.ProxyMode = ProxyConfiguration.CustomProxy
            var page = createTemporaryObject(proxyPage, root)
            var box = Find.byText(page, "Requires Authentification")
            verify(box.enabled)
            box.checked = true
            var fields = []
            Find.item(page, function (item) {
                if (item.echoMode !== undefined && item.hasOwnProperty("placeholderText"))
                    fields.push(item)
                return false
            })
            var login = fields[2]
            login.text = "alice"
            login.editingFinished()
            compare(installerData.lastArguments("SetProxyLogin"), ["alice"])
            box.checked = false
            compare(installerData.lastArguments("SetProxyLogin"), [""])
            compare(installerData.lastArguments("SetProxyPassword"), [""])
            box.checked = true
            compare(installerData.lastArguments("SetProxyLogin"), ["alice"])
        }

        function test_retryPopupOffersQuitOnlyWithRollback_data() {
            return [{ tag: "rollback available", rollback: true, quit: true }, { tag: "no rollback", rollback: false, quit: false }]
        }

        function test_retryPopupOffersQuitOnlyWithRollback(data) {
            installerData.RollbackAvailable = data.rollback
            var page = createTemporaryObject(progressPage, root)
            installerData.fileDownloadFailed("https://example.invalid/payload.tar.xz")
            var popup = page.downloadRetryPopup
            tryCompare(popup, "opened", true)
            compare(Find.byText(popup.contentItem, "Quit").visible, data.quit)
            mouseClick(Find.byText(popup.contentItem, "Retry"))
            compare(installerData.callCount("ResumeInstallation"), 1)
        }
    }
}
