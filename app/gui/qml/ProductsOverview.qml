import QtQuick 2.12
import QtQuick.Controls 1.4
import "Constants"

ContentBase {
    id: page
    readonly property var products: installerData.InstalledProducts
    readonly property int installedProductsCount: cards.count

    function init() {
        installerData.SetActionFromDashboard()
        installerData.ProductUpdatesCheckInProgress = true
    }
    function firstItemInFocusChain() {
        return cards.count > 0 ? cards.itemAt(0).firstInFocus : null
    }
    function lastItemInFocusChain() {
        return cards.count > 0 ? cards.itemAt(cards.count - 1).lastInFocus : null
    }
    function openLink(url) {
        mouseHelper.OverrideCursor(Qt.WaitCursor)
        if (!installerData.OpenExternalUrl(url))
            page.warningEncountered(Texts.cannotOpenUrl, String(url), true)
        mouseHelper.RestoreCursor()
    }

    InstallerScrollview {
        id: scroll
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: version.visible ? version.top : (checking.visible ? checking.top : parent.bottom)
        Column {
            id: column
            width: scroll.viewport.width
            spacing: Sizes.dashboardProductsSpacing
            Repeater {
                id: cards
                model: page.products
                delegate: Product {
                    width: column.width
                    productData: model.ProductData
                    productLinks: model.ProductLinks
                    installedVersions: model.Versions
                    availableUpdate: model.UpdateInfo
                    isNew: installerData.IsMostRecentlyInstalled(model.ProductData)
                    actionsPopupUp: index + 1 === page.installedProductsCount && column.height > scroll.viewport.height
                    onUpdateRequested: {
                        installerData.DownloadProductUpdate(productData)
                        page.nextPageRequested()
                    }
                    onActionRequested: {
                        if (actionInfo.Action === "OpenLink")
                            page.openLink(actionInfo.Url)
                        else
                            page.actionRequested("product action", {
                                                     "product": productData,
                                                     "action": actionInfo.Action
                                                 })
                    }
                    onVersionSelected: installerData.InstalledProducts.SetVersion(index, version)
                    onFocusAt: scroll.scrollTo(y, focusItemY, focusItemHeight)
                }
            }
        }
    }
    Text {
        anchors.centerIn: parent
        visible: page.installedProductsCount === 0
        text: Texts.noProductsInstalled
        font.family: Fonts.clear
        font.pointSize: Sizes.font.xxl
    }
    Row {
        id: checking
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        spacing: Sizes.minimumMargin
        visible: installerData.ProductUpdatesCheckInProgress
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: Texts.checkingForUpdates
            font.family: Fonts.clearLight
            font.pointSize: Sizes.font.s
        }
        Image {
            source: "qrc:/img/hourglass-24x24.png"
            RotationAnimation on rotation {
                running: checking.visible
                from: 0
                to: 360
                duration: 1000
                loops: Animation.Infinite
            }
        }
    }
    InstallerVersion {
        id: version
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        availableSpace: page.width - checking.width - Sizes.smallMargin
    }
}
