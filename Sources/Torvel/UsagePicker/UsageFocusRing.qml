import QtQuick
import Torvel.Chrome

// The usage controls' own focus ring: a rounded outline 3 points outside the control, in the focus
// ring colour while the control holds the keyboard focus and clear otherwise.
Rectangle {
    property bool focused: false

    anchors.fill: parent
    anchors.margins: -3
    color: "transparent"
    border.width: 2
    border.color: focused ? ChromeBridge.color("focusRing") : "transparent"
    Accessible.ignored: true
}
