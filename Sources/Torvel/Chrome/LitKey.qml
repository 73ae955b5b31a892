import QtQuick
import QtQuick.Shapes
import Torvel.Chrome

// The glass switch's face when on: the card face washed with the working colour, with the tab key's
// lip and edge.
Item {
    id: key
    objectName: "litKey"

    property real radius: 8
    property real strength: 0.62
    readonly property color hue: ChromeBridge.color("working")

    Accessible.ignored: true

    CastShadow {
        // Blurred once and kept: the blur redraws only when its source or look changes.
        cached: true
        anchors.fill: body
        source: body
        sourceCornerRadius: key.radius
        color: Qt.rgba(0, 0, 0, 0.45)
        radius: 2
        samples: 5
        verticalOffset: 1
    }

    Item {
        id: body
        anchors.fill: parent

        Rectangle {
            anchors.fill: parent
            radius: key.radius
            color: ChromeBridge.color("cardFace")
        }
        Rectangle {
            anchors.fill: parent
            radius: key.radius
            color: key.hue
            opacity: key.strength
        }
        TabKeyLip {
            anchors.fill: parent
            radius: key.radius
        }
        PanelShape {
            anchors.fill: parent
            ShapePath {
                strokeWidth: -1
                strokeColor: "transparent"
                fillGradient: LinearGradient {
                    x1: 0; y1: 0; x2: 0; y2: key.height
                    GradientStop { position: 0; color: ChromeBridge.tabKeyEdgeTop(key.hue) }
                    GradientStop { position: 0.65; color: ChromeBridge.tabKeyEdgeTop(key.hue) }
                    GradientStop { position: 1; color: ChromeBridge.tabKeyEdgeFoot(key.hue) }
                }
                PathSvg { path: ChromeBridge.innerBorderPath(key.width, key.height, key.radius, 1) }
            }
        }
    }
}
