import QtQuick
import QtQuick.Shapes

// The archive box: a lid over a box with a handle slot, stroked in the given colour.
PanelShape {
    id: glyph

    property real size: 10
    property color color: "white"

    width: size
    height: size

    ShapePath {
        strokeColor: glyph.color
        strokeWidth: glyph.size * 0.12
        fillColor: "transparent"
        joinStyle: ShapePath.RoundJoin
        capStyle: ShapePath.RoundCap
        // lid
        PathSvg { path: "M %1 %2 L %3 %2 L %3 %4 L %1 %4 Z".arg(glyph.size * 0.06).arg(glyph.size * 0.12)
                                                           .arg(glyph.size * 0.94).arg(glyph.size * 0.36) }
    }
    ShapePath {
        strokeColor: glyph.color
        strokeWidth: glyph.size * 0.12
        fillColor: "transparent"
        joinStyle: ShapePath.RoundJoin
        capStyle: ShapePath.RoundCap
        // box and handle slot
        PathSvg { path: "M %1 %2 L %1 %3 L %4 %3 L %4 %2 M %5 %6 L %7 %6".arg(glyph.size * 0.14)
                                                                     .arg(glyph.size * 0.36).arg(glyph.size * 0.9)
                                                                     .arg(glyph.size * 0.86).arg(glyph.size * 0.38)
                                                                     .arg(glyph.size * 0.56).arg(glyph.size * 0.62) }
    }
}
