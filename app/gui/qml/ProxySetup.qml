import QtQuick 2.12
import QtQuick.Controls 1.4
import Tarvo.InstallerEnums 1.0
import "Constants"

ContentBase {
    id: page
    readonly property bool custom: customProxy.checked
    readonly property bool authentication: requiresAuthentication.enabled && requiresAuthentication.checked

    function firstItemInFocusChain() {
        return systemProxy
    }
    function lastItemInFocusChain() {
        if (!customProxy.checked)
            return customProxy
        return requiresAuthentication.checked ? password : requiresAuthentication
    }
    // Credentials reach the presenter only while authentication is asked for.
    function sendCredentials() {
        installerData.SetProxyLogin(authentication ? login.text : "")
        installerData.SetProxyPassword(authentication ? password.text : "")
    }
    onAuthenticationChanged: sendCredentials()

    ExclusiveGroup {
        id: group
    }
    Column {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.verticalCenter: parent.verticalCenter
        spacing: Sizes.minimumMargin
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: Texts.proxyWarning
            color: Colors.warning
            font.family: Fonts.clear
            font.pointSize: Sizes.font.xxl
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: Texts.proxySuggestion
            font.family: Fonts.clearLight
            font.pointSize: Sizes.font.m
        }
        ProxyRadioButton {
            id: systemProxy
            text: Texts.useSystemProxy
            Accessible.name: AccessibleNames.useSystemProxy
            exclusiveGroup: group
            mode: ProxyConfiguration.SystemProxy
        }
        ProxyRadioButton {
            id: noProxy
            text: Texts.useNoProxy
            Accessible.name: AccessibleNames.useNoProxy
            exclusiveGroup: group
            mode: ProxyConfiguration.NoProxy
        }
        Rectangle {
            width: customColumn.width + 2 * Sizes.minimumMargin
            height: customColumn.height + 2 * Sizes.minimumMargin
            radius: Sizes.minimumMargin
            color: "transparent"
            border.width: 1
            border.color: page.custom ? Colors.blue : Colors.subtext
            Column {
                id: customColumn
                x: Sizes.minimumMargin
                y: Sizes.minimumMargin
                spacing: Sizes.minimumMargin
                ProxyRadioButton {
                    id: customProxy
                    text: Texts.useCustomProxy
                    Accessible.name: AccessibleNames.useCustomProxy
                    exclusiveGroup: group
                    mode: ProxyConfiguration.CustomProxy
                }
                Row {
                    spacing: Sizes.minimumMargin
                    ProxyLabel { text: Texts.httpProxy }
                    TextField {
                        id: server
                        enabled: page.custom
                        width: Sizes.scale(260)
                        Accessible.name: AccessibleNames.proxyServerField
                        onEditingFinished: installerData.SetProxyServer(text)
                    }
                    ProxyLabel { text: Texts.proxyPort }
                    TextField {
                        id: port
                        enabled: page.custom
                        width: Sizes.scale(80)
                        inputMethodHints: Qt.ImhDigitsOnly
                        Accessible.name: AccessibleNames.proxyPortField
                        onEditingFinished: {
                            var value = parseInt(text, 10)
                            installerData.SetProxyPort(isNaN(value) ? 0 : value)
                        }
                    }
                }
                CheckBox {
                    id: requiresAuthentication
                    enabled: page.custom
                    text: Texts.proxyRequiresAuthentification
                    Accessible.name: AccessibleNames.proxyRequiresAuthentification
                }
                Row {
                    spacing: Sizes.minimumMargin
                    ProxyLabel { text: Texts.proxyLogin }
                    TextField {
                        id: login
                        enabled: page.authentication
                        width: Sizes.scale(160)
                        Accessible.name: AccessibleNames.proxyLoginField
                        onEditingFinished: page.sendCredentials()
                    }
                    ProxyLabel { text: Texts.proxyPassword }
                    TextField {
                        id: password
                        enabled: page.authentication
                        width: Sizes.scale(160)
                        echoMode: TextInput.Password
                        Accessible.name: AccessibleNames.proxyPasswordField
                        onEditingFinished: page.sendCredentials()
                    }
                }
            }
        }
    }
}
