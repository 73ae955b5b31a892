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
    // A mark that settles in grows in from 1.35 times its size out of transparent each time it
    // appears, unless motion is reduced; it goes at once.
    property bool settlesIn: false
    property bool reduceMotion: false

    implicitWidth: glyph === "star" ? 9 : bang.implicitWidth
    implicitHeight: glyph === "star" ? 9 : bang.implicitHeight
    opacity: CardParts.priorityMarkOpacity(motion, t)
    scale: CardParts.priorityMarkScale(motion, t)
    Accessible.ignored: true

    onVisibleChanged: {
        if (visible && settlesIn && !reduceMotion) settleTransition.restart()
        else if (!visible) settleTransition.complete()
    }

    // The settle curve itself is the mark's own, so `t` runs evenly.
    SequentialAnimation {
        id: settleTransition
        objectName: "settleTransition"
        PropertyAction { target: mark; property: "motion"; value: "settle" }
        NumberAnimation { target: mark; property: "t"; from: 0; to: 1; duration: 420 }
        PropertyAction { target: mark; property: "motion"; value: "" }
    }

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
