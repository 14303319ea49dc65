import QtQuick 2.12
import QtQuick.Controls 2.12

// A tooltip over its parent while shown is true.
ToolTip {
    property bool shown: false
    visible: shown && text !== ""
    delay: 500
}
