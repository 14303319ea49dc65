pragma Singleton
import QtQuick 2.12

QtObject {
    readonly property FontLoader regularLoader: FontLoader {
        source: "qrc:/fonts/TarvoRezuz_Rg.ttf"
    }
    readonly property FontLoader lightLoader: FontLoader {
        source: "qrc:/fonts/TarvoRezuz_Lt.ttf"
    }
    // The family names are whatever the two font files declare.
    readonly property string clear: regularLoader.name
    readonly property string clearLight: lightLoader.name
}
