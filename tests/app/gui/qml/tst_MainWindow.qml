import QtQuick 2.12
import QtTest 1.2
import Tarvo.InstallerEnums 1.0
import "qrc:/qml"

TestCase {
    id: testCase
    name: "MainWindow"

    property var window: null

    function init() {
        standIn.reset()
        installerExecutor.packageValid = true
        installerExecutor.afterLoadingPrerequisites = false
        installerExecutor.productSpecified = true
        installerExecutor.exitCode = -1
        installerData.InstallActionInProgress = false
        installerData.RollbackAvailable = true
        installerData.WizardSteps.setPages([InstallerPage.Welcome, InstallerPage.Components, InstallerPage.TarvoSIP, InstallerPage.Install], 0)
    }
    function cleanup() {
        if (window)
            window.destroy()
        window = null
    }
    function openWindow() {
        var component = Qt.createComponent("qrc:/qml/MainWindow.qml")
        compare(component.status, Component.Ready, component.errorString())
        window = component.createObject(null)
        verify(window !== null)
        return window
    }

    function test_firstPage_data() {
        return [
            { tag: "broken package", valid: false, afterLoading: false, criticals: [], specified: true, mode: InstallMode.Install, page: PageConfigurator.installationFail, code: ReturnCode.Error },
            { tag: "loading-time criticals", valid: true, afterLoading: true, criticals: ["No disk space"], specified: true, mode: InstallMode.Install, page: PageConfigurator.prerequisitesAfterLoading, code: ReturnCode.Error },
            { tag: "loading-time warnings", valid: true, afterLoading: true, criticals: [], specified: true, mode: InstallMode.Install, page: PageConfigurator.prerequisitesAfterLoading, code: ReturnCode.Cancel },
            { tag: "no product named", valid: true, afterLoading: false, criticals: [], specified: false, mode: InstallMode.Install, page: PageConfigurator.productsOverview, code: ReturnCode.Cancel },
            { tag: "product to install", valid: true, afterLoading: false, criticals: [], specified: true, mode: InstallMode.Install, page: PageConfigurator.welcome, code: ReturnCode.Cancel },
            { tag: "product to modify", valid: true, afterLoading: false, criticals: [], specified: true, mode: InstallMode.Modify, page: PageConfigurator.productsOverview, code: ReturnCode.Cancel }
        ]
    }

    function test_firstPage(data) {
        installerExecutor.packageValid = data.valid
        installerExecutor.afterLoadingPrerequisites = data.afterLoading
        installerExecutor.productSpecified = data.specified
        installerData.CriticalPrerequisites = data.criticals
        installerData.CurrentMode = data.mode
        var win = openWindow()
        compare(win.currentConfiguration, data.page)
        compare(installerExecutor.exitCode, data.code)
        verify(win.visible)
        compare(installerData.callCount("ConfigurePageSequenceFromStartup"), data.afterLoading ? 1 : 0)
    }

    function test_closing_data() {
        return [
            { tag: "idle asks first", inProgress: false, rollback: true, confirmed: false, open: true, rollbackCalls: 0, closingCalls: 0 },
            { tag: "idle confirmed closes", inProgress: false, rollback: true, confirmed: true, open: false, rollbackCalls: 0, closingCalls: 1 },
            { tag: "running confirmed rolls back", inProgress: true, rollback: true, confirmed: true, open: true, rollbackCalls: 1, closingCalls: 0 },
            { tag: "running without rollback refuses", inProgress: true, rollback: false, confirmed: true, open: true, rollbackCalls: 0, closingCalls: 0 }
        ]
    }

    function test_closing(data) {
        var win = openWindow()
        installerData.InstallActionInProgress = data.inProgress
        installerData.RollbackAvailable = data.rollback
        installerData.clearCalls()
        win.shouldClose = data.confirmed
        win.close()
        compare(win.visible, data.open)
        compare(installerData.callCount("StartRollback"), data.rollbackCalls)
        compare(installerData.callCount("OnMainWindowClosing"), data.closingCalls)
    }

    function test_navigationSignals() {
        var win = openWindow()
        installerData.prerequisitesCheckSucceeded()
        compare(win.currentConfiguration, PageConfigurator.selectComponentsForInstallation)
        installerData.prerequisitesCheckFailed(false)
        compare(win.currentConfiguration, PageConfigurator.prerequisites)
        installerData.connectionFailed()
        compare(win.currentConfiguration, PageConfigurator.proxySetup)
        installerData.connectionOk()
        compare(win.currentConfiguration, PageConfigurator.selectComponentsForInstallation)
        win.pageItem.nextPageRequested()
        compare(win.currentConfiguration, PageConfigurator.softwareImprovementProgram)
        win.footerItem.previousPageRequested()
        compare(win.currentConfiguration, PageConfigurator.selectComponentsForInstallation)
    }

    function test_failedRunShowsTheFailurePage_data() {
        return [{ tag: "fail", status: ExecutionStatus.Fail }, { tag: "rollback", status: ExecutionStatus.Rollback }]
    }

    function test_failedRunShowsTheFailurePage(data) {
        var win = openWindow()
        installerData.installActionCompleted(installerData.CurrentProduct, InstallMode.Install, data.status)
        compare(win.currentConfiguration, PageConfigurator.installationFail)
    }

    function test_productActionsAskBeforeRemoveAndRepair_data() {
        return [
            { tag: "remove asks", action: InstallMode.Remove, startedAtOnce: 0 },
            { tag: "repair asks", action: InstallMode.Repair, startedAtOnce: 0 },
            { tag: "modify starts", action: InstallMode.Modify, startedAtOnce: 1 },
            { tag: "download starts", action: InstallMode.Download, startedAtOnce: 1 }
        ]
    }

    function test_productActionsAskBeforeRemoveAndRepair(data) {
        installerExecutor.productSpecified = false
        var win = openWindow()
        installerData.clearCalls()
        win.pageItem.actionRequested("product action", { "product": installerData.CurrentProduct, "action": data.action })
        compare(installerData.callCount("StartProductAction"), data.startedAtOnce)
    }

    function test_updateHandOver_data() {
        return [{ tag: "started", started: true, open: false }, { tag: "failed", started: false, open: true }]
    }

    function test_updateHandOver(data) {
        installerExecutor.productSpecified = false
        var win = openWindow()
        installerData.setAnswer("RestartWithUpdate", data.started)
        installerData.installActionCompleted(installerData.CurrentProduct, InstallMode.Update, ExecutionStatus.Success)
        var popup = win.resultPopup
        tryCompare(popup, "opened", true)
        compare(popup.buttonText, "Install")
        compare(popup.footerText, "Installer will restart for the update installation.")
        popup.close()
        compare(installerData.callCount("RestartWithUpdate"), 1)
        tryCompare(win, "visible", data.open)
    }

    function test_resultPopupButtons_data() {
        return [
            { tag: "installed", action: InstallMode.Install, status: ExecutionStatus.Success, fromDashboard: false, button: "Go to Installed Products", header: "The following tools have been installed successfully:" },
            { tag: "downloaded outside the dashboard", action: InstallMode.Download, status: ExecutionStatus.Success, fromDashboard: false, button: "Quit", header: "The following tools have been downloaded successfully:" },
            { tag: "downloaded from the dashboard", action: InstallMode.Download, status: ExecutionStatus.Success, fromDashboard: true, button: "Go to Installed Products", header: "The following tools have been downloaded successfully:" },
            { tag: "removal cancelled from the dashboard", action: InstallMode.Remove, status: ExecutionStatus.Cancel, fromDashboard: true, button: "Go to Installed Products", header: "The following removal has been successfully cancelled:" },
            { tag: "installation cancelled", action: InstallMode.Install, status: ExecutionStatus.Cancel, fromDashboard: false, button: "Quit", header: "The following installation has been successfully cancelled:" }
        ]
    }

    function test_resultPopupButtons(data) {
        var win = openWindow()
        installerData.setAnswer("IsActionFromDashboard", data.fromDashboard)
        installerData.installActionCompleted(installerData.CurrentProduct, data.action, data.status)
        var popup = win.resultPopup
        tryCompare(popup, "opened", true)
        compare(popup.buttonText, data.button)
        compare(popup.headerText, data.header)
        compare(popup.productText, "Sample Toolkit, v. 2.1.0")
        popup.close()
        compare(installerData.callCount("ReloadInstaller"), data.button === "Go to Installed Products" ? 1 : 0)
        compare(win.visible, data.button !== "Quit")
    }
}
