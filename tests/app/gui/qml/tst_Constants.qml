import QtQuick 2.12
import QtTest 1.2
import "qrc:/qml/Constants"

TestCase {
    name: "Constants"

    function test_fontsOfTheBundle_data() {
        return [{ tag: "regular", loader: Fonts.regularLoader, family: Fonts.clear }, { tag: "light", loader: Fonts.lightLoader, family: Fonts.clearLight }]
    }

    function test_fontsOfTheBundle(data) {
        tryCompare(data.loader, "status", FontLoader.Ready)
        verify(data.family.indexOf("DejaVu Sans") === 0, data.family)
    }

    function test_bulletList_data() {
        return [
            { tag: "empty", items: [], html: "<ul></ul>" },
            { tag: "two", items: ["1.0", "1.5"], html: "<ul><li>1.0</li><li>1.5</li></ul>" }
        ]
    }

    function test_bulletList(data) {
        compare(Texts.bulletList(data.items), data.html)
    }

    function test_disabledColourKeepsFortyPercentAlpha_data() {
        return [{ tag: "opaque", colour: Colors.primaryActionButton, alpha: 0.4 }, { tag: "translucent", colour: Colors.popupBackground, alpha: 0.12 }]
    }

    function test_disabledColourKeepsFortyPercentAlpha(data) {
        var disabled = Colors.disabled(data.colour)
        fuzzyCompare(disabled.a, data.alpha, 0.01)
        compare(disabled.r, data.colour.r)
    }

    function test_sizesScaleAndScreenCaps() {
        compare(Sizes.scale(10), 10)
        compare(Sizes.resizeHandleSize, 5)
        verify(Sizes.windowDefaultWidth <= 1280 && Sizes.windowDefaultWidth > 0)
        compare(Sizes.windowDefaultWidth, Math.min(Sizes.screenWidth, 1280))
        compare(Sizes.windowMinimumHeight, Math.min(Sizes.screenHeight, 720))
    }

    function test_textsQuotedExactly() {
        compare(Texts.defaultTaskbarName, "Tarvo\u24c7 Software Installer")
        compare(Texts.productDisplayFormat.arg("Toolkit").arg("2.1"), "Toolkit, v. 2.1")
        compare(AccessibleNames.cannotSetTargetLocation, "Cannot set requested target location: %1")
        compare(AccessibleNames.newProduct, "New!")
        compare(AccessibleNames.backIconButton, "Back")
    }
}
