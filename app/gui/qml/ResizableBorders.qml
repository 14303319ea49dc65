import QtQuick 2.12
import QtQuick.Window 2.12
import "Constants"

// Eight grab areas along the edge of a frameless window.
Item {
    id: borders
    property var window: Window.window
    anchors.fill: parent
    enabled: window && window.visibility === Window.Windowed

    // Moves the given edges by the drag, never below the minimum size.
    function resize(dx, dy, left, top, right, bottom) {
        var w = window
        if (left) {
            var newWidth = Math.max(Sizes.windowMinimumWidth, w.width - dx)
            w.x += w.width - newWidth
            w.width = newWidth
        }
        if (right)
            w.width = Math.max(Sizes.windowMinimumWidth, w.width + dx)
        if (top) {
            var newHeight = Math.max(Sizes.windowMinimumHeight, w.height - dy)
            w.y += w.height - newHeight
            w.height = newHeight
        }
        if (bottom)
            w.height = Math.max(Sizes.windowMinimumHeight, w.height + dy)
    }

    Repeater {
        // left, top, right, bottom flags and cursor of each grab area
        model: [[1, 1, 0, 0, Qt.SizeFDiagCursor], [0, 1, 0, 0, Qt.SizeVerCursor], [0, 1, 1, 0, Qt.SizeBDiagCursor], [0, 0, 1, 0, Qt.SizeHorCursor], [0, 0, 1, 1, Qt.SizeFDiagCursor], [0, 0, 0, 1, Qt.SizeVerCursor], [1, 0, 0, 1, Qt.SizeBDiagCursor], [1, 0, 0, 0, Qt.SizeHorCursor]]
        delegate: MouseArea {
            readonly property var edges: modelData
            property point last
            readonly property int handle: Sizes.resizeHandleSize
            x: edges[2] ? borders.width - handle : (edges[0] ? 0 : handle)
            y: edges[3] ? borders.height - handle : (edges[1] ? 0 : handle)
            width: edges[0] || edges[2] ? handle : borders.width - 2 * handle
            height: edges[1] || edges[3] ? handle : borders.height - 2 * handle
            cursorShape: edges[4]
            onPressed: last = mapToGlobal(mouse.x, mouse.y)
            onPositionChanged: {
                var now = mapToGlobal(mouse.x, mouse.y)
                borders.resize(now.x - last.x, now.y - last.y, edges[0], edges[1], edges[2], edges[3])
                last = now
            }
        }
    }
}
