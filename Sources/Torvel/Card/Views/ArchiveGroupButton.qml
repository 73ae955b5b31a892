import QtQuick
import Torvel.Card

// The archive box beside a group header's pin: one click archives every card of the group that
// can be archived. Shown only while the header is hovered and there is something to archive.
//   isHovering: the pointer is over the header; hasArchivableCards; activated(): the click.
GlyphSeatButton {
    id: archive
    objectName: "archiveGroupButton"

    property bool isHovering: false
    property bool hasArchivableCards: false

    look: CardControls.archiveGroup(isHovering, hasArchivableCards)
    symbol: "archivebox"
    symbolSize: 10
    spokenLabel: CardParts.text("archive_group_menu")
}
