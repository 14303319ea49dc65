import QtQuick 2.12
import QtQuick.Window 2.12
import QtQuick.Controls 2.12
import Tarvo.InstallerEnums 1.0
import "Constants"

Window {
    id: window
    property int borderWidth: 1
    property bool shouldClose: false
    property bool keyboardControl: false
    readonly property bool useSystemWindowHeader: Qt.platform.os === "osx"
    property int stateToRestore: Window.Windowed
    property var currentConfiguration: null
    readonly property bool dashboardShown: currentConfiguration === PageConfigurator.productsOverview
    readonly property alias pageItem: content.item
    readonly property alias footerItem: footerLoader.item
    readonly property alias resultPopup: successPopup
    readonly property int popupMaxWidth: width - 2 * Sizes.largeMargin

    width: Sizes.windowDefaultWidth
    height: Sizes.windowDefaultHeight
    minimumWidth: useSystemWindowHeader ? Sizes.windowMinimumWidth : 0
    minimumHeight: useSystemWindowHeader ? Sizes.windowMinimumHeight : 0
    flags: useSystemWindowHeader ? Qt.Window : (Qt.Window | Qt.FramelessWindowHint)
    visible: false
    color: Colors.externalBorder
    title: useSystemWindowHeader ? Texts.macWindowTitle : ((dashboardShown || !installerData.CurrentProduct) ? Texts.defaultTaskbarName : installerData.CurrentProduct.GetName())

    onKeyboardControlChanged: if (!keyboardControl)
                                  defaultFocus.forceActiveFocus()
    Component.onCompleted: {
        x = Screen.width / 2 - width / 2
        y = Screen.height / 2 - height / 2
    }
    onVisibilityChanged: {
        if (visibility === Window.Windowed && stateToRestore === Window.Maximized) {
            stateToRestore = Window.Windowed
            showMaximized()
        }
    }

    function productLine(product) {
        return product ? Texts.productDisplayFormat.arg(product.GetName()).arg(product.GetVersion()) : ""
    }
    function pageFor(page) {
        var configuration = PageConfigurator.getConfiguration(page)
        return configuration ? configuration : PageConfigurator.installationFail
    }
    function showPage(page) {
        loadPageContent(pageFor(page))
    }
    function loadPageContent(configuration) {
        mouseHelper.OverrideCursor(Qt.WaitCursor)
        currentConfiguration = configuration
        if (configuration === PageConfigurator.productsOverview) {
            header.title = Texts.installedProducts
            header.accessibleTitle = AccessibleNames.installedProducts
        } else {
            header.title = productLine(installerData.CurrentProduct)
            header.accessibleTitle = header.title
        }
        content.source = configuration.component
        footerLoader.source = configuration.footer
        mouseHelper.RestoreCursor()
    }
    function showFirstPage() {
        if (!installerExecutor.IsPackageValid()) {
            showPage(InstallerPage.InstallationFail)
            installerExecutor.SetExitCode(ReturnCode.Error)
            return
        }
        if (installerExecutor.IsAfterLoadingPrerequisitesExists()) {
            installerData.ConfigurePageSequenceFromStartup(installerData.CurrentMode)
            showPage(InstallerPage.PrerequisitesAfterLoading)
            installerExecutor.SetExitCode(installerData.CriticalPrerequisites.length > 0 ? ReturnCode.Error : ReturnCode.Cancel)
            return
        }
        installerExecutor.SetExitCode(ReturnCode.Cancel)
        if (installerExecutor.IsProductSpecified() && installerData.CurrentMode === InstallMode.Install)
            showPage(InstallerPage.Welcome)
        else
            showPage(InstallerPage.Dashboard)
    }
    function showDashboardAfterReload() {
        installerData.ReloadInstaller()
        showPage(InstallerPage.Dashboard)
    }
    function closeWithoutConfirmation() {
        shouldClose = true
        close()
    }
    function openSuccess(header, accessibleHeader, product, footer, buttonText, handler) {
        successPopup.headerText = header
        successPopup.accessibleHeaderText = accessibleHeader
        successPopup.productText = productLine(product)
        successPopup.footerText = footer
        successPopup.buttonText = buttonText
        successPopup.closeHandler = handler
        successPopup.open()
    }
    function onActionCompleted(product, action, status) {
        exitConfirmation.close()
        shouldClose = false
        var words = ActionWords.forAction(action)
        if (status === ExecutionStatus.Success) {
            var handler = showDashboardAfterReload
            var buttonText = Texts.goToInstalledProducts
            if (action === InstallMode.Download && !installerData.IsActionFromDashboard()) {
                buttonText = Texts.quitButton
                handler = closeWithoutConfirmation
            } else if (action === InstallMode.Update) {
                buttonText = Texts.installButton
                // A failed hand-over keeps the window open, so the user learns of it.
                handler = function () {
                    if (installerData.RestartWithUpdate())
                        closeWithoutConfirmation()
                    else
                        showWarning(Texts.cannotStartUpdate, productLine(product), false)
                }
            }
            openSuccess(words.success, AccessibleNames.successfulAction.arg(words.accessibleDone), product, action === InstallMode.Update ? Texts.willRestart : "", buttonText, handler)
        } else if (status === ExecutionStatus.Fail || status === ExecutionStatus.Rollback) {
            showPage(InstallerPage.InstallationFail)
        } else if (status === ExecutionStatus.SuccessWithFail) {
            successWithErrorsPopup.headerText = Texts.successfulAction.arg(words.done)
            successWithErrorsPopup.productText = productLine(product)
            successWithErrorsPopup.open()
        } else if (status === ExecutionStatus.Cancel) {
            var fromDashboard = installerData.IsActionFromDashboard()
            openSuccess(words.cancelled, words.cancelled, product, "", fromDashboard ? Texts.goToInstalledProducts : Texts.quitButton, fromDashboard ? showDashboardAfterReload : closeWithoutConfirmation)
        }
    }
    function onProductAction(product, action) {
        var start = function () {
            installerData.StartProductAction(product, action)
        }
        if (action === InstallMode.Remove || action === InstallMode.Repair) {
            var remove = action === InstallMode.Remove
            actionConfirmation.headerText = Texts.actionConfirmationHeader.arg(remove ? Texts.removeThisProduct : Texts.repairThisProduct)
            actionConfirmation.accessibleHeaderText = AccessibleNames.actionConfirmationHeader.arg(remove ? AccessibleNames.removeThisProduct : AccessibleNames.repairThisProduct)
            actionConfirmation.details = remove ? Texts.thisActionCannotBeReversed : ""
            actionConfirmation.accessibleDetails = remove ? AccessibleNames.thisActionCannotBeReversed : ""
            actionConfirmation.confirmText = remove ? Texts.actions.remove : Texts.actions.repair
            actionConfirmation.accessibleConfirmText = remove ? AccessibleNames.actions.remove : AccessibleNames.actions.repair
            actionConfirmation.confirmCallback = start
            actionConfirmation.open()
        } else {
            start()
        }
    }
    function onLocationChangeRequested(show) {
        var download = installerData.CurrentMode === InstallMode.Download
        textInput.dialogHeader = download ? Texts.downloadLocation : Texts.installationLocation
        textInput.dialogText = download ? Texts.specifyDownloadDir : Texts.specifyInstallDir
        textInput.buttonText = Texts.ok
        if (show)
            textInput.inputText = download ? installerData.DownloadLocation : installerData.InstallationLocation
        textInput.buttonCallback = function () {
            if (download)
                installerData.DownloadLocation = textInput.inputText
            else
                installerData.InstallationLocation = textInput.inputText
        }
        textInput.visible = show
    }
    function onSaveEulaRequested(show) {
        textInput.dialogHeader = Texts.saveFileAs
        textInput.dialogText = Texts.specifyFilename
        textInput.buttonText = Texts.saveButton
        textInput.inputText = installerData.GetEulaFilename()
        textInput.buttonCallback = function () {
            var name = textInput.inputText
            if (installerData.SaveEulaAs(name))
                textInput.close()
            else
                showWarning(Texts.saveFileError, name, false)
        }
        textInput.visible = show
    }
    function showWarning(header, body, copiable) {
        warningPopup.messageHeader = header
        warningPopup.bodyText = body
        warningPopup.canCopyValue = copiable
        warningPopup.open()
    }
    function openDependencies(indeciesToRemove, requiredDependents, recommendedDependents) {
        dependencyPopup.indeciesToRemove = indeciesToRemove
        dependencyPopup.requiredDependents = requiredDependents
        dependencyPopup.recommendedDependents = recommendedDependents
        dependencyPopup.open()
    }

    onClosing: {
        if (installerData.InstallActionInProgress && !installerData.RollbackAvailable) {
            close.accepted = false
            return
        }
        if (!shouldClose) {
            exitConfirmation.open()
            close.accepted = false
            return
        }
        if (installerData.InstallActionInProgress) {
            exitConfirmation.close()
            showPage(installerData.WizardSteps.GoCurrent())
            installerData.StartRollback()
            close.accepted = false
            return
        }
        installerData.OnMainWindowClosing()
    }

    Connections {
        target: installerData
        function onPrerequisitesCheckFailed(afterLoadingPrerequisitesIncluded) {
            loadingPopup.close()
            showPage(afterLoadingPrerequisitesIncluded ? InstallerPage.PrerequisitesAfterLoading : InstallerPage.Prerequisites)
        }
        function onPrerequisitesCheckSucceeded() {
            loadingPopup.close()
            showPage(installerData.WizardSteps.GoNext())
        }
        function onCostlyActionStarted() {
            loadingPopup.open()
        }
        function onConnectionFailed() {
            loadingPopup.close()
            if (currentConfiguration !== PageConfigurator.proxySetup)
                showPage(InstallerPage.Proxy)
        }
        function onConnectionOk() {
            loadingPopup.close()
            showPage(installerData.WizardSteps.GoCurrent())
        }
        function onNotifyAboutDependencies(indeciesToRemove, requiredDependents, recommendedDependents) {
            openDependencies(indeciesToRemove, requiredDependents, recommendedDependents)
        }
        function onInstallActionCompleted(product, action, status) {
            onActionCompleted(product, action, status)
        }
    }

    Rectangle {
        id: frame
        anchors.fill: parent
        anchors.margins: window.borderWidth
        color: Colors.body

        Item {
            id: defaultFocus
            focus: true
        }
        Header {
            id: header
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            rightMargin: windowButtons.visible ? windowButtons.width : 0
            titleColor: window.active ? Colors.subtext : Colors.disabled(Colors.subtext)
            emitDragging: !eulaPopup.visible
            onDraggedTo: {
                window.x = newX
                window.y = newY
            }
            onDoubleClicked: maximizeButton.activate()
        }
        Loader {
            id: content
            anchors.top: header.bottom
            anchors.topMargin: Sizes.smallMargin
            anchors.left: parent.left
            anchors.leftMargin: Sizes.largeMargin
            anchors.right: parent.right
            anchors.rightMargin: Sizes.largeMargin
            anchors.bottom: footerLoader.top
            anchors.bottomMargin: Sizes.smallMargin
            Component.onCompleted: window.showFirstPage()
            onLoaded: {
                item.init()
                window.visible = true
            }
        }
        Connections {
            target: content.item
            ignoreUnknownSignals: true
            function onActionRequested(actionKey, actionData) {
                if (actionKey === "show EULA") {
                    mouseHelper.OverrideCursor(Qt.WaitCursor)
                    eulaPopup.open()
                } else if (actionKey === "product action") {
                    window.onProductAction(actionData.product, actionData.action)
                }
            }
            function onPageRequested(pageConfiguration) {
                window.loadPageContent(pageConfiguration)
            }
            function onNextPageRequested() {
                window.showPage(installerData.WizardSteps.GoNext())
            }
            function onPreviousPageRequested() {
                window.showPage(installerData.WizardSteps.GoBack())
            }
            function onQuitRequested(skipConfirmation) {
                if (skipConfirmation)
                    window.shouldClose = true
                window.close()
            }
            function onWarningEncountered(header, body, copiable) {
                window.showWarning(header, body, copiable)
            }
        }
        Loader {
            id: footerLoader
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: item ? Sizes.footerHeight : 0
            onLoaded: item.init()
        }
        Connections {
            target: footerLoader.item
            ignoreUnknownSignals: true
            function onPageRequested(pageConfiguration) {
                window.loadPageContent(pageConfiguration)
            }
            function onNextPageRequested() {
                window.showPage(installerData.WizardSteps.GoNext())
            }
            function onCurrentPageRequested() {
                window.showPage(installerData.WizardSteps.GoCurrent())
            }
            function onPreviousPageRequested() {
                window.showPage(installerData.WizardSteps.GoBack())
            }
            function onQuitRequested(skipConfirmation) {
                if (skipConfirmation)
                    window.shouldClose = true
                window.close()
            }
            function onWarningEncountered(header, body) {
                window.showWarning(header, body, false)
            }
            function onLocationChangeRequested(show) {
                window.onLocationChangeRequested(show)
            }
        }
        Row {
            id: windowButtons
            visible: !window.useSystemWindowHeader
            anchors.right: parent.right
            anchors.top: parent.top
            InstallerToolButton {
                id: minimizeButton
                iconSource: "qrc:/img/window-minimize-16x16.png"
                Accessible.name: AccessibleNames.minimizeToolButton
                KeyNavigation.tab: maximizeButton
                KeyNavigation.backtab: window.footerItem && window.footerItem.lastItemInFocusChain() ? window.footerItem.lastItemInFocusChain() : (window.pageItem && window.pageItem.lastItemInFocusChain() ? window.pageItem.lastItemInFocusChain() : closeButton)
                callback: function () {
                    window.stateToRestore = window.visibility
                    window.showMinimized()
                }
            }
            InstallerToolButton {
                id: maximizeButton
                iconSource: window.visibility === Window.Windowed ? "qrc:/img/window-maximize-16x16.png" : "qrc:/img/window-restore-16x16.png"
                Accessible.name: AccessibleNames.maximizeToolButton
                KeyNavigation.tab: closeButton
                callback: function () {
                    if (window.visibility === Window.Windowed)
                        window.showMaximized()
                    else
                        window.showNormal()
                }
            }
            InstallerToolButton {
                id: closeButton
                iconSource: "qrc:/img/cross-16x16.png"
                Accessible.name: AccessibleNames.closeToolButton
                enabled: installerData.RollbackAvailable || !installerData.InstallActionInProgress
                KeyNavigation.tab: window.pageItem && window.pageItem.firstItemInFocusChain() ? window.pageItem.firstItemInFocusChain() : (window.footerItem && window.footerItem.firstItemInFocusChain() ? window.footerItem.firstItemInFocusChain() : minimizeButton)
                callback: function () {
                    window.close()
                }
                Rectangle {
                    anchors.fill: parent
                    visible: !parent.enabled
                    color: Colors.disabled(Colors.header)
                }
            }
        }
        ResizableBorders {
            visible: !window.useSystemWindowHeader
        }
        MouseArea {
            anchors.fill: parent
            visible: installerData.LinuxDialogOpen
            hoverEnabled: true
        }
    }

    Popup {
        id: loadingPopup
        parent: Overlay.overlay
        closePolicy: Popup.NoAutoClose
        modal: false
        padding: 0
        background: Item {}
        Rectangle {
            parent: loadingPopup.parent
            visible: loadingPopup.visible
            x: 0
            y: window.borderWidth + Sizes.headerHeight
            width: window.width
            height: window.height - y - window.borderWidth
            color: Colors.popupBackground
            MouseArea {
                anchors.fill: parent
            }
            Image {
                anchors.centerIn: parent
                source: "qrc:/img/hourglass-64x64.png"
                RotationAnimation on rotation {
                    running: loadingPopup.visible
                    from: 0
                    to: 360
                    duration: 1000
                    loops: Animation.Infinite
                }
            }
        }
        onClosed: defaultFocus.forceActiveFocus()
    }
    ExitConfirmationPopup {
        id: exitConfirmation
        parent: Overlay.overlay
        maxWidth: window.popupMaxWidth
        onConfirmed: {
            window.shouldClose = true
            window.close()
        }
    }
    SuccessPopup {
        id: successPopup
        parent: Overlay.overlay
        maxWidth: window.popupMaxWidth
        onWarningEncountered: window.showWarning(header, body, true)
    }
    SuccessWithErrorsPopup {
        id: successWithErrorsPopup
        parent: Overlay.overlay
        maxWidth: window.popupMaxWidth
        onDashboardRequested: window.showDashboardAfterReload()
    }
    ActionConfirmationPopup {
        id: actionConfirmation
        parent: Overlay.overlay
        maxWidth: window.popupMaxWidth
        onClosed: defaultFocus.forceActiveFocus()
    }
    GeneralWarningPopup {
        id: warningPopup
        parent: Overlay.overlay
        maxWidth: window.popupMaxWidth
    }
    TextInputPopup {
        id: textInput
        parent: Overlay.overlay
        maxWidth: window.popupMaxWidth
    }
    EULAPopup {
        id: eulaPopup
        parent: Overlay.overlay
        width: window.width - 2 * Sizes.largeMargin
        height: window.height - 2 * Sizes.largeMargin
        onSaveDialogRequested: window.onSaveEulaRequested(show)
        onClosed: defaultFocus.forceActiveFocus()
    }
    DependencyPopup {
        id: dependencyPopup
        parent: Overlay.overlay
        maxWidth: window.popupMaxWidth
        onClosed: defaultFocus.forceActiveFocus()
    }
}
