import QtQuick 2.12
import QtQuick.Shapes 1.0
import "Constants"

Shape {
    anchors.fill: parent
    Rectangle {
        anchors.fill: parent
        anchors.margins: 1
        color: Colors.dashedFrameBackground
    }
    ShapePath {
        strokeColor: Colors.dashedFrame
        strokeWidth: 1
        strokeStyle: ShapePath.DashLine
        dashPattern: [7, 2]
        fillColor: "transparent"
        startX: 0.5
        startY: 0.5
        PathLine { x: width - 0.5; y: 0.5 }
        PathLine { x: width - 0.5; y: height - 0.5 }
        PathLine { x: 0.5; y: height - 0.5 }
        PathLine { x: 0.5; y: 0.5 }
    }
}
