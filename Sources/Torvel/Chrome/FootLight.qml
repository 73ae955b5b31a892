import QtQuick
import QtQuick.Shapes
import Torvel.Chrome

// The pool of light a creature stands in: an ellipse 40 × 12 filled with a radial gradient from
// `color` at its centre to clear 20 points out. A shape, so every renderer draws it.
PanelShape {
    id: light

    property color color: "transparent"

    width: 40
    height: 12
    Accessible.ignored: true

    ShapePath {
        strokeWidth: -1
        strokeColor: "transparent"
        fillGradient: RadialGradient {
            centerX: 20; centerY: 6; centerRadius: 20
            focalX: 20; focalY: 6
            GradientStop { position: 0; color: light.color }
            GradientStop { position: 1; color: "transparent" }
        }
        PathSvg { path: ChromeBridge.roundedRectPath(40, 12, 20, 6) }
    }
}
