import QtQuick

// The outline round the group a dragged card would land in.
Rectangle {
    id: halo

    property color hue: "white"

    radius: 12
    color: Qt.rgba(halo.hue.r, halo.hue.g, halo.hue.b, 0.08)
    border.width: 1.5
    border.color: Qt.rgba(halo.hue.r, halo.hue.g, halo.hue.b, 0.85)
}
