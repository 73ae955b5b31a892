import QtQuick
import Torvel.Chrome
import Torvel.Chrome.Tabs

// The door to the archived sessions at the end of the tab row. A ghost seat with a two-digit count
// always takes the room, so the row keeps its layout when the door shows up or goes.
Item {
    id: door
    objectName: "tabBarDoor"

    property int count: 0
    property bool hovering: false
    // Asks the owner to open the archived-sessions popover; clicking while it is open changes nothing.
    signal openRequested()

    readonly property bool live: TabBridge.doorShowsLiveSeat(count)

    implicitWidth: ghostSeat.implicitWidth
    implicitHeight: 28
    width: implicitWidth
    height: implicitHeight

    // The live face's frame in `space`, which anchors the popover; empty while nothing is drawn.
    function frameIn(space) {
        if (!live || !space) return Qt.rect(0, 0, 0, 0)
        return liveFace.mapToItem(space, 0, 0, liveFace.width, liveFace.height)
    }

    component Face: Item {
        id: faceItem
        property string countText: ""
        property bool hovered: false
        property bool pressed: false
        implicitWidth: faceRow.implicitWidth + 9
        implicitHeight: 28
        width: implicitWidth
        height: implicitHeight
        TabWash {
            anchors.fill: parent
            hovered: faceItem.hovered
            pressed: faceItem.pressed
        }
        Row {
            id: faceRow
            anchors.centerIn: parent
            spacing: 4
            ArchiveBoxGlyph {
                anchors.verticalCenter: parent.verticalCenter
                size: 10.227272727272727
                color: ChromeBridge.color("textSecondary")
            }
            Text {
                objectName: "doorCount"
                anchors.verticalCenter: parent.verticalCenter
                text: faceItem.countText
                font: ChromeBridge.appFont(12.5, "medium")
                color: ChromeBridge.color("textSecondary")
            }
        }
    }

    component Divider: Rectangle {
        Accessible.ignored: true
        width: 1
        height: 12
        color: ChromeBridge.color("hairlineCrisp")
    }

    Row {
        id: ghostSeat
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        opacity: 0
        spacing: 6
        Accessible.ignored: true
        Divider { anchors.verticalCenter: parent.verticalCenter }
        Face { countText: "00" }
    }

    Row {
        id: liveSeat
        objectName: "doorLiveSeat"
        visible: door.live
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6
        Divider { anchors.verticalCenter: parent.verticalCenter }
        Item {
            width: liveFace.width
            height: liveFace.height
            Rectangle {
                anchors.fill: parent
                anchors.margins: -3
                radius: 10
                color: "transparent"
                border.width: 2
                border.color: doorPress.activeFocus ? ChromeBridge.color("focusRing") : "transparent"
                Accessible.ignored: true
            }
            Face {
                id: liveFace
                countText: TabBridge.doorCountText(door.count)
                hovered: door.hovering
                pressed: doorPress.pressed
            }
            MouseArea {
                id: doorPress
                anchors.fill: parent
                hoverEnabled: true
                activeFocusOnTab: true
                onContainsMouseChanged: door.hovering = containsMouse
                onClicked: door.openRequested()
                Keys.onSpacePressed: door.openRequested()
                Keys.onReturnPressed: door.openRequested()
                Accessible.role: Accessible.Button
                Accessible.name: ChromeBridge.text("chip_archived", ChromeBridge.language)
                Accessible.description: String(door.count)
            }
        }
    }

    onLiveChanged: if (!live) hovering = false
}
