import QtQuick 2.12
import QtQuick.Window 2.12
import Tarvo.InstallerEnums 1.0
import "Constants"
import "KeyboardControl.js" as KeyboardControl

// One installed product on the dashboard.
Item {
    id: card
    property bool isNew: false
    property var productData: null
    property var productLinks: []
    property var availableUpdate: null
    property var installedVersions: []
    property bool actionsPopupUp: false
    property bool updatePanelShown: false
    readonly property string defaultIcon: "qrc:/img/app-icon/pellix-64x64.png"
    readonly property string infoLink: productData && installerData.HasInfoLink(productData) ? String(installerData.GetInfoLink(productData)) : ""
    readonly property Item firstInFocus: versionRow.visible ? versionChooser : (linkRepeater.count > 0 ? linkRepeater.itemAt(0).link : null)
    readonly property Item lastInFocus: updateLink.visible ? updateLink : moreChooser
    signal updateRequested
    signal versionSelected(string version)
    signal actionRequested(var actionInfo)
    signal focusAt(int focusItemY, int focusItemHeight)

    function iconOf(product) {
        var icon = product ? product.GetIcon() : ""
        return icon ? icon : defaultIcon
    }
    function reportFocus(item) {
        var p = item.mapToItem(card, 0, 0)
        focusAt(p.y, item.height)
    }
    function showUpdatePanel() {
        updatePanelShown = true
        if (KeyboardControl.get(Window.window))
            installButton.forceActiveFocus()
    }

    height: (updatePanelShown ? updatePanel.height : Math.max(icon.height, mainColumn.height, buttonColumn.height)) + 2 * Sizes.minimumMargin

    Image {
        id: icon
        visible: !card.updatePanelShown
        y: Sizes.minimumMargin
        source: card.iconOf(card.productData)
        width: Math.min(implicitWidth, Sizes.productIconMaxWidth)
        height: implicitWidth > 0 ? implicitHeight * width / implicitWidth : 0
    }
    Column {
        id: mainColumn
        visible: !card.updatePanelShown
        anchors.left: icon.right
        anchors.leftMargin: Sizes.smallMargin
        anchors.right: buttonColumn.left
        anchors.rightMargin: Sizes.smallMargin
        y: Sizes.minimumMargin
        spacing: Sizes.minimumMargin / 2
        Row {
            id: versionRow
            visible: card.installedVersions && card.installedVersions.length > 1
            spacing: Sizes.minimumMargin
            Text {
                text: Texts.selectProductVersion
                font.family: Fonts.clearLight
                font.pointSize: Sizes.font.s
            }
            InstallerCustomCombobox {
                id: versionChooser
                model: card.installedVersions
                selectedItem: card.productData ? card.productData.GetVersion() : ""
                onActivated: if (index >= 0)
                                 card.versionSelected(model[index])
                onActiveFocusChanged: if (activeFocus)
                                          card.reportFocus(this)
            }
        }
        Flow {
            width: parent.width
            spacing: Sizes.minimumMargin
            Text {
                text: card.productData ? card.productData.GetName() : ""
                font.family: Fonts.clear
                font.pointSize: Sizes.font.xxxxl
                wrapMode: Text.Wrap
            }
            Rectangle {
                visible: card.isNew
                width: badge.width + Sizes.minimumMargin
                height: badge.height
                radius: height / 4
                color: Colors.newProduct
                Accessible.name: AccessibleNames.newProduct
                Text {
                    id: badge
                    anchors.centerIn: parent
                    text: Texts.newProduct
                    font.family: Fonts.clear
                    font.pointSize: Sizes.font.xs
                    font.bold: true
                }
            }
        }
        Flow {
            width: parent.width
            Text {
                text: card.productData ? card.productData.GetVersion() : ""
                font.family: Fonts.clearLight
                font.pointSize: Sizes.font.s
            }
            Repeater {
                id: linkRepeater
                model: card.productLinks
                delegate: Row {
                    property alias link: linkText
                    Text {
                        text: " | "
                        font.family: Fonts.clearLight
                        font.pointSize: Sizes.font.s
                    }
                    LinkText {
                        id: linkText
                        text: modelData.UserText
                        onActivated: card.actionRequested({
                                                              "Action": "OpenLink",
                                                              "Url": modelData.Url
                                                          })
                        Accessible.onPressAction: installerData.OpenExternalUrl(modelData.Url)
                        onActiveFocusChanged: if (activeFocus)
                                                  card.reportFocus(this)
                    }
                }
            }
        }
        Text {
            width: parent.width
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignJustify
            text: card.productData ? card.productData.GetDescription() : ""
            font.family: Fonts.clearLight
            font.pointSize: Sizes.font.s
        }
        Rectangle {
            width: parent.width
            height: Sizes.separatorWidth
            color: Colors.separator
        }
        LinkText {
            text: Texts.viewLog
            Accessible.name: AccessibleNames.viewLog
            onActivated: installerData.OpenUserLog(card.productData)
            onActiveFocusChanged: if (activeFocus)
                                      card.reportFocus(this)
        }
        Row {
            width: parent.width
            Text {
                id: locationLabel
                text: Texts.installationLocation + " "
                font.family: Fonts.clearLight
                font.pointSize: Sizes.font.s
            }
            LinkText {
                width: Math.min(implicitWidth, parent.width - locationLabel.width)
                elide: Text.ElideRight
                text: card.productData ? installerData.GetInstallLocation(card.productData) : ""
                onActivated: installerData.OpenInstallLocation(card.productData)
                onActiveFocusChanged: if (activeFocus)
                                          card.reportFocus(this)
            }
        }
    }
    Column {
        id: buttonColumn
        visible: !card.updatePanelShown
        anchors.right: parent.right
        y: Sizes.minimumMargin
        spacing: Sizes.minimumMargin
        readonly property real columnWidth: Math.max(guide.implicitWidth, modify.implicitWidth, moreChooser.implicitWidth, updateLink.implicitWidth)
        InstallerTextButton {
            id: guide
            visible: card.infoLink !== ""
            width: buttonColumn.columnWidth
            text: Texts.getStartedButton
            Accessible.name: AccessibleNames.getStartedButton
            callback: function () {
                card.actionRequested({
                                         "Action": "OpenLink",
                                         "Url": card.infoLink,
                                         "Text": Texts.getStartedButton,
                                         "AccessibleName": AccessibleNames.getStartedButton,
                                         "Visibility": true
                                     })
            }
            onActiveFocusChanged: if (activeFocus)
                                      card.reportFocus(this)
        }
        InstallerTextButton {
            id: modify
            width: buttonColumn.columnWidth
            text: Texts.actions.modify
            Accessible.name: AccessibleNames.actions.modify
            callback: function () {
                card.actionRequested({
                                         "Action": InstallMode.Modify,
                                         "Text": Texts.actions.modify,
                                         "AccessibleName": AccessibleNames.actions.modify,
                                         "Visibility": true
                                     })
            }
            onActiveFocusChanged: if (activeFocus)
                                      card.reportFocus(this)
        }
        InstallerCustomCombobox {
            id: moreChooser
            width: buttonColumn.columnWidth
            header: Texts.moreActions
            actionsPopupUp: card.actionsPopupUp
            model: {
                var entries = [{
                                   "Action": InstallMode.Repair,
                                   "Text": Texts.actions.repair,
                                   "AccessibleName": AccessibleNames.actions.repair
                               }, {
                                   "Action": InstallMode.Remove,
                                   "Text": Texts.actions.remove,
                                   "AccessibleName": AccessibleNames.actions.remove
                               }]
                if (!installerData.IsOfflineMode())
                    entries.push({
                                     "Action": InstallMode.Download,
                                     "Text": Texts.actions.downloadOnly,
                                     "AccessibleName": AccessibleNames.actions.downloadOnly
                                 })
                return entries
            }
            function display(item) {
                return item.Text
            }
            onActivated: if (index >= 0)
                             card.actionRequested(model[index])
            onActiveFocusChanged: if (activeFocus)
                                      card.reportFocus(this)
        }
        LinkText {
            id: updateLink
            visible: card.availableUpdate !== null && card.availableUpdate !== undefined
            text: Texts.updateAvailable
            Accessible.name: AccessibleNames.updateAvailable
            color: Colors.updateProduct
            font.family: Fonts.clear
            font.pointSize: Sizes.font.xs
            font.bold: true
            onActivated: card.showUpdatePanel()
            onActiveFocusChanged: if (activeFocus)
                                      card.reportFocus(this)
        }
    }
    Row {
        id: updatePanel
        visible: card.updatePanelShown
        y: Sizes.minimumMargin
        width: parent.width
        spacing: Sizes.smallMargin
        Image {
            source: card.iconOf(card.availableUpdate)
            width: Math.min(implicitWidth, Sizes.productIconMaxWidth)
            fillMode: Image.PreserveAspectFit
        }
        Column {
            width: parent.width - 2 * Sizes.smallMargin - Sizes.productIconMaxWidth - updateButtons.width
            spacing: Sizes.minimumMargin / 2
            Text {
                text: Texts.updateLinkMessage
                Accessible.name: Texts.updateLinkMessage
                color: Colors.updateProduct
                font.family: Fonts.clear
                font.pointSize: Sizes.font.s
                font.bold: true
            }
            Text {
                text: card.availableUpdate ? card.availableUpdate.GetName() : ""
                font.family: Fonts.clear
                font.pointSize: Sizes.font.xxxxl
            }
            Text {
                text: card.availableUpdate ? card.availableUpdate.GetVersion() : ""
                font.family: Fonts.clearLight
                font.pointSize: Sizes.font.s
            }
            Text {
                width: parent.width
                wrapMode: Text.Wrap
                text: card.availableUpdate ? card.availableUpdate.GetDescription() : ""
                font.family: Fonts.clearLight
                font.pointSize: Sizes.font.s
            }
        }
        Column {
            id: updateButtons
            spacing: Sizes.minimumMargin
            InstallerTextButton {
                id: installButton
                text: Texts.installButton
                Accessible.name: AccessibleNames.installButton
                KeyNavigation.tab: cancelButton
                callback: function () {
                    card.updateRequested()
                }
            }
            InstallerTextButton {
                id: cancelButton
                text: Texts.cancelButton
                Accessible.name: AccessibleNames.cancelButton
                isSecondaryAction: true
                KeyNavigation.tab: installButton
                callback: function () {
                    card.updatePanelShown = false
                    if (KeyboardControl.get(card.Window.window))
                        updateLink.forceActiveFocus()
                }
            }
        }
    }
}
