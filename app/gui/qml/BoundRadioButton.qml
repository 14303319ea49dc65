import QtQuick 2.12
import QtQuick.Controls 1.4

// A radio button whose check state follows the presenter: a click asks for the choice
// through chosen() and the state stays bound to isChosen.
RadioButton {
    id: button
    property bool isChosen: false
    signal chosen

    checked: isChosen
    style: InstallerRadioButtonStyle {}
    activeFocusOnTab: true
    onClicked: chosen()
    Keys.onReturnPressed: chosen()
    Keys.onEnterPressed: chosen()
    // A click sets checked itself, which ends the binding: restore it.
    onCheckedChanged: if (checked !== isChosen)
                          checked = Qt.binding(function () {
                              return button.isChosen
                          })
}
