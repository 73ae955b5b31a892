import QtQuick
import QtQuick.Shapes
import Torvel.Chrome

// One light of a card's done moment at its intensity: the foot light, the lit edge or the inner glow.
// Fills the card it lies on.
Item {
    id: part
    objectName: "doneMomentPart"

    // "footLight", "edge" or "glow"
    property string kind: "footLight"
    property real intensity: 0

    readonly property color green: ChromeBridge.color("justDone")

    FootLight {
        objectName: "doneFootLight"
        visible: part.kind === "footLight" && part.intensity > 0
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 3
        opacity: part.intensity
        color: part.green
    }

    Rectangle {
        objectName: "doneEdge"
        visible: part.kind === "edge" && part.intensity > 0
        anchors.fill: parent
        radius: 12
        color: "transparent"
        border.width: 1.5
        border.color: part.green
        opacity: part.intensity
    }

    // The gradient is drawn in a square and stretched across the card, which makes it elliptical; the
    // corner radii are pre-shrunk across so the card's corners stay round.
    PanelShape {
        objectName: "doneGlow"
        visible: part.kind === "glow" && part.intensity > 0 && part.width > 0 && part.height > 0
        width: part.height
        height: part.height
        opacity: part.intensity
        transform: Scale { xScale: part.height > 0 ? part.width / part.height : 1 }
        ShapePath {
            strokeWidth: -1
            strokeColor: "transparent"
            fillGradient: RadialGradient {
                centerX: part.height / 2; centerY: part.height / 2; centerRadius: part.height / 2
                focalX: part.height / 2; focalY: part.height / 2
                GradientStop { position: 0; color: Qt.rgba(part.green.r, part.green.g, part.green.b, 0.22) }
                GradientStop { position: 0.55; color: Qt.rgba(part.green.r, part.green.g, part.green.b, 0.15) }
                GradientStop { position: 1; color: Qt.rgba(part.green.r, part.green.g, part.green.b, 0.08) }
            }
            PathSvg {
                path: ChromeBridge.roundedRectPath(part.height, part.height,
                                                   part.width > 0 ? 12 * part.height / part.width : 0, 12)
            }
        }
    }
}
