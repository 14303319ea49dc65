pragma Singleton
import QtQuick 2.12

QtObject {
    // Every disabled control is drawn with 40 % of its colour's alpha.
    function disabled(c) {
        return Qt.rgba(c.r, c.g, c.b, c.a * 0.4)
    }

    readonly property color blue: "#0070D4"
    readonly property color externalBorder: "#A0A0A4"
    readonly property color popupBorder: blue
    readonly property color header: "#F9F9F9"
    readonly property color footer: "#F9F9F9"
    readonly property color body: "#FFFFFF"
    readonly property color toolButtonHover: "#C0C0C0"
    readonly property color shadow: Qt.rgba(0xCA / 255, 0xCA / 255, 0xCA / 255, 0.5)
    readonly property color newProduct: "#F6CB4B"
    readonly property color updateProduct: "#2ECC71"
    readonly property color link: "#0070CC"
    readonly property color primaryActionButton: "#00ADEF"
    readonly property color secondaryActionButton: "#717171"
    readonly property color buttonText: "#FFFFFF"
    readonly property color dashedFrame: "#0070CC"
    readonly property color dashedFrameBackground: "#FAFAFA"
    readonly property color text: "#000000"
    readonly property color headerText: "#454545"
    readonly property color subtext: "#656565"
    readonly property color separator: "#DBDBDB"
    readonly property color warning: "#EC1B24"
    readonly property color prerequisiteBackground: "#F0F0F0"
    readonly property color ideSelectorBackground: "#F0F0F0"
    readonly property color upgradeMessageBackground: "#F9F9F9"
    readonly property QtObject expandableToolPreview: QtObject {
        readonly property color selectedBorder: "#00AEEF"
        readonly property color header: "#FFFFFF"
        readonly property color body: "#FFFFFF"
        readonly property color headerSummary: "#FFFFFF"
        readonly property color bodySummary: "#F9F9F9"
        readonly property color expandedBorder: "#000000"
        readonly property color collapsedBorder: "#D8D8D8"
    }
    readonly property color scrollHandle: "#0070CC"
    readonly property color scrollBar: "#F4F4F4"
    readonly property color pastStep: "#C3D400"
    readonly property color currentStep: "#E1EA83"
    readonly property color futureStep: "#FFFFFF"
    readonly property color stepLine: pastStep
    readonly property color popupBackground: Qt.rgba(0, 0, 0, 0.3)
    readonly property color progress: "#BDD900"
    readonly property color headerTitle: "#777676"
    readonly property color locationChange: "#0070CC"
    readonly property color installationFailBackground: "#4154AF"
    readonly property color installationFailLink: "#3BFFAD"
    readonly property color visualStudioText: "#BE06C4"
    readonly property color eclipseText: "#C376FF"
    readonly property color xcodeText: "#02ACF2"
}
