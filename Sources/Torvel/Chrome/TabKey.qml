import QtQuick
import QtQuick.Shapes
import Torvel.Chrome

// A small raised key tinted with a hue: the selected tab's backing and the glass switch's unlit face.
Item {
    id: key
    objectName: "tabKey"

    property color hue: ChromeBridge.color("textSecondary")
    property real radius: 7

    Accessible.ignored: true

    // Behind the key, so the key itself stays drawn where the renderer has no effects.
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
            objectName: "tabKeyFill"
            anchors.fill: parent
            radius: key.radius
            color: ChromeBridge.tabKeyFill(key.hue)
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
