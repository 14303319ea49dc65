import QtQuick 2.12
import QtQuick.Window 2.12

// The first file the run mode loads: shows the splash or the main window.
Window {
    id: root
    signal splashLoaded
    visible: false

    function onEventLoopStarted() {
        var item = loader.item
        if (!item || item.objectName !== "__splashscreen_window__")
            return
        if (item.splashReady)
            placeSplash()
        else
            item.splashReadyChanged.connect(function () {
                if (item.splashReady)
                    placeSplash()
            })
    }
    function placeSplash() {
        width = loader.item.width
        height = loader.item.height
        x = Screen.width / 2 - width / 2
        y = Screen.height / 2 - height / 2
        splashLoaded()
    }

    Loader {
        id: loader
        source: installerExecutor.WindowSource
    }
}
