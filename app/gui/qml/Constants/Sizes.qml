pragma Singleton
import QtQuick 2.12

QtObject {
    function scale(n) {
        return n * (installerData ? installerData.GetScaleFactor() : 1)
    }

    // A window never opens larger than the screen it is on.
    readonly property var primaryScreen: Qt.application.screens.length > 0 ? Qt.application.screens[0] : null
    readonly property int screenWidth: primaryScreen ? primaryScreen.width : 1 << 16
    readonly property int screenHeight: primaryScreen ? primaryScreen.height : 1 << 16

    readonly property int toolButtonWidth: scale(30)
    readonly property int toolButtonHeight: scale(30)
    readonly property int minimumMargin: scale(10)
    readonly property int smallMargin: scale(20)
    readonly property int largeMargin: scale(78)
    readonly property int midMargin: scale(45)
    readonly property int progressWidgetMargin: scale(100)
    readonly property int summaryBoxMargin: scale(32)
    readonly property int installationModeHMargin: scale(31)
    // Grab areas stay a few physical pixels whatever the scale.
    readonly property int resizeHandleSize: 5
    readonly property int headerHeight: scale(60)
    readonly property int footerHeight: scale(55)
    readonly property int separatorWidth: scale(1)
    readonly property int scrollbarWidth: scale(8)
    readonly property int progressBarWidth: scale(10)
    readonly property int stepDiameter: scale(45)
    readonly property int dashLength: scale(8)
    readonly property int stepWidth: scale(90)
    readonly property int productIconMaxHeight: scale(96)
    readonly property int productIconMaxWidth: scale(180)
    readonly property int buttonHeight: scale(38)
    readonly property int focusIndicatorPadding: scale(2)
    readonly property int buttonDefaultMinWidth: scale(109)
    readonly property int shadowWidth: scale(3)
    readonly property int shadowHeight: scale(5)
    readonly property int componentHSpacing: scale(43)
    readonly property int dashboardProductsSpacing: scale(24)
    readonly property int componentPaneMinWidth: scale(500)
    readonly property int windowDefaultWidth: Math.min(screenWidth, scale(1280))
    readonly property int windowDefaultHeight: Math.min(screenHeight, scale(720))
    readonly property int windowMinimumWidth: Math.min(screenWidth, scale(800))
    readonly property int windowMinimumHeight: Math.min(screenHeight, scale(720))

    readonly property QtObject font: QtObject {
        readonly property int xxs: scale(8)
        readonly property int xs: scale(9)
        readonly property int s: scale(10)
        readonly property int m: scale(11)
        readonly property int l: scale(12)
        readonly property int xl: scale(13)
        readonly property int xxl: scale(14)
        readonly property int xxxl: scale(15)
        readonly property int xxxxl: scale(17)
        readonly property int x5l: scale(28)
    }
}
