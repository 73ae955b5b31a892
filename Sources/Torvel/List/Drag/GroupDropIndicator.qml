import QtQuick

// The line where a dragged card or group would land, inset from both sides.
Item {
    id: indicator

    property color hue: "white"
    property real inset: 6

    height: 2

    Rectangle {
        objectName: "dropLineBar"
        x: indicator.inset
        width: Math.max(0, indicator.width - 2 * indicator.inset)
        height: 2
        radius: 1
        color: indicator.hue
    }

    Rectangle {
        objectName: "dropLineKnob"
        x: indicator.inset - 3
        y: -2
        width: 6
        height: 6
        radius: 3
        color: indicator.hue
    }
}
