import QtQuick 2.12
import QtQuick.Controls.Styles 1.4
import "Constants"

ScrollViewStyle {
    transientScrollBars: false
    incrementControl: null
    decrementControl: null
    handle: Rectangle {
        implicitWidth: Sizes.scrollbarWidth
        implicitHeight: 30
        radius: width / 2
        color: Colors.scrollHandle
    }
    scrollBarBackground: Rectangle {
        implicitWidth: Sizes.scrollbarWidth
        radius: width / 2
        color: Colors.scrollBar
    }
}
