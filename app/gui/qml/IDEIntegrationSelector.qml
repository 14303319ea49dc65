import QtQuick 2.12
import Tarvo.InstallerEnums 1.0
import "Constants"

Item {
    id: selector
    readonly property var completeVisualStudio: installerData.GetCompleteVisualStudioVersions()
    readonly property var completeBuildTools: installerData.GetCompleteVisualStudioBuildToolsVersions()
    readonly property bool visualStudioVisible: completeVisualStudio.length + completeBuildTools.length > 0
    readonly property bool anyVisible: visualStudioVisible || installerData.EclipseSupport || installerData.XCodeSupport
    readonly property Item firstInFocus: visualStudio.visible ? visualStudio.firstInFocus : (eclipse.visible ? eclipse.firstInFocus : (xcode.visible ? xcode.firstInFocus : null))

    Connections {
        target: installerData
        function onSelectedVisualStudioVersionsChanged() {
            visualStudio.updateAutoType(0)
        }
        function onSelectedVisualStudioBuildToolsVersionsChanged() {
            visualStudio.updateAutoType(1)
        }
    }

    Text {
        anchors.centerIn: parent
        visible: !selector.anyVisible
        text: Texts.noIntegrationComponentsSelected
        font.family: Fonts.clear
        font.pointSize: Sizes.font.xl
    }
    InstallerScrollview {
        id: scroll
        visible: selector.anyVisible
        anchors.fill: parent
        Column {
            width: scroll.viewport.width
            spacing: Sizes.smallMargin
            Text {
                text: Texts.selectIDEConfiguraion
                font.family: Fonts.clear
                font.pointSize: Sizes.font.l
                font.bold: true
            }
            BaseIDESelector {
                id: visualStudio
                width: parent.width
                visible: selector.visualStudioVisible
                titleText: Texts.visualStudioName
                titleColor: Colors.visualStudioText
                descriptionText: Texts.visualStudioIntegrationDescription
                componentSource: "qrc:/qml/AutoDetectedIDEConfiguration.qml"
                selectorData: {
                    var incomplete = installerData.GetIncompleteVisualStudioVersions()
                    var missing = installerData.GetMissingVisualStudioVersions()
                    var reasons = []
                    for (var i = 0; i < incomplete.length; ++i)
                        reasons.push({ "text": Texts.ideFoundButIncomplete, "accessible": AccessibleNames.ideFoundButIncomplete })
                    for (var j = 0; j < missing.length; ++j)
                        reasons.push({ "text": Texts.ideNotFoundOnMachine, "accessible": AccessibleNames.ideNotFoundOnMachine })
                    return {
                        "supportedIDEs": [selector.completeVisualStudio, selector.completeBuildTools],
                        "unsupportedIDEs": [incomplete.concat(missing), []],
                        "getters": [function (v) { return installerData.IsVisualStudioVersionSelected(v) }, function (v) { return installerData.IsVisualStudioBuildToolsVersionSelected(v) }],
                        "setters": [function (v, s) { installerData.SetVisualStudioVersionSelected(v, s) }, function (v, s) { installerData.SetVisualStudioBuildToolsVersionSelected(v, s) }],
                        "typeNames": [function (v) { return installerData.GetVisualStudioName(v) }, function (v) { return installerData.GetVisualStudioBuildToolsName(v) }],
                        "unsupportedReasons": [reasons, null]
                    }
                }
                onFocusAt: scroll.scrollTo(y, focusItemY, focusItemHeight)
            }
            BaseIDESelector {
                id: eclipse
                width: parent.width
                visible: installerData.EclipseSupport
                titleText: Texts.eclipseName
                titleColor: Colors.eclipseText
                componentSource: "qrc:/qml/ManualIDEConfiguration.qml"
                selectorData: {
                    var embedded = installerData.IsEmbeddedEclipseAvailable()
                    return {
                        "useCustomTitle": Texts.eclipseIntegrationTitle,
                        "useCustomAccessibleTitle": AccessibleNames.eclipseIntegrationTitle,
                        "useCustomDescription": Texts.eclipseIntegrationDescription.arg(installerData.SupportedEclipseVersions),
                        "useEmbeddedTitle": embedded ? Texts.useEmbeddedEclipseTitle : "",
                        "useEmbeddedAccessibleTitle": embedded ? AccessibleNames.useEmbeddedEclipseTitle : "",
                        "useEmbeddedDescription": embedded ? Texts.useEmbeddedEclipseDescription : "",
                        "skipTitle": Texts.eclipseSkipIntegrationTitle,
                        "skipAccessibleTitle": AccessibleNames.eclipseSkipIntegrationTitle,
                        "skipDescription": Texts.eclipseSkipIntegrationDescription,
                        "getter": function () { return installerData.EclipsePath },
                        "setter": function (v) { installerData.EclipsePath = v },
                        "sourceGetter": function () { return installerData.EclipseSource },
                        "sourceSetter": function (v) { installerData.EclipseSource = v },
                        "customSource": EclipseSource.Custom,
                        "embeddedSource": EclipseSource.Embedded,
                        "noneSource": EclipseSource.None,
                        "customPathErrorGetter": function () { return installerData.CustomEclipseError }
                    }
                }
                onFocusAt: scroll.scrollTo(y, focusItemY, focusItemHeight)
            }
            BaseIDESelector {
                id: xcode
                width: parent.width
                visible: installerData.XCodeSupport
                titleText: Texts.xcodeName
                titleColor: Colors.xcodeText
                componentSource: "qrc:/qml/ManualIDEConfiguration.qml"
                selectorData: ({
                        "useCustomTitle": Texts.xcodeIntegrationTitle,
                        "useCustomAccessibleTitle": AccessibleNames.xcodeIntegrationTitle,
                        "useCustomDescription": Texts.xcodeIntegrationDescription.arg(installerData.SupportedXcodeVersions),
                        "skipTitle": Texts.xcodeSkipIntegrationTitle,
                        "skipAccessibleTitle": AccessibleNames.xcodeSkipIntegrationTitle,
                        "skipDescription": Texts.xcodeSkipIntegrationDescription,
                        "getter": function () { return installerData.XCodePath },
                        "setter": function (v) { installerData.XCodePath = v },
                        "sourceGetter": function () { return installerData.XCodeSource },
                        "sourceSetter": function (v) { installerData.XCodeSource = v },
                        "customSource": XCodeSource.Custom,
                        "embeddedSource": -1,
                        "noneSource": XCodeSource.None,
                        "customPathErrorGetter": function () { return installerData.CustomXcodeError }
                    })
                onFocusAt: scroll.scrollTo(y, focusItemY, focusItemHeight)
            }
            Text {
                text: Texts.otherBrands
                font.family: Fonts.clearLight
                font.pointSize: Sizes.font.xs
                color: Colors.subtext
            }
        }
    }
}
