import QtQuick
import QtQuick.Shapes
import Torvel.Chrome

// The round tile behind a provider mark: the card face in a thin edge, a faint highlight arc along
// its top, and a small shadow below.
Item {
    id: tile
    objectName: "usageProductTile"

    Accessible.ignored: true

    CastShadow {
        cached: true
        anchors.fill: disc
        source: disc
        sourceCornerRadius: disc.radius
        color: Qt.rgba(0, 0, 0, 0.5)
        radius: 1
        samples: 3
        verticalOffset: 1
    }

    Rectangle {
        id: disc
        objectName: "usageProductTileDisc"
        anchors.fill: parent
        radius: width / 2
        color: ChromeBridge.color("cardFace")
        border.width: 1
        border.color: ChromeBridge.color("cardEdge")
    }

    // The outline from 0.6 to 0.9 of its length, starting at the right and running clockwise,
    // inset by one point: the top left of the circle.
    PanelShape {
        anchors.fill: parent
        anchors.margins: 1
        ShapePath {
            strokeColor: Qt.rgba(1, 1, 1, 0.055)
            strokeWidth: 1
            fillColor: "transparent"
            PathAngleArc {
                centerX: (tile.width - 2) / 2
                centerY: (tile.height - 2) / 2
                radiusX: (tile.width - 2) / 2 - 0.5
                radiusY: (tile.height - 2) / 2 - 0.5
                startAngle: 0.6 * 360
                sweepAngle: 0.3 * 360
            }
        }
    }
}
