import QtQuick 2.12
import Tarvo.InstallerEnums 1.0
import "Constants"

// Deals the top-level components out across columns: row n goes to column n mod columns.
Item {
    id: layout
    readonly property bool downloadMode: installerData.CurrentMode === InstallMode.Download
    readonly property var view: installerData.CurrentProductTopLevelComponents
    readonly property int rowTotal: view ? view.rowCount() : 0
    readonly property int columns: view ? Math.max(1, Math.min(Math.floor((width + Sizes.smallMargin) / (Sizes.componentPaneMinWidth + Sizes.componentHSpacing)), rowTotal)) : 1
    // Columns fill the width between their spacings, within the bounds of a pane.
    readonly property real columnWidth: Math.max(Sizes.componentPaneMinWidth, Math.min((width + Sizes.minimumMargin) / columns - Sizes.minimumMargin, (width - (columns - 1) * Sizes.componentHSpacing) / columns))
    property var openViews: []
    readonly property Item firstInFocus: tiles.length > 0 ? tiles[0].firstInFocus : null
    property var tiles: []
    signal focusAt(real focusItemY, real focusItemHeight)

    function setOpen(row, open) {
        var list = openViews.filter(function (r) {
            return r !== row
        })
        if (open)
            list.push(row)
        openViews = list
    }
    function setAllOpen(open) {
        var list = []
        for (var r = 0; open && r < rowTotal; ++r)
            list.push(r)
        openViews = list
    }
    function collectTiles() {
        var found = []
        for (var c = 0; c < columnRepeater.count; ++c) {
            var column = columnRepeater.itemAt(c)
            for (var i = 0; column && i < column.tileRepeater.count; ++i)
                found.push(column.tileRepeater.itemAt(i))
        }
        found = found.filter(function (tile) {
            return tile !== null
        })
        found.sort(function (a, b) {
            return a.row - b.row
        })
        tiles = found
    }

    height: {
        var tallest = 0
        for (var c = 0; c < columnRepeater.count; ++c) {
            var column = columnRepeater.itemAt(c)
            if (column)
                tallest = Math.max(tallest, column.height)
        }
        return tallest
    }

    // Opening or closing tiles moves the focused control: show it again.
    onHeightChanged: {
        for (var i = 0; i < tiles.length; ++i)
            if (tiles[i].holdsFocus)
                tiles[i].focusAt(0, tiles[i].height)
    }

    Connections {
        target: installerData
        function onComponentsSelectionChanged() {
            for (var i = 0; i < layout.tiles.length; ++i)
                layout.tiles[i].refreshSelection()
        }
        function onComponentsSizesChanged() {
            for (var i = 0; i < layout.tiles.length; ++i)
                layout.tiles[i].refreshProperties()
        }
    }

    Row {
        spacing: Sizes.componentHSpacing
        Repeater {
            id: columnRepeater
            model: layout.columns
            delegate: Column {
                property int columnIndex: index
                property alias tileRepeater: tileRepeater
                width: layout.columnWidth
                spacing: Sizes.smallMargin
                Repeater {
                    id: tileRepeater
                    model: {
                        var rows = []
                        for (var r = columnIndex; r < layout.rowTotal; r += layout.columns)
                            rows.push(r)
                        return rows
                    }
                    delegate: ExpandableToolPreview {
                        row: modelData
                        width: layout.columnWidth
                        downloadMode: layout.downloadMode
                        open: layout.openViews.indexOf(modelData) >= 0
                        onOpenToggled: layout.setOpen(row, !open)
                        onSelectionInitiated: installerData.SelectComponentByIndexInProduct(row)
                        onDeselectionInitiated: installerData.TryDeselectComponentByIndexInProduct(row)
                        onDependencySelectionInitiated: installerData.SelectComponentByData(dependency, [row])
                        onDependencyDeselectionInitiated: installerData.TryDeselectComponentByData(dependency, [row])
                        onFocusAt: layout.focusAt(mapToItem(layout, 0, focusItemY).y, focusItemHeight)
                    }
                    onItemAdded: layout.collectTiles()
                    onItemRemoved: layout.collectTiles()
                }
            }
        }
    }
}
