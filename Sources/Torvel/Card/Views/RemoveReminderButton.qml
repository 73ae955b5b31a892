import QtQuick
import Torvel.Card

// The cross that clears a reminder that has rung; shown while the card is hovered.
//   isHovering: the pointer is over the card; reservesSlot: keep the seat when it is not shown.
//   activated(): the click; the card clears the reminder.
GlyphSeatButton {
    id: remove
    objectName: "removeReminder"

    property bool isHovering: false
    property bool reservesSlot: false

    look: CardControls.removeReminder(isHovering, reservesSlot, pointerOver)
    symbol: "xmark"
    symbolSize: 10
    spokenLabel: CardParts.text("remind_remove")
}
