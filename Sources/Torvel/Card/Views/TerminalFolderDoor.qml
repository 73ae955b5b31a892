import QtQuick
import QtQuick.Controls
import Torvel.Card
import Torvel.Chrome

// The rail's door to a terminal session's working folder. Under the pointer a key-cap plate fills
// the whole seat and the mark lights, at once; a click anywhere in the seat opens the folder.
//   text: "Open <folder>", its tooltip and spoken label; iconSide: the mark's frame; seatWidth: the
//   width of the seat it fills, its height the rail's.
//   activated(): the click.
Item {
    id: door
    objectName: "terminalFolderDoor"

    property string text: ""
    property real iconSide: 19
    property real seatWidth: 22
    readonly property bool pointerInSeat: hover.hovered

    signal activated()

    implicitWidth: seatWidth

    Accessible.role: Accessible.Button
    Accessible.name: door.text
    Accessible.onPressAction: door.activated()

    TabKey {
        objectName: "terminalFolderKey"
        visible: door.pointerInSeat
        anchors.fill: parent
        radius: 6
        hue: CardParts.token("textSecondary")
    }

    Item {
        anchors.centerIn: parent
        width: door.iconSide
        height: door.iconSide

        FolderMark {
            objectName: "terminalFolderMark"
            anchors.centerIn: parent
            width: 13.6
            height: 13.6 * 0.8125
            lit: door.pointerInSeat
        }
    }

    ToolTip.visible: door.pointerInSeat && door.text.length > 0
    ToolTip.text: door.text

    HoverHandler {
        id: hover
    }

    // The press is the door's alone: the card's own tap area below must not take it.
    TapHandler {
        gesturePolicy: TapHandler.ReleaseWithinBounds
        onTapped: door.activated()
    }
}
