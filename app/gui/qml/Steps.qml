import QtQuick 2.12
import QtQuick.Shapes 1.0
import "Constants"

// The step indicator of the wizard pages.
Item {
    id: steps
    property bool problemAfterCurrentStep: false
    property var stepsModel: installerData.WizardSteps
    readonly property int count: repeater.count
    readonly property int firstVisible: stepsModel ? stepsModel.GetFirstVisible() : 0
    readonly property int currentStep: stepsModel ? stepsModel.CurrentStep : -1
    readonly property real slot: count > 0 ? width / count : 0
    readonly property real currentPoint: {
        var i = currentStep - firstVisible
        return (i + 0.5) * slot + (problemAfterCurrentStep ? slot / 2 : 0)
    }
    readonly property real lineY: Sizes.stepDiameter / 2
    readonly property bool startsAtFirst: firstVisible === 0
    readonly property bool endsAtLast: stepsModel ? firstVisible + count >= stepsModel.CountAllSteps() : true

    height: Sizes.stepDiameter + Sizes.minimumMargin + captionHeight
    property real captionHeight: Sizes.font.xs * 4

    onWidthChanged: if (stepsModel && Sizes.stepWidth > 0)
                        stepsModel.SetMaximumVisibleSteps(Math.floor(width / Sizes.stepWidth))
    Component.onCompleted: if (stepsModel && Sizes.stepWidth > 0)
                               stepsModel.SetMaximumVisibleSteps(Math.floor(width / Sizes.stepWidth))
    Connections {
        target: steps.stepsModel
        function onCurrentStepChanged() {
            repeater.model = null
            repeater.model = steps.stepsModel
        }
    }

    Shape {
        anchors.fill: parent
        visible: steps.count > 0
        ShapePath {
            strokeColor: Colors.stepLine
            strokeWidth: 2
            fillColor: "transparent"
            startX: steps.startsAtFirst ? steps.slot / 2 : 0
            startY: steps.lineY
            PathLine { x: Math.max(steps.currentPoint, steps.startsAtFirst ? steps.slot / 2 : 0); y: steps.lineY }
        }
        ShapePath {
            strokeColor: Colors.stepLine
            strokeWidth: 2
            strokeStyle: ShapePath.DashLine
            dashPattern: [Sizes.dashLength / 2, Sizes.dashLength / 4]
            fillColor: "transparent"
            startX: steps.currentPoint
            startY: steps.lineY
            PathLine { x: steps.endsAtLast ? steps.width - steps.slot / 2 : steps.width; y: steps.lineY }
        }
    }
    Repeater {
        id: repeater
        model: steps.stepsModel
        delegate: Item {
            readonly property var configuration: PageConfigurator.getConfiguration(model.Step)
            x: index * steps.slot
            width: steps.slot
            height: steps.height
            Rectangle {
                id: circle
                anchors.horizontalCenter: parent.horizontalCenter
                width: Sizes.stepDiameter
                height: width
                radius: width / 2
                border.width: 1
                border.color: Colors.pastStep
                color: model.StepIndex < steps.currentStep ? Colors.pastStep : (model.StepIndex === steps.currentStep ? Colors.currentStep : Colors.futureStep)
                Text {
                    anchors.centerIn: parent
                    text: model.StepIndex + 1
                    font.family: Fonts.clearLight
                    font.pointSize: Sizes.font.xl
                }
            }
            Text {
                anchors.top: circle.bottom
                anchors.topMargin: Sizes.minimumMargin / 2
                anchors.horizontalCenter: parent.horizontalCenter
                width: steps.slot - 2 * Sizes.minimumMargin
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: configuration && configuration.stepName ? configuration.stepName : ""
                font.family: Fonts.clear
                font.pointSize: Sizes.font.xs
            }
        }
    }
    Item {
        visible: steps.problemAfterCurrentStep
        x: steps.currentPoint - width / 2
        width: Sizes.stepDiameter
        height: Sizes.stepDiameter
        Text {
            anchors.bottom: warningIcon.top
            anchors.horizontalCenter: parent.horizontalCenter
            text: Texts.prerequisiteCheck
            font.family: Fonts.clear
            font.pointSize: Sizes.font.xs
            color: Colors.warning
        }
        Image {
            id: warningIcon
            anchors.centerIn: parent
            width: Sizes.stepDiameter / 2
            height: width
            source: "qrc:/img/warning-32x32.png"
        }
    }
}
