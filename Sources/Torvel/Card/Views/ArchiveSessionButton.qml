import QtQuick
import Torvel.Card

// The archive box in a card's control run: one click archives the card, which then offers undo.
//   isHovering: the pointer is over the card; alwaysVisible: a resting box when it is not;
//   reservesSlot: keep the seat when nothing shows. activated(): the click.
GlyphSeatButton {
    id: archive
    objectName: "archiveSessionButton"

    property bool isHovering: false
    property bool alwaysVisible: false
    property bool reservesSlot: false

    look: CardControls.archiveSession(isHovering, alwaysVisible, reservesSlot, pointerOver)
    symbol: "archivebox"
    symbolSize: 10
    spokenLabel: CardParts.text("archive_session_menu")
}
