import QtQuick
import Torvel.Card
import Torvel.Card.Painting

// A page's coloured rounded square with its symbol in white.
Rectangle {
    id: chip

    property real size: 24
    property string icon
    property color chipColor

    width: chip.size
    height: chip.size
    radius: chip.size * 0.25
    gradient: Gradient {
        GradientStop { position: 0; color: Qt.lighter(chip.chipColor, 1.15) }
        GradientStop { position: 1; color: chip.chipColor }
    }

    VectorSymbol {
        anchors.centerIn: parent
        width: chip.size * 0.6
        height: chip.size * 0.6
        name: chip.icon
        color: "white"
    }
}
