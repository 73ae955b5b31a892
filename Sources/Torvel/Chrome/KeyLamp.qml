import QtQuick
import Torvel.Chrome

// The indicator lamp before a key's caption: lit with a glow, an unlit ring, or nothing at all.
Item {
    id: lamp
    objectName: "keyLamp"

    // "lit", "ring" or "none"
    property string kind: "none"
    property color color: "transparent"

    visible: kind !== "none"
    width: 6
    height: 6
    Accessible.ignored: true

    CastShadow {
        // Blurred once and kept: the blur redraws only when its source or look changes.
        cached: true
        visible: lamp.kind === "lit"
        anchors.fill: disc
        source: disc
        sourceCornerRadius: disc.radius
        color: ChromeBridge.keyLampGlow(lamp.color)
        radius: 3
        samples: 7
    }
    Rectangle {
        id: disc
        anchors.fill: parent
        radius: 3
        color: lamp.kind === "lit" ? lamp.color : "transparent"
        border.width: lamp.kind === "ring" ? 1.5 : 0
        border.color: lamp.color
    }
}
