import QtQuick 2.12
import QtQuick.Window 2.12
import QtTest 1.2
import Tarvo.InstallerEnums 1.0
import "qrc:/qml"
import "Find.js" as Find

Item {
    id: root
    width: 900
    height: 300

    TestCase {
        id: testCase
        name: "Shell"
        when: windowShown

        Component {
            id: stepsComponent
            Steps {
                width: 900
            }
        }
        Component {
            id: splashComponent
            Splashscreen {}
        }
        Component {
            id: loaderComponent
            WindowLoader {}
        }
        SignalSpy {
            id: splashLoadedSpy
            signalName: "splashLoaded"
        }
        Component {
            id: bordersWindow
            Window {
                property alias borders: borders
                width: 1000
                height: 760
                visible: true
                ResizableBorders {
                    id: borders
                }
            }
        }

        function init() {
            standIn.reset()
            installerData.WizardSteps.setPages([InstallerPage.Welcome, InstallerPage.Components, InstallerPage.TarvoSIP, InstallerPage.Install], 1)
        }

        function test_stepCircles() {
            var steps = createTemporaryObject(stepsComponent, root)
            compare(steps.count, 4)
            compare(installerData.WizardSteps.maximumVisible, 10)
            var colours = []
            for (var i = 1; i <= 4; ++i)
                colours.push(String(Find.byText(steps, String(i)).parent.color))
            compare(colours, ["#c3d400", "#e1ea83", "#ffffff", "#ffffff"])
            verify(Find.byText(steps, "Select Components").visible)
            verify(!Find.byText(steps, "Prerequisites Check").parent.visible)
            compare(steps.currentPoint, 1.5 * 900 / 4)
        }

        function test_problemMarkSitsHalfAStepOn() {
            var steps = createTemporaryObject(stepsComponent, root, { problemAfterCurrentStep: true })
            verify(Find.byText(steps, "Prerequisites Check").parent.visible)
            compare(steps.currentPoint, 2 * 900 / 4)
        }

        function test_stepsFollowTheSequence() {
            var steps = createTemporaryObject(stepsComponent, root)
            installerData.WizardSteps.GoNext()
            compare(String(Find.byText(steps, "3").parent.color), "#e1ea83")
        }

        function test_splash_data() {
            return [
                { tag: "image", source: "qrc:/img/app-icon/pellix-128x128.png", width: 128 },
                { tag: "missing image", source: "qrc:/img/no-such-image.png", width: 0 }
            ]
        }

        function test_splash(data) {
            installerExecutor.Splashscreen = data.source
            if (data.width === 0)
                ignoreWarning(new RegExp("Cannot open: qrc:/img/no-such-image.png"))
            var splash = createTemporaryObject(splashComponent, root)
            tryCompare(splash, "splashReady", true)
            // A platform window keeps at least one pixel: "empty" is at most 1 x 1.
            compare(Math.max(splash.width, 1), Math.max(data.width, 1))
            compare(Math.max(splash.height, 1), Math.max(data.width, 1))
            compare(splash.objectName, "__splashscreen_window__")
        }

        function test_windowLoader_data() {
            return [
                { tag: "no splash", source: "", splash: "", loaded: 0, width: -1 },
                { tag: "splash", source: "qrc:/qml/Splashscreen.qml", splash: "qrc:/img/app-icon/pellix-64x64.png", loaded: 1, width: 64 }
            ]
        }

        function test_windowLoader(data) {
            installerExecutor.WindowSource = data.source
            installerExecutor.Splashscreen = data.splash
            var loader = createTemporaryObject(loaderComponent, root)
            splashLoadedSpy.target = loader
            splashLoadedSpy.clear()
            loader.onEventLoopStarted()
            tryCompare(splashLoadedSpy, "count", data.loaded)
            if (data.width > 0)
                compare(loader.width, data.width)
            installerExecutor.WindowSource = ""
        }

        function test_resizeKeepsTheMinimum_data() {
            return [
                { tag: "left edge below minimum", dx: 400, left: 1, right: 0, width: 800, rightEdgeKept: true },
                { tag: "left edge wider", dx: -50, left: 1, right: 0, width: 1050, rightEdgeKept: true },
                { tag: "right edge below minimum", dx: -500, left: 0, right: 1, width: 800, rightEdgeKept: false }
            ]
        }

        function test_resizeKeepsTheMinimum(data) {
            var win = createTemporaryObject(bordersWindow, root)
            win.x = 100
            var rightEdge = win.x + win.width
            win.borders.resize(data.dx, 0, data.left, 0, data.right, 0)
            compare(win.width, data.width)
            if (data.rightEdgeKept)
                compare(win.x + win.width, rightEdge)
            else
                compare(win.x, 100)
        }
    }
}
