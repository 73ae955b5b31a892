import QtQuick
import Torvel.Card

// A session's priority mark: a "!" in the group-header face or a small star, in its ink, at one frame
// of its settle or breath motion. Decoration only.
Item {
    id: mark
    objectName: "priorityMark"

    property color ink: CardParts.token("parked")
    // "bang" or "star".
    property string glyph: "bang"
    // "settle", "breath" or empty for a still mark; `t` runs 0 to 1.
    property string motion: ""
    property real t: 1

    implicitWidth: glyph === "star" ? 9 : bang.implicitWidth
    implicitHeight: glyph === "star" ? 9 : bang.implicitHeight
    opacity: CardParts.priorityMarkOpacity(motion, t)
    scale: CardParts.priorityMarkScale(motion, t)
    Accessible.ignored: true

    Text {
        id: bang
        objectName: "priorityMarkBang"
        visible: mark.glyph !== "star"
        text: "!"
        textFormat: Text.PlainText
        color: mark.ink
        font: CardParts.roleFont("groupHeader")
        anchors.centerIn: parent
    }

    VectorSymbol {
        visible: mark.glyph === "star"
        name: "star.fill"
        color: mark.ink
        anchors.fill: parent
    }
}
