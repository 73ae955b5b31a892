import QtQuick
import Torvel.Chrome

// The glow line along a needs-you plate's top edge: clear, the needs-you colour, clear, casting
// its light downwards. It takes no pointer.
Item {
    id: line
    objectName: "needsYouGlowLine"

    // The shadow's opacity: the approval card's line glows brighter than the list's plate.
    property real glow: 0.55

    height: 2.5
    enabled: false
    Accessible.ignored: true

    readonly property color hue: ChromeBridge.color("needsYou")

    CastShadow {
        // Blurred once and kept: the blur redraws only when its source or look changes.
        cached: true
        anchors.fill: bar
        source: bar
        color: Qt.rgba(line.hue.r, line.hue.g, line.hue.b, line.glow)
        radius: 4
        samples: 9
        verticalOffset: 2
    }
    Rectangle {
        id: bar
        anchors.fill: parent
        radius: 2
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: "transparent" }
            GradientStop { position: 0.3; color: line.hue }
            GradientStop { position: 0.7; color: line.hue }
            GradientStop { position: 1; color: "transparent" }
        }
    }
}
