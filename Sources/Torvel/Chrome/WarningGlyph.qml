import QtQuick
import QtQuick.Shapes

// A filled warning triangle with its exclamation mark cut out in the colour beneath it.
PanelShape {
    id: glyph

    property real size: 11
    property color color: "orange"
    property color knockout: "black"

    width: size
    height: size

    ShapePath {
        strokeColor: glyph.color
        strokeWidth: glyph.size * 0.1
        joinStyle: ShapePath.RoundJoin
        fillColor: glyph.color
        PathSvg { path: "M %1 %2 L %3 %4 L %5 %4 Z".arg(glyph.size / 2).arg(glyph.size * 0.08)
                                                  .arg(glyph.size * 0.96).arg(glyph.size * 0.9).arg(glyph.size * 0.04) }
    }
    ShapePath {
        strokeColor: glyph.knockout
        strokeWidth: glyph.size * 0.12
        capStyle: ShapePath.RoundCap
        fillColor: "transparent"
        PathSvg { path: "M %1 %2 L %1 %3 M %1 %4 L %1 %5".arg(glyph.size / 2).arg(glyph.size * 0.36)
                                                       .arg(glyph.size * 0.6).arg(glyph.size * 0.76)
                                                       .arg(glyph.size * 0.77) }
    }
}
