import QtQuick
import Torvel.Card

// The "!" in a card's control column that marks the session as priority or takes the mark away.
//   isMarked: the session is priority; isHovering: the pointer is over the card;
//   alwaysVisible: show a resting "!" when neither; reservesSlot: keep the seat when nothing shows.
//   activated(): the click; the card parks or unparks the session.
GlyphSeatButton {
    id: toggle
    objectName: "priorityToggle"

    property bool isMarked: false
    property bool isHovering: false
    property bool alwaysVisible: false
    property bool reservesSlot: false

    look: CardControls.priorityToggle(isMarked, isHovering, alwaysVisible, reservesSlot, pointerOver)
    glyphText: "!"
    glyphFont: CardParts.roleFont("groupHeader")
    spokenLabel: CardControls.priorityToggleSpoken(isMarked)
}
