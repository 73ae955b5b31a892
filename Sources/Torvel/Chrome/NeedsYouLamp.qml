import QtQuick
import QtQuick.Shapes
import Torvel.Chrome

// The needs-you lamp of a plate's header: a capsule lit from a warm spot just above its middle,
// glowing in the needs-you colour all round.
Item {
    id: lamp
    objectName: "needsYouLamp"

    width: 26
    height: 9
    Accessible.ignored: true

    readonly property color hue: ChromeBridge.color("needsYou")

    CastShadow {
        // Blurred once and kept: the blur redraws only when its source or look changes.
        cached: true
        anchors.fill: capsule
        source: capsule
        sourceCornerRadius: height / 2
        color: Qt.rgba(lamp.hue.r, lamp.hue.g, lamp.hue.b, 0.85)
        radius: 5
        samples: 11
    }
    PanelShape {
        id: capsule
        anchors.fill: parent
        ShapePath {
            strokeWidth: -1
            strokeColor: "transparent"
            fillGradient: RadialGradient {
                centerX: 13; centerY: 3.6; centerRadius: 9
                focalX: 13; focalY: 3.6
                GradientStop { position: 0; color: ChromeBridge.color("footLight") }
                GradientStop { position: 1; color: lamp.hue }
            }
            PathSvg { path: ChromeBridge.roundedRectPath(26, 9, 4.5, 4.5) }
        }
    }
}
