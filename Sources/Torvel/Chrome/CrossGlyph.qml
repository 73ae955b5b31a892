import QtQuick
import QtQuick.Shapes

// A small cross, the close and dismiss mark.
PanelShape {
    id: glyph

    property real size: 10
    property real lineWidth: 1.5
    property color color: "white"

    width: size
    height: size

    ShapePath {
        strokeColor: glyph.color
        strokeWidth: glyph.lineWidth
        fillColor: "transparent"
        capStyle: ShapePath.RoundCap
        PathSvg { path: "M %1 %1 L %2 %2 M %2 %1 L %1 %2".arg(glyph.size * 0.2).arg(glyph.size * 0.8) }
    }
}
