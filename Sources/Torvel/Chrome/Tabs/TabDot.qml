import QtQuick
import Torvel.Chrome

// A tab's dot: lit with a glow when the tab holds cards, a ring when it holds none, or an empty seat.
Item {
    id: dot
    objectName: "tabDot"

    // "lit", "ring" or "clear"
    property string kind: "clear"
    property color color: "transparent"

    width: 7
    height: 7

    CastShadow {
        // Blurred once and kept: the blur redraws only when its source or look changes.
        cached: true
        visible: dot.kind === "lit"
        anchors.fill: disc
        source: disc
        sourceCornerRadius: disc.radius
        color: Qt.rgba(dot.color.r, dot.color.g, dot.color.b, 0.8)
        radius: 3
        samples: 7
    }

    Rectangle {
        id: disc
        visible: dot.kind !== "clear"
        y: -0.25
        width: 7
        height: 7
        radius: 3.5
        color: dot.kind === "lit" ? dot.color : "transparent"
        border.width: dot.kind === "ring" ? 1.5 : 0
        border.color: dot.color
    }
}
