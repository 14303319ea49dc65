import QtQuick 2.12
import QtQuick.Controls 2.12
import "Constants"

// Modal, centred in its parent, closed by Escape, drawn on the body colour.
Popup {
    property int maxWidth: parent ? parent.width : 0
    modal: true
    anchors.centerIn: parent
    closePolicy: Popup.CloseOnEscape
    padding: 0
    background: Rectangle {
        color: Colors.body
        border.width: 1
        border.color: Colors.popupBorder
    }
}
