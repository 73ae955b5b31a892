import QtQuick
import Torvel.Chrome
import Torvel.UsagePanel

// The usage area's own keyboard focus ring: a line 2 points wide inside an edge 3 points beyond the
// control on every side, clear while the control has no focus.
Rectangle {
    property bool shown: false
    property real cornerRadius: 4

    anchors.fill: parent
    anchors.margins: -UsagePanelBridge.focusRingOutset
    radius: cornerRadius
    color: "transparent"
    border.width: 2
    border.color: shown ? ChromeBridge.color("focusRing") : "transparent"
    Accessible.ignored: true
}
