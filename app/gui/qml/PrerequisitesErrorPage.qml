import QtQuick 2.12
import "Constants"

ContentBase {
    Steps {
        id: steps
        anchors.left: parent.left
        anchors.right: parent.right
        problemAfterCurrentStep: true
    }
    PrerequisiteErrors {
        anchors.top: steps.bottom
        anchors.topMargin: Sizes.midMargin
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
    }
}
