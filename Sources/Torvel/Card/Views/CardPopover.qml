import QtQuick
import Torvel.Card

// A frameless popup window under a card that holds a popover's content (rename, reminder time).
// It takes the keyboard focus when shown and goes away on a click outside it.
//   anchorItem: the card; shown: whether it is up (the card owns it);
//   dismissed(): a press outside it, or the focus went elsewhere; the card sets shown to false and
//   reports the close to the store as for any other close.
// The content is the window's child; it handles Return and Escape itself.
CardPopoverWindow {
    id: popover
    objectName: "cardPopover"

    property Item anchorItem: null
    property bool shown: false
    default property alias content: holder.data

    visible: shown
    width: holder.childrenRect.width
    height: holder.childrenRect.height

    // Placed again as its content lays out: the content may arrive after the popover shows.
    function place() {
        if (!shown || !anchorItem) return
        const below = anchorItem.mapToGlobal((anchorItem.width - width) / 2, anchorItem.height)
        // Kept over the panel: a popover that hangs past its edge leaves the panel when it closes.
        const panel = anchorItem.Window.window
        x = panel ? Math.max(panel.x, Math.min(below.x, panel.x + panel.width - width)) : below.x
        // Above the card when below it would leave the screen.
        const bottom = popover.screen ? popover.screen.virtualY + popover.screen.height : below.y + height
        y = below.y + height <= bottom ? below.y : anchorItem.mapToGlobal(0, 0).y - height
    }

    onShownChanged: place()
    onWidthChanged: place()
    onHeightChanged: place()

    // The window is opaque in the card's face and cut round by its mask: without a compositor a
    // translucent window over the panel is never drawn.
    color: CardParts.token("cardFace")
    cornerRadius: 10

    Rectangle {
        anchors.fill: parent
        radius: 10
        color: CardParts.token("cardFace")
        border.color: CardParts.token("cardEdge")
        border.width: 1
    }

    Item {
        id: holder
        anchors.fill: parent
    }
}
