import QtQuick 2.12
import QtQuick.Controls 1.4
import "Constants"

// Own installation with a typed path, the embedded one, or none.
Column {
    id: config
    property var configModel: null
    readonly property Item firstInFocus: custom
    readonly property int source: configModel ? configModel.sourceGetter() : -1
    signal focusAt(int focusItemY, int focusItemHeight)

    spacing: Sizes.minimumMargin / 2
    ExclusiveGroup {
        id: group
    }
    IDEOption {
        id: custom
        exclusiveGroup: group
        title: config.configModel ? config.configModel.useCustomTitle : ""
        accessibleTitle: config.configModel ? config.configModel.useCustomAccessibleTitle : ""
        description: config.configModel ? config.configModel.useCustomDescription : ""
        checked: config.configModel !== null && config.source === config.configModel.customSource
        onChosen: config.configModel.sourceSetter(config.configModel.customSource)
        onActiveFocusChanged: if (activeFocus)
                                  config.focusAt(y, height)
    }
    TextField {
        id: path
        width: config.width - Sizes.smallMargin
        enabled: custom.checked
        text: config.configModel ? config.configModel.getter() : ""
        onEditingFinished: if (config.configModel && text !== config.configModel.getter())
                               config.configModel.setter(text)
    }
    Text {
        visible: custom.checked && text !== ""
        width: config.width
        wrapMode: Text.Wrap
        text: config.configModel ? config.configModel.customPathErrorGetter() : ""
        color: Colors.warning
        font.family: Fonts.clearLight
        font.pointSize: Sizes.font.s
    }
    IDEOption {
        visible: config.configModel !== null && !!config.configModel.useEmbeddedTitle
        exclusiveGroup: group
        title: config.configModel && config.configModel.useEmbeddedTitle ? config.configModel.useEmbeddedTitle : ""
        accessibleTitle: config.configModel && config.configModel.useEmbeddedAccessibleTitle ? config.configModel.useEmbeddedAccessibleTitle : ""
        description: config.configModel && config.configModel.useEmbeddedDescription ? config.configModel.useEmbeddedDescription : ""
        checked: config.configModel !== null && config.source === config.configModel.embeddedSource
        onChosen: config.configModel.sourceSetter(config.configModel.embeddedSource)
    }
    IDEOption {
        exclusiveGroup: group
        title: config.configModel ? config.configModel.skipTitle : ""
        accessibleTitle: config.configModel ? config.configModel.skipAccessibleTitle : ""
        description: config.configModel ? config.configModel.skipDescription : ""
        checked: config.configModel !== null && config.source === config.configModel.noneSource
        onChosen: config.configModel.sourceSetter(config.configModel.noneSource)
    }
}
