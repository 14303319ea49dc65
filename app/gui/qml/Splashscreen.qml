import QtQuick 2.12
import QtQuick.Window 2.12
import "Constants"

Window {
    id: splash
    property bool splashReady: false
    objectName: "__splashscreen_window__"
    visible: true
    flags: Qt.SplashScreen | Qt.FramelessWindowHint
    modality: Qt.ApplicationModal
    color: "transparent"
    title: Texts.defaultTaskbarName

    Image {
        id: image
        source: installerExecutor.Splashscreen
        onStatusChanged: splash.takeImage()
        Component.onCompleted: splash.takeImage()
    }

    // Takes the image's size once it has loaded; a failed image gives an empty splash.
    function takeImage() {
        if (splashReady)
            return
        if (image.status === Image.Ready) {
            splash.width = image.implicitWidth
            splash.height = image.implicitHeight
            splash.x = Screen.width / 2 - splash.width / 2
            splash.y = Screen.height / 2 - splash.height / 2
            splash.splashReady = true
        } else if (image.status === Image.Error) {
            splash.width = 0
            splash.height = 0
            splash.splashReady = true
        }
    }
}
