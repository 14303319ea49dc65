import QtQuick 2.12

ContentBase {
    PrerequisiteErrors {
        anchors.fill: parent
    }
}
