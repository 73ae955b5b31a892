import QtQuick
import QtQuick.Templates as T

// The tab keys' button: its label without chrome, told through `tabKeyPressed` whether the button
// is held down.
T.AbstractButton {
    id: button

    readonly property bool tabKeyPressed: button.pressed

    padding: 0
    background: null
    implicitWidth: implicitContentWidth
    implicitHeight: implicitContentHeight
}
