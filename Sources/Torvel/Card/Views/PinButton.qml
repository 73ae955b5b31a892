import QtQuick
import Torvel.Card

// The pin of a card's control run or a group's header: "pin.fill" while pinned, "pin" otherwise.
//   isPinned; isHovering: the pointer is over the row that owns it; reservesSlot: keep the seat when
//   nothing shows; alwaysVisible: a resting pin when neither pinned nor hovered; compact: the
//   smaller, medium-weight glyph. activated(): the click.
GlyphSeatButton {
    id: pin
    objectName: "pinButton"

    property bool isPinned: false
    property bool isHovering: false
    property bool reservesSlot: false
    property bool alwaysVisible: false
    property bool compact: false

    look: CardControls.pinButton(isPinned, isHovering, reservesSlot, alwaysVisible, compact, pointerOver)
    symbol: isPinned ? "pin.fill" : "pin"
    symbolSize: compact ? 9 : 10
    spokenLabel: CardControls.pinSpoken(isPinned)
}
