import QtQuick 2.12
import QtQuick.Controls 1.4

ScrollView {
    id: view
    property NumberAnimation scrollAnimation: NumberAnimation {
        target: view.flickableItem
        property: "contentY"
        duration: 300
    }

    // Brings an item of the content into view, animating over 300 ms.
    function scrollTo(focusBaseY, focusItemY, focusItemHeight) {
        var contentHeight = flickableItem.contentHeight
        var viewHeight = viewport.height
        if (contentHeight <= viewHeight)
            return
        var target = focusBaseY
        if (focusItemY + focusItemHeight > viewHeight)
            target = focusBaseY + focusItemY + focusItemHeight - viewHeight
        target = Math.min(Math.max(target, 0), contentHeight - viewHeight)
        if (target !== flickableItem.contentY) {
            scrollAnimation.to = target
            scrollAnimation.restart()
        }
    }

    horizontalScrollBarPolicy: Qt.ScrollBarAlwaysOff
    style: InstallerScrollbarStyle {}
}
