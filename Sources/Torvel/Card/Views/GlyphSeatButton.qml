import QtQuick
import Torvel.Card

// One 16-point glyph seat of a card's control column, drawn as its look says: a button that
// follows the pointer and is announced, a resting button that works but stays silent, an empty
// seat that keeps the room, or nothing. The wrappers (priority toggle, reminder clock, remove
// reminder) choose the look and the glyph.
//   look: glyphSeatLook from CardControls; symbol: a symbol name, or empty to draw glyphText;
//   glyphText, glyphFont: the text glyph; symbolSize: the symbol's side; spokenLabel: what
//   accessibility reads for a button; pointerOver (read): the pointer is on the seat.
//   activated(): a click on a button or a resting button.
Item {
    id: seat

    property glyphSeatLook look
    property string symbol: ""
    property string glyphText: ""
    property font glyphFont: CardParts.roleFont("groupHeader")
    property real symbolSize: 10
    property string spokenLabel: ""
    readonly property bool pointerOver: hover.hovered
    readonly property bool clickable: look.content === "button" || look.content === "resting"

    signal activated()

    visible: look.content !== "nothing"
    implicitWidth: visible ? 16 : 0
    implicitHeight: visible ? 16 : 0

    Accessible.role: Accessible.Button
    Accessible.name: spokenLabel
    Accessible.ignored: look.content !== "button"
    Accessible.onPressAction: if (seat.clickable) seat.activated()

    Text {
        objectName: "seatGlyphText"
        visible: seat.clickable && seat.symbol.length === 0
        anchors.centerIn: parent
        text: seat.glyphText
        textFormat: Text.PlainText
        color: seat.look.ink
        font: seat.glyphFont
    }

    VectorSymbol {
        objectName: "seatGlyphSymbol"
        visible: seat.clickable && seat.symbol.length > 0
        anchors.centerIn: parent
        width: seat.symbolSize
        height: seat.symbolSize
        name: seat.symbol
        color: seat.look.ink
    }

    // The symbols are single-weight drawings: a heavier weight is drawn as a second pass a
    // fraction of a point across.
    VectorSymbol {
        visible: seat.clickable && seat.symbol.length > 0 && seat.look.semibold
        anchors.centerIn: parent
        anchors.horizontalCenterOffset: 0.35
        width: seat.symbolSize
        height: seat.symbolSize
        name: seat.symbol
        color: seat.look.ink
    }

    HoverHandler {
        id: hover
    }

    // The press is the button's alone: the card's own tap area below must not take it.
    TapHandler {
        enabled: seat.clickable
        gesturePolicy: TapHandler.ReleaseWithinBounds
        onTapped: seat.activated()
    }
}
