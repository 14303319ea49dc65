import QtQuick 2.12
import "Constants"

Text {
    anchors.verticalCenter: parent.verticalCenter
    font.family: Fonts.clearLight
    font.pointSize: Sizes.font.m
}
