import QtQuick 2.12
import QtQuick.Controls 1.4
import Tarvo.InstallerEnums 1.0
import "Constants"

ContentBase {
    id: page
    readonly property int mode: installerData.CurrentMode
    readonly property bool showComponents: mode === InstallMode.Install || mode === InstallMode.Modify
    readonly property alias downloadRetryPopup: retryPopup

    function titleFor(m) {
        switch (m) {
        case InstallMode.Download: return Texts.downloadingInProgress
        case InstallMode.Install: return Texts.installationInProgress
        case InstallMode.Remove: return Texts.removalInProgress
        case InstallMode.Modify: return Texts.modificationInProgress
        case InstallMode.Repair: return Texts.repairInProgress
        case InstallMode.Update: return Texts.downloadingProductUpdate
        }
        return Texts.unknownMode
    }

    Connections {
        target: installerData
        function onDownloadProgressChanged(current, total, speed, progress) {
            upper.leftText = Texts.downloaded + " " + Texts.portionFormat.arg(current).arg(total)
            upper.rightText = speed !== "" ? Texts.bytesPerSecond.arg(speed) : ""
            upper.percentage = progress
        }
        function onIntegrityCheckProgressChanged(filePath, progress) {
            upper.leftText = progress === 100 ? Texts.verificationCompleted : Texts.verifyingFile.arg(filePath)
            upper.rightText = Math.floor(progress) + "%"
            upper.percentage = progress
        }
        function onInstallationProgressChanged(percentage) {
            lower.percentage = percentage
            lower.rightText = Math.floor(percentage) + "%"
        }
        function onInstallOperationMessageChanged(message) {
            lower.leftText = message
        }
        function onFileDownloadFailed(url) {
            retryPopup.bodyText = url
            retryPopup.open()
        }
    }

    Steps {
        id: steps
        anchors.left: parent.left
        anchors.right: parent.right
    }
    Column {
        id: progressColumn
        anchors.top: steps.bottom
        anchors.topMargin: Sizes.midMargin
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: Sizes.progressWidgetMargin
        anchors.rightMargin: Sizes.progressWidgetMargin
        spacing: Sizes.smallMargin
        Text {
            text: page.titleFor(page.mode)
            font.family: Fonts.clear
            font.pointSize: Sizes.font.xxxxl
        }
        ProgressWidget {
            id: upper
            width: parent.width
            visible: page.mode !== InstallMode.Remove
        }
        ProgressWidget {
            id: lower
            width: parent.width
            visible: page.mode !== InstallMode.Update
        }
    }
    ListView {
        id: componentList
        visible: page.mode !== InstallMode.Download
        anchors.top: progressColumn.bottom
        anchors.topMargin: Sizes.smallMargin
        anchors.left: progressColumn.left
        anchors.right: progressColumn.right
        anchors.bottom: parent.bottom
        clip: true
        model: page.showComponents ? installerData.SelectedComponents : null
        delegate: Row {
            spacing: Sizes.minimumMargin
            height: Math.max(icon.height, label.height)
            property bool beingInstalled: model.IsBeingInstalled
            onBeingInstalledChanged: if (beingInstalled)
                                         componentList.positionViewAtIndex(index, ListView.Contain)
            Image {
                id: icon
                width: 24
                height: 24
                opacity: model.IsInstalled || model.IsBeingInstalled ? 1 : 0
                source: model.IsInstalled ? "qrc:/img/check-24x24.png" : "qrc:/img/hourglass-24x24.png"
                RotationAnimation on rotation {
                    running: model.IsBeingInstalled && !model.IsInstalled
                    from: 0
                    to: 360
                    duration: 1000
                    loops: Animation.Infinite
                }
            }
            Text {
                id: label
                anchors.verticalCenter: parent.verticalCenter
                text: model.Name
                font.family: Fonts.clearLight
                font.pointSize: Sizes.font.s
            }
        }
    }
    DownloadRetryPopup {
        id: retryPopup
        parent: page
        maxWidth: page.width
        // Without a possible rollback quitting could not end the run: only Retry is offered.
        quitAllowed: installerData.RollbackAvailable
        onRetryRequested: installerData.ResumeInstallation()
        onQuitRequested: page.quitRequested(true)
    }
}
